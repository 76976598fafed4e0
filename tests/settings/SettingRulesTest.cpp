#include "settings/AppSettings.h"
#include "settings/SettingRules.h"
#include "settings/SettingsStore.h"

#include "SettingsTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

struct Typed {
    const char* key;
    const char* text;
    std::optional<SettingValue> stored; // std::nullopt: refused
};

class SettingRulesParse : public testing::TestWithParam<Typed> {};

TEST_P(SettingRulesParse, StoresWhatIsAllowedAndRefusesTheRest)
{
    const Typed& typed = GetParam();
    const std::optional<SettingValue> parsed
        = SettingRules::parse(QString::fromUtf8(typed.key), QString::fromUtf8(typed.text));
    ASSERT_EQ(parsed.has_value(), typed.stored.has_value());
    if (parsed) {
        EXPECT_TRUE(test::sameSetting(*parsed, *typed.stored));
        EXPECT_TRUE(SettingRules::allows(QString::fromUtf8(typed.key), *parsed));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRulesParse,
    testing::Values(
        Typed{"hotkey", "optionC", QStringLiteral("optionC")}, Typed{"hotkey", "OptionC", std::nullopt},
        Typed{"panelPosition", "top", QStringLiteral("top")}, Typed{"panelPosition", "left", std::nullopt},
        Typed{"historyDuration", "week", QStringLiteral("week")}, Typed{"historyDuration", "year", std::nullopt},
        Typed{"pasteBehavior", "copyOnly", QStringLiteral("copyOnly")},
        Typed{"panelSize", "huge", std::nullopt}, Typed{"notchActive", "false", false},
        Typed{"notchActive", "NO", std::nullopt}, Typed{"soundOnPaste", "1", std::nullopt},
        Typed{"cursorExtraHeight", "48", 48.0}, Typed{"cursorExtraHeight", "50", std::nullopt},
        Typed{"cursorExtraHeight", "168", std::nullopt}, Typed{"cursorExtraHeight", "-8", std::nullopt},
        Typed{"cursorExtraHeight", "nan", std::nullopt}, Typed{"cursorTransparency", "0.5", 0.5},
        Typed{"cursorTransparency", "0.3", std::nullopt}, Typed{"cursorTransparency", "inf", std::nullopt},
        Typed{"customHotkeyKeyCode", "40", qint64(40)}, Typed{"customHotkeyKeyCode", "300", std::nullopt},
        Typed{"customHotkeyModifiers", "0xC0000", quint64(0xC0000)},
        Typed{"customHotkeyModifiers", "0x1", std::nullopt}, Typed{"customHotkeyModifiers", "0", std::nullopt},
        Typed{"excludedAppBundleIDs", "firefox,org.gnome.Terminal",
              QStringList{QStringLiteral("firefox"), QStringLiteral("org.gnome.Terminal")}},
        Typed{"excludedAppBundleIDs", "", QStringList()},
        Typed{"excludedAppBundleIDs", "firefox,,code", std::nullopt},
        Typed{"updateFeedURL", "https://example.org/feed.json", QStringLiteral("https://example.org/feed.json")},
        Typed{"updateFeedURL", "http://example.org/feed.json", std::nullopt},
        Typed{"updateFeedURL", "http://127.0.0.1:8000/feed.json", QStringLiteral("http://127.0.0.1:8000/feed.json")},
        Typed{"recognizeSecrets", "false", false}, Typed{"capturePrimarySelection", "true", true},
        Typed{"secretKindsNotRecognized", "cardNumber,passwordUrl",
              QStringList{QStringLiteral("cardNumber"), QStringLiteral("passwordUrl")}},
        Typed{"secretKindsNotRecognized", "", QStringList()},
        Typed{"secretKindsNotRecognized", "cardNumber,creditCard", std::nullopt},
        Typed{"automaticUpdateChecks", "true", true}, Typed{"onboardingCompleted", "true", std::nullopt},
        Typed{"noSuchKey", "1", std::nullopt}));

TEST(SettingRulesTest, FeedAddressesAreHttpsOrThisMachine)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://vantor.app/releases/latest.json", true},
        {"http://localhost:8080/feed.json", true},
        {"http://[::1]/feed.json", true},
        {"http://127.0.0.2/feed.json", true},
        {"http://localhost.example.org/feed.json", false},
        {"http://127.0.0.1.example.org/feed.json", false},
        {"ftp://vantor.app/feed.json", false},
        {"file:///etc/passwd", false},
        {"https://user:secret@vantor.app/feed.json", false},
        {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingRules::isAllowedFeedUrl(QUrl(QString::fromUtf8(c.url), QUrl::StrictMode)), c.allowed) << c.url;
}

TEST(SettingRulesTest, CurrentTextReadsBackWhatParseStores)
{
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    AppSettings settings(store);
    // Fallbacks first: a fresh installation.
    EXPECT_EQ(SettingRules::currentText(settings, SettingsKey::hotkey), QStringLiteral("optionV"));
    EXPECT_EQ(SettingRules::currentText(settings, SettingsKey::automaticUpdateChecks), QStringLiteral("false"));
    for (const SettingRules::Rule& rule : SettingRules::all()) {
        const QString text = SettingRules::currentText(settings, rule.key);
        if (text.isEmpty() && rule.key == SettingsKey::customHotkeyKeyCode)
            continue; // none recorded
        if (rule.key == SettingsKey::customHotkeyModifiers)
            continue; // 0 without a recording, which cannot be set
        EXPECT_TRUE(SettingRules::parse(rule.key, text).has_value()) << rule.key.toStdString() << " " << text.toStdString();
    }
}

} // namespace

namespace {

// The shells offer these values after `vantor config KEY`: each must be accepted there, and
// a key whose values are few enough to list must list them.
TEST(SettingRulesTest, EveryListedChoiceIsAcceptedAndEnumerableKeysListTheirs)
{
    for (const SettingRules::Rule& rule : SettingRules::all()) {
        for (const QString& choice : rule.choices) {
            const std::optional<SettingValue> value = SettingRules::parse(rule.key, choice);
            ASSERT_TRUE(value.has_value()) << rule.key.toStdString() << "=" << choice.toStdString();
            EXPECT_TRUE(SettingRules::allows(rule.key, *value)) << rule.key.toStdString() << "=" << choice.toStdString();
        }
        if (rule.allowed.startsWith(QLatin1String("one of:")) || rule.allowed == QLatin1String("true or false")) {
            EXPECT_FALSE(rule.choices.isEmpty()) << rule.key.toStdString();
        }
    }
    const SettingRules::Rule* height = SettingRules::find(SettingsKey::cursorExtraHeight);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->choices.size(), 21);
}

} // namespace
