/*
 * Tests that AppSettings turns raw SettingsStore values into typed settings and writes them back
 * in the expected kind. The reading() helper renders each of the sixteen getters as text, so one
 * table of stored values and expected strings can cover every key, and allKeys lists the keys
 * those checks loop over. Each test gets its own temporary directory from the fixture, and
 * reopening a SettingsStore on that directory shows what reached the file. Further tests cover
 * clearing the key code, two accessors sharing one store, secret-kind recognition, the one-time
 * password-manager exclusion and recording pauses.
 */
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include "SettingsTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <limits>
#include <optional>

using namespace vantor;
using namespace vantor::test;

namespace {

// Edge values shared by both tables: the integer limits show that values at the ends of the range
// are neither clamped nor wrapped, and NaN and infinity show that non-finite numbers fall back.
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr quint64 uint64Max = std::numeric_limits<quint64>::max();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Booleans print as "true" or "false", so they compare directly with the table strings.
QString text(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }
// Seventeen significant digits show the exact stored double: 0.85 prints as 0.84999999999999998,
// 12.5 as 12.5, 0.0 as 0 and 1.0 as 1.
QString text(double number) { return QString::number(number, 'g', 17); }

// What every reader of one key makes of the store, as text, so one table covers all keys.
QString reading(const AppSettings& settings, QLatin1String key)
{
    // The map is rebuilt on every call, and its lambdas capture settings by reference, which is
    // sound because they run before the function returns. Enum-valued getters go through rawValue,
    // so the table compares their stored spelling, such as optionV.
    const std::map<QLatin1String, std::function<QString()>> readers = {
        {SettingsKey::hotkey, [&] { return rawValue(settings.hotkey()); }},
        {SettingsKey::customHotkeyKeyCode,
         [&] {
             // The key code is optional, and an unset one prints as "absent" so that it cannot be
             // mistaken for a stored 0.
             const auto keyCode = settings.customHotkeyKeyCode();
             return keyCode ? QString::number(*keyCode) : QStringLiteral("absent");
         }},
        {SettingsKey::customHotkeyModifiers, [&] { return QString::number(settings.customHotkeyModifiers()); }},
        {SettingsKey::panelPosition, [&] { return rawValue(settings.panelPosition()); }},
        {SettingsKey::notchActive, [&] { return text(settings.notchActive()); }},
        {SettingsKey::pasteBehavior, [&] { return rawValue(settings.pasteBehavior()); }},
        {SettingsKey::historyDuration, [&] { return rawValue(settings.historyDuration()); }},
        {SettingsKey::excludedAppBundleIDs, [&] { return settings.excludedAppBundleIDs().join(QLatin1Char('|')); }},
        {SettingsKey::soundOnPaste, [&] { return text(settings.soundOnPaste()); }},
        {SettingsKey::hapticsOnPaste, [&] { return text(settings.hapticsOnPaste()); }},
        {SettingsKey::capturePrimarySelection, [&] { return text(settings.capturePrimarySelection()); }},
        {SettingsKey::panelSize, [&] { return rawValue(settings.panelSize()); }},
        {SettingsKey::cursorExtraHeight, [&] { return text(settings.cursorExtraHeight()); }},
        {SettingsKey::cursorTransparency, [&] { return text(settings.cursorTransparency()); }},
        {SettingsKey::onboardingCompleted, [&] { return text(settings.onboardingCompleted()); }},
        {SettingsKey::loginItemDefaultApplied, [&] { return text(settings.loginItemDefaultApplied()); }},
    };
    // at() throws std::out_of_range for a key without a reader, so a key added to allKeys but not
    // here makes the test fail instead of being skipped.
    return readers.at(key)();
}

// Sixteen keys, the same set the readers map covers. The fresh-installation test asserts this
// count against its expected table, so a key added in one place only is caught there.
const QList<QLatin1String> allKeys = {
    SettingsKey::hotkey, SettingsKey::customHotkeyKeyCode, SettingsKey::customHotkeyModifiers,
    SettingsKey::panelPosition, SettingsKey::notchActive, SettingsKey::pasteBehavior,
    SettingsKey::historyDuration, SettingsKey::excludedAppBundleIDs, SettingsKey::soundOnPaste,
    SettingsKey::hapticsOnPaste, SettingsKey::panelSize, SettingsKey::cursorExtraHeight,
    SettingsKey::cursorTransparency, SettingsKey::onboardingCompleted, SettingsKey::loginItemDefaultApplied,
    SettingsKey::capturePrimarySelection,
};

// m_temp is declared before m_dir, so it is constructed first and makeTempDir can use it. Each
// test therefore works in its own directory, which QTemporaryDir removes when the fixture is
// destroyed.
class AppSettingsTest : public testing::Test {
protected:
    QTemporaryDir m_temp;
    QString m_dir = makeTempDir(m_temp);
};

// A fresh installation: trigger Alt+V, panel at the cursor, notch mode on, paste into the
// front application, unlimited history, the password managers excluded, sound on, haptics off, medium size,
// no extra height, full opacity, onboarding shown.
TEST_F(AppSettingsTest, FreshInstallationReadsEveryFallback)
{
    // A store on an empty directory, so every getter has to supply its fallback.
    SettingsStore store(m_dir);
    const AppSettings settings(store);
    const std::map<QLatin1String, QString> expected = {
        {SettingsKey::hotkey, QStringLiteral("optionV")},
        {SettingsKey::customHotkeyKeyCode, QStringLiteral("absent")},
        {SettingsKey::customHotkeyModifiers, QStringLiteral("0")},
        {SettingsKey::panelPosition, QStringLiteral("cursor")},
        {SettingsKey::notchActive, QStringLiteral("true")},
        {SettingsKey::pasteBehavior, QStringLiteral("insert")},
        {SettingsKey::historyDuration, QStringLiteral("unlimited")},
        {SettingsKey::excludedAppBundleIDs, AppSettings::passwordManagerIds().join(QLatin1Char('|'))},
        {SettingsKey::soundOnPaste, QStringLiteral("true")},
        {SettingsKey::hapticsOnPaste, QStringLiteral("false")},
        {SettingsKey::panelSize, QStringLiteral("medium")},
        {SettingsKey::cursorExtraHeight, QStringLiteral("0")},
        {SettingsKey::cursorTransparency, QStringLiteral("1")},
        {SettingsKey::onboardingCompleted, QStringLiteral("false")},
        {SettingsKey::loginItemDefaultApplied, QStringLiteral("false")},
        {SettingsKey::capturePrimarySelection, QStringLiteral("false")},
    };
    // A size mismatch stops the test before the loop, where expected.at() would otherwise throw
    // for a key that has no expected entry.
    ASSERT_EQ(expected.size(), size_t(allKeys.size()));
    // The key name is streamed into the failure message so a mismatch names the setting.
    for (QLatin1String key : allKeys)
        EXPECT_EQ(reading(settings, key), expected.at(key)) << key.data();
    // Reading never writes: the fallbacks are not stored.
    EXPECT_FALSE(QFile::exists(store.filePath()));
}

// --- What each reader makes of each kind of stored value ------------------------------------------

struct ReadingCase {
    // Used as the parameterised test name through testName, and printed by PrintTo.
    const char* name;
    // The setting under test, written directly to the store without going through any AppSettings
    // writer.
    QLatin1String key;
    // The raw value and its kind; many cases store the right text or number in the wrong kind to
    // check that the reader rejects it.
    SettingValue stored;
    // What reading() must return for this key once the value is reloaded.
    QString expected;
};

// Without this overload gtest would print the struct as raw bytes in failure messages.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

// Combines the fixture's temporary directory with a ReadingCase parameter.
class StoredReadingTest : public AppSettingsTest, public testing::WithParamInterface<ReadingCase> {};

TEST_P(StoredReadingTest, ReadsFromDisk)
{
    {
        // The first store lives only inside this block, so the store opened next must load the
        // value from the directory instead of sharing it in memory.
        SettingsStore store(m_dir);
        // Writes through SettingsStore::set directly, so the table can hold values that no
        // AppSettings writer would produce.
        ASSERT_TRUE(store.set(GetParam().key, GetParam().stored));
    }
    SettingsStore store(m_dir);
    const AppSettings settings(store);
    EXPECT_EQ(reading(settings, GetParam().key), GetParam().expected);
    // No other key is affected by this one.
    SettingsStore empty(m_dir + QStringLiteral("/empty"));
    const AppSettings fresh(empty);
    for (QLatin1String other : allKeys) {
        // Only the written key may differ from the fallback; each other reading must match a fresh
        // installation.
        if (other != GetParam().key) {
            EXPECT_EQ(reading(settings, other), reading(fresh, other)) << other.data();
        }
    }
}

// Short helper that turns a Latin-1 literal into a QString; SettingValue is built from it
// implicitly in the tables.
QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// Enumerations match only their exact spelling, and wrong case, unknown text or another kind reads
// as the fallback. Notch, sound, haptics and primary selection take only real booleans, while
// onboarding and login item also accept "YES", "1" and nonzero numbers, but not lists. The key
// code takes any int64, and an unsigned value that does not fit reads as absent. Modifiers take
// unsigned values and non-negative signed ones. Extra height takes finite numbers, numeric strings
// and booleans. Transparency takes only doubles in 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredReadingTest,
    testing::Values(
        ReadingCase{"hotkey doubleOptionV", SettingsKey::hotkey, s("doubleOptionV"), s("doubleOptionV")},
        ReadingCase{"hotkey optionC", SettingsKey::hotkey, s("optionC"), s("optionC")},
        ReadingCase{"hotkey custom", SettingsKey::hotkey, s("custom"), s("custom")},
        ReadingCase{"hotkey wrong case", SettingsKey::hotkey, s("OptionC"), s("optionV")},
        ReadingCase{"hotkey unknown", SettingsKey::hotkey, s("tripleOptionV"), s("optionV")},
        ReadingCase{"hotkey empty", SettingsKey::hotkey, QString(), s("optionV")},
        ReadingCase{"hotkey in a list", SettingsKey::hotkey, QStringList{s("optionC")}, s("optionV")},
        ReadingCase{"hotkey number", SettingsKey::hotkey, qint64(2), s("optionV")},

        ReadingCase{"keyCode int64", SettingsKey::customHotkeyKeyCode, qint64(40), s("40")},
        ReadingCase{"keyCode zero", SettingsKey::customHotkeyKeyCode, qint64(0), s("0")},
        ReadingCase{"keyCode int64 min", SettingsKey::customHotkeyKeyCode, int64Min, s("-9223372036854775808")},
        ReadingCase{"keyCode int64 max", SettingsKey::customHotkeyKeyCode, int64Max, s("9223372036854775807")},
        ReadingCase{"keyCode uint64 in range", SettingsKey::customHotkeyKeyCode, quint64(9), s("9")},
        ReadingCase{"keyCode uint64 too big", SettingsKey::customHotkeyKeyCode, uint64Max, s("absent")},
        ReadingCase{"keyCode double", SettingsKey::customHotkeyKeyCode, 40.0, s("absent")},
        ReadingCase{"keyCode string", SettingsKey::customHotkeyKeyCode, s("40"), s("absent")},
        ReadingCase{"keyCode bool", SettingsKey::customHotkeyKeyCode, true, s("absent")},

        ReadingCase{"modifiers uint64", SettingsKey::customHotkeyModifiers, quint64(786432), s("786432")},
        ReadingCase{"modifiers uint64 max", SettingsKey::customHotkeyModifiers, uint64Max, s("18446744073709551615")},
        ReadingCase{"modifiers int64", SettingsKey::customHotkeyModifiers, qint64(786432), s("786432")},
        ReadingCase{"modifiers negative int64", SettingsKey::customHotkeyModifiers, qint64(-1), s("0")},
        ReadingCase{"modifiers double", SettingsKey::customHotkeyModifiers, 786432.0, s("0")},
        ReadingCase{"modifiers string", SettingsKey::customHotkeyModifiers, s("786432"), s("0")},

        ReadingCase{"position top", SettingsKey::panelPosition, s("top"), s("top")},
        ReadingCase{"position cursor", SettingsKey::panelPosition, s("cursor"), s("cursor")},
        ReadingCase{"position wrong case", SettingsKey::panelPosition, s("Top"), s("cursor")},
        ReadingCase{"position unknown", SettingsKey::panelPosition, s("bottom"), s("cursor")},
        ReadingCase{"position bool", SettingsKey::panelPosition, true, s("cursor")},

        ReadingCase{"notch false", SettingsKey::notchActive, false, s("false")},
        ReadingCase{"notch true", SettingsKey::notchActive, true, s("true")},
        ReadingCase{"notch string NO", SettingsKey::notchActive, s("NO"), s("true")},
        ReadingCase{"notch string false", SettingsKey::notchActive, s("false"), s("true")},
        ReadingCase{"notch int64 zero", SettingsKey::notchActive, qint64(0), s("true")},
        ReadingCase{"notch uint64 zero", SettingsKey::notchActive, quint64(0), s("true")},
        ReadingCase{"notch double zero", SettingsKey::notchActive, 0.0, s("true")},

        ReadingCase{"paste copyOnly", SettingsKey::pasteBehavior, s("copyOnly"), s("copyOnly")},
        ReadingCase{"paste insert", SettingsKey::pasteBehavior, s("insert"), s("insert")},
        ReadingCase{"paste wrong case", SettingsKey::pasteBehavior, s("copyonly"), s("insert")},
        ReadingCase{"paste number", SettingsKey::pasteBehavior, qint64(1), s("insert")},

        ReadingCase{"duration day", SettingsKey::historyDuration, s("day"), s("day")},
        ReadingCase{"duration week", SettingsKey::historyDuration, s("week"), s("week")},
        ReadingCase{"duration month", SettingsKey::historyDuration, s("month"), s("month")},
        ReadingCase{"duration year", SettingsKey::historyDuration, s("year"), s("unlimited")},
        ReadingCase{"duration wrong case", SettingsKey::historyDuration, s("Day"), s("unlimited")},
        ReadingCase{"duration number", SettingsKey::historyDuration, qint64(1), s("unlimited")},

        ReadingCase{"excluded list", SettingsKey::excludedAppBundleIDs,
                    QStringList{s("org.keepassxc.KeePassXC"), QStringLiteral(u"päss"), s("firefox")},
                    QStringLiteral(u"org.keepassxc.KeePassXC|päss|firefox")},
        ReadingCase{"excluded single string", SettingsKey::excludedAppBundleIDs, s("firefox"),
                    AppSettings::passwordManagerIds().join(QLatin1Char('|'))},
        ReadingCase{"excluded empty list", SettingsKey::excludedAppBundleIDs, QStringList(), QString()},

        ReadingCase{"sound false", SettingsKey::soundOnPaste, false, s("false")},
        ReadingCase{"sound string NO", SettingsKey::soundOnPaste, s("NO"), s("true")},
        ReadingCase{"sound int64 zero", SettingsKey::soundOnPaste, qint64(0), s("true")},

        ReadingCase{"haptics true", SettingsKey::hapticsOnPaste, true, s("true")},
        ReadingCase{"haptics string YES", SettingsKey::hapticsOnPaste, s("YES"), s("false")},
        ReadingCase{"haptics int64 one", SettingsKey::hapticsOnPaste, qint64(1), s("false")},
        ReadingCase{"primary selection true", SettingsKey::capturePrimarySelection, true, s("true")},
        ReadingCase{"primary selection string true", SettingsKey::capturePrimarySelection, s("true"), s("false")},

        ReadingCase{"size small", SettingsKey::panelSize, s("small"), s("small")},
        ReadingCase{"size large", SettingsKey::panelSize, s("large"), s("large")},
        ReadingCase{"size huge", SettingsKey::panelSize, s("huge"), s("medium")},
        ReadingCase{"size wrong case", SettingsKey::panelSize, s("Large"), s("medium")},

        ReadingCase{"extra height double", SettingsKey::cursorExtraHeight, 12.5, s("12.5")},
        ReadingCase{"extra height negative", SettingsKey::cursorExtraHeight, -8.0, s("-8")},
        ReadingCase{"extra height int64", SettingsKey::cursorExtraHeight, qint64(20), s("20")},
        ReadingCase{"extra height numeric string", SettingsKey::cursorExtraHeight, s("7.5"), s("7.5")},
        ReadingCase{"extra height bool", SettingsKey::cursorExtraHeight, true, s("1")},
        ReadingCase{"extra height text", SettingsKey::cursorExtraHeight, s("tall"), s("0")},
        ReadingCase{"extra height nan", SettingsKey::cursorExtraHeight, nan, s("0")},
        ReadingCase{"extra height inf", SettingsKey::cursorExtraHeight, inf, s("0")},
        ReadingCase{"extra height inf string", SettingsKey::cursorExtraHeight, s("inf"), s("0")},

        ReadingCase{"transparency double", SettingsKey::cursorTransparency, 0.85, s("0.84999999999999998")},
        ReadingCase{"transparency zero", SettingsKey::cursorTransparency, 0.0, s("0")},
        ReadingCase{"transparency one", SettingsKey::cursorTransparency, 1.0, s("1")},
        ReadingCase{"transparency int64", SettingsKey::cursorTransparency, qint64(0), s("1")},
        ReadingCase{"transparency string", SettingsKey::cursorTransparency, s("0.5"), s("1")},
        ReadingCase{"transparency bool", SettingsKey::cursorTransparency, false, s("1")},
        ReadingCase{"transparency nan", SettingsKey::cursorTransparency, nan, s("1")},
        ReadingCase{"transparency inf", SettingsKey::cursorTransparency, inf, s("1")},
        ReadingCase{"transparency above one", SettingsKey::cursorTransparency, 1.5, s("1")},
        ReadingCase{"transparency negative", SettingsKey::cursorTransparency, -0.1, s("1")},

        ReadingCase{"onboarding true", SettingsKey::onboardingCompleted, true, s("true")},
        ReadingCase{"onboarding false", SettingsKey::onboardingCompleted, false, s("false")},
        ReadingCase{"onboarding string YES", SettingsKey::onboardingCompleted, s("YES"), s("true")},
        ReadingCase{"onboarding string no", SettingsKey::onboardingCompleted, s("no"), s("false")},
        ReadingCase{"onboarding int64 one", SettingsKey::onboardingCompleted, qint64(1), s("true")},
        ReadingCase{"onboarding list", SettingsKey::onboardingCompleted, QStringList{s("true")}, s("false")},

        ReadingCase{"login item true", SettingsKey::loginItemDefaultApplied, true, s("true")},
        ReadingCase{"login item string 1", SettingsKey::loginItemDefaultApplied, s("1"), s("true")},
        ReadingCase{"login item double zero", SettingsKey::loginItemDefaultApplied, 0.0, s("false")}),
    [](const testing::TestParamInfo<ReadingCase>& row) { return testName(row.param.name); });

// --- Writers store the documented kind ------------------------------------------------------------

struct WriterCase {
    // Shown as the test name and by PrintTo.
    const char* name;
    // Calls one setter on the accessor and returns that setter's success flag.
    std::function<bool(AppSettings&)> write;
    // The key the setter is expected to write.
    QLatin1String key;
    // The exact SettingValue, kind included, that the store must hold afterwards; a setter that
    // stores the right number in a different kind fails the comparison.
    SettingValue stored;
};

// Prints only the case name, as for ReadingCase.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class WriterTest : public AppSettingsTest, public testing::WithParamInterface<WriterCase> {};

// Each case is checked three ways: the reading changes from its fallback, the stored raw value and
// kind match the table, and a fresh accessor on the reloaded store reads the same text.
TEST_P(WriterTest, StoresKindAndReadsBack)
{
    SettingsStore store(m_dir);
    AppSettings settings(store);
    // Captured before writing, so each case proves that the setter changed what the getter
    // returns.
    const QString before = reading(settings, GetParam().key);
    ASSERT_TRUE(GetParam().write(settings));
    const QString after = reading(settings, GetParam().key);
    // A case that wrote the fallback value would pass the reload checks even if the setter did
    // nothing, so it is rejected here.
    EXPECT_NE(after, before) << "the case must write something other than the fallback";

    // Reopening the same directory shows what reached the file, not what the first store holds in
    // memory.
    SettingsStore reloaded(m_dir);
    // Comparing optionals also fails when the key is missing altogether.
    EXPECT_EQ(reloaded.value(GetParam().key), std::optional<SettingValue>(GetParam().stored));
    // A temporary AppSettings over the reloaded store is enough, because reading() takes a const
    // reference.
    EXPECT_EQ(reading(AppSettings(reloaded), GetParam().key), after);
}

// The modifiers case stores 0x80000 | 0x40000 = 524288 + 262144 = 786432 as a quint64, while a key
// code passed as the int 40 is stored as a qint64. The transparency case writes 0.0 because it
// differs from the fallback of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, WriterTest,
    testing::Values(
        WriterCase{"hotkey", [](AppSettings& a) { return a.setHotkey(HotkeyChoice::Custom); },
                   SettingsKey::hotkey, s("custom")},
        WriterCase{"keyCode", [](AppSettings& a) { return a.setCustomHotkeyKeyCode(40); },
                   SettingsKey::customHotkeyKeyCode, qint64(40)},
        WriterCase{"keyCode min", [](AppSettings& a) { return a.setCustomHotkeyKeyCode(int64Min); },
                   SettingsKey::customHotkeyKeyCode, int64Min},
        WriterCase{"modifiers", [](AppSettings& a) { return a.setCustomHotkeyModifiers(0x80000 | 0x40000); },
                   SettingsKey::customHotkeyModifiers, quint64(786432)},
        WriterCase{"modifiers max", [](AppSettings& a) { return a.setCustomHotkeyModifiers(uint64Max); },
                   SettingsKey::customHotkeyModifiers, uint64Max},
        WriterCase{"position", [](AppSettings& a) { return a.setPanelPosition(PanelPosition::Top); },
                   SettingsKey::panelPosition, s("top")},
        WriterCase{"notch", [](AppSettings& a) { return a.setNotchActive(false); },
                   SettingsKey::notchActive, false},
        WriterCase{"paste", [](AppSettings& a) { return a.setPasteBehavior(PasteBehavior::CopyOnly); },
                   SettingsKey::pasteBehavior, s("copyOnly")},
        WriterCase{"duration", [](AppSettings& a) { return a.setHistoryDuration(HistoryDuration::Week); },
                   SettingsKey::historyDuration, s("week")},
        WriterCase{"excluded",
                   [](AppSettings& a) { return a.setExcludedAppBundleIDs({s("code"), QStringLiteral(u"日本")}); },
                   SettingsKey::excludedAppBundleIDs, QStringList{s("code"), QStringLiteral(u"日本")}},
        WriterCase{"sound", [](AppSettings& a) { return a.setSoundOnPaste(false); },
                   SettingsKey::soundOnPaste, false},
        WriterCase{"haptics", [](AppSettings& a) { return a.setHapticsOnPaste(true); },
                   SettingsKey::hapticsOnPaste, true},
        WriterCase{"size", [](AppSettings& a) { return a.setPanelSize(PanelSize::Large); },
                   SettingsKey::panelSize, s("large")},
        WriterCase{"extra height", [](AppSettings& a) { return a.setCursorExtraHeight(48.0); },
                   SettingsKey::cursorExtraHeight, 48.0},
        WriterCase{"transparency", [](AppSettings& a) { return a.setCursorTransparency(0.0); },
                   SettingsKey::cursorTransparency, 0.0},
        WriterCase{"onboarding", [](AppSettings& a) { return a.setOnboardingCompleted(true); },
                   SettingsKey::onboardingCompleted, true},
        WriterCase{"login item", [](AppSettings& a) { return a.setLoginItemDefaultApplied(true); },
                   SettingsKey::loginItemDefaultApplied, true}),
    [](const testing::TestParamInfo<WriterCase>& row) { return testName(row.param.name); });

// Setting the key code to nullopt must remove the key rather than store an empty value. The new
// store on the directory confirms the removal reached the file.
TEST_F(AppSettingsTest, ClearingTheKeyCodeRemovesIt)
{
    SettingsStore store(m_dir);
    AppSettings settings(store);
    ASSERT_TRUE(settings.setCustomHotkeyKeyCode(9));
    ASSERT_TRUE(settings.setCustomHotkeyKeyCode(std::nullopt));
    EXPECT_FALSE(SettingsStore(m_dir).contains(SettingsKey::customHotkeyKeyCode));
    EXPECT_EQ(settings.customHotkeyKeyCode(), std::nullopt);
}

// Two accessors on one store: the reader sees the writer's change with no reload, so no getter may
// cache a value read earlier.
TEST_F(AppSettingsTest, ReadersSeeChangesMadeThroughAnotherAccessor)
{
    SettingsStore store(m_dir);
    const AppSettings reader(store);
    AppSettings writer(store);
    ASSERT_EQ(reader.historyDuration(), HistoryDuration::Unlimited);
    ASSERT_TRUE(writer.setHistoryDuration(HistoryDuration::Day));
    EXPECT_EQ(reader.historyDuration(), HistoryDuration::Day);
}

} // namespace

// Secrets are looked for in full by default; recognition turns off as a whole or kind by
// kind, and a stored name that is no kind is passed over.
TEST_F(AppSettingsTest, RecognizedSecretKindsFollowTheSwitchAndTheKindsTurnedOff)
{
    SettingsStore store(m_dir);
    AppSettings settings(store);
    // With nothing stored, every kind is recognised, in the order allCases gives.
    EXPECT_EQ(settings.recognizedSecretKinds(), allCases<SecretKind>());

    // The raw list holds one real kind name and one unknown name.
    ASSERT_TRUE(store.set(SettingsKey::secretKindsNotRecognized, QStringList{s("cardNumber"), s("noSuchKind")}));
    // The unknown name is dropped instead of failing the whole list.
    EXPECT_EQ(settings.secretKindsNotRecognized(), QList<SecretKind>{SecretKind::CardNumber});
    QList<SecretKind> expected = allCases<SecretKind>();
    expected.removeAll(SecretKind::CardNumber);
    // Recognised kinds are all kinds minus the stored exclusions, in allCases order.
    EXPECT_EQ(settings.recognizedSecretKinds(), expected);

    // Turning recognition off empties the result whatever kinds are excluded.
    ASSERT_TRUE(settings.setRecognizeSecrets(false));
    EXPECT_TRUE(settings.recognizedSecretKinds().isEmpty());
    ASSERT_TRUE(settings.setRecognizeSecrets(true));
    // The setter stores the kinds as their names, in the order given, which the raw value read
    // next confirms.
    ASSERT_TRUE(settings.setSecretKindsNotRecognized({SecretKind::WebToken, SecretKind::PasswordUrl}));
    EXPECT_EQ(SettingsStore(m_dir).value(SettingsKey::secretKindsNotRecognized),
              std::optional<SettingValue>(QStringList{s("webToken"), s("passwordUrl")}));
}

// Once per user a stored list gains the password managers it lacks; one the user removes
// afterwards stays removed. Without a stored list the fallback holds them, and a removal
// from it sticks as well.
TEST_F(AppSettingsTest, PasswordManagersJoinAStoredListOnceAndStayRemovedOnceRemoved)
{
    // The test indexes managers[1], so it relies on at least two password-manager IDs.
    const QStringList managers = AppSettings::passwordManagerIds();
    {
        SettingsStore store(m_dir);
        AppSettings settings(store);
        // A stored user list that already contains one password manager alongside an unrelated ID.
        ASSERT_TRUE(settings.setExcludedAppBundleIDs({s("firefox"), managers[1]}));
        // This is the first call for this directory, so the managers the list lacks are added.
        settings.excludePasswordManagersOnce();
        // The expected list keeps the stored order and appends each missing manager in
        // passwordManagerIds order. managers[1] is not added a second time.
        QStringList expected{s("firefox"), managers[1]};
        for (const QString& id : managers) {
            if (!expected.contains(id))
                expected.append(id);
        }
        EXPECT_EQ(settings.excludedAppBundleIDs(), expected);
        // The user then removes the first manager.
        expected.removeAll(managers[0]);
        ASSERT_TRUE(settings.setExcludedAppBundleIDs(expected));
    }
    // A new store on the same directory stands for a restart; what marks the one-time step as done
    // must have been persisted.
    SettingsStore restarted(m_dir);
    AppSettings later(restarted);
    // The second call, made after the restart, must not bring back the manager the user removed.
    later.excludePasswordManagersOnce();
    EXPECT_FALSE(later.excludedAppBundleIDs().contains(managers[0]));

    // A separate directory with no stored list checks the fallback path.
    QTemporaryDir freshTemp;
    SettingsStore fresh(makeTempDir(freshTemp));
    AppSettings settings(fresh);
    // Without a stored list the call writes nothing, since the fallback already contains every
    // manager.
    settings.excludePasswordManagersOnce();
    EXPECT_FALSE(fresh.contains(SettingsKey::excludedAppBundleIDs));
    EXPECT_EQ(settings.excludedAppBundleIDs(), managers);
    // Removing the first manager from the fallback stores a list for the first time.
    ASSERT_TRUE(settings.setExcludedAppBundleIDs(managers.mid(1)));
    // A later call leaves that removal in place.
    settings.excludePasswordManagersOnce();
    EXPECT_EQ(settings.excludedAppBundleIDs(), managers.mid(1));
}

// A pause holds until resumed or until its end; a new pause replaces the end of the last one,
// and an end stored as anything but a whole number reads as no end.
TEST_F(AppSettingsTest, APauseHoldsUntilResumedOrUntilItsEnd)
{
    SettingsStore store(m_dir);
    AppSettings settings(store);
    // A fixed UTC instant keeps the checks independent of the clock and time zone.
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC);
    // With no pause stored, recording runs.
    EXPECT_FALSE(settings.recordingPaused(now));

    // Pause with an end sixty seconds ahead.
    ASSERT_TRUE(settings.pauseRecording(now.addSecs(60)));
    EXPECT_TRUE(settings.recordingPaused(now));
    // One millisecond before the end, recording is still paused.
    EXPECT_TRUE(settings.recordingPaused(now.addMSecs(59'999)));
    // At the end instant itself the pause is over, so the end is exclusive.
    EXPECT_FALSE(settings.recordingPaused(now.addSecs(60)));
    EXPECT_EQ(settings.recordingPausedUntil(), now.addSecs(60));

    // Pausing with no end replaces the previous end and clears it.
    ASSERT_TRUE(settings.pauseRecording(std::nullopt));
    EXPECT_EQ(settings.recordingPausedUntil(), std::nullopt);
    // A pause without an end holds at any later time until resumeRecording is called.
    EXPECT_TRUE(settings.recordingPaused(now.addYears(10)));

    // Resuming ends the pause whether or not it had an end.
    ASSERT_TRUE(settings.resumeRecording());
    EXPECT_FALSE(settings.recordingPaused(now));

    // Raw values bypass the writers: the pause flag is set and the end is stored as text.
    ASSERT_TRUE(store.set(SettingsKey::recordingPaused, true));
    ASSERT_TRUE(store.set(SettingsKey::recordingPausedUntil, s("tomorrow")));
    // An end stored as text reads as no end at all.
    EXPECT_EQ(settings.recordingPausedUntil(), std::nullopt);
    // With an unreadable end, the pause holds as an open-ended one.
    EXPECT_TRUE(settings.recordingPaused(now));
}
