/*
 * Checks the English and German catalogues: every listed key and every qtTrId/qsTrId key found by
 * scanning src/ and qml/ must resolve to text other than its own id. Plural keys must also carry
 * their count. Further tests pin down that a missing key returns its id, that a later install
 * replaces the earlier catalogue, how locales map to a catalogue language, and, through a probe
 * program run with a controlled environment, which catalogue the system locale selects.
 */
#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct Key {
    const char* id;
    // Plural keys are checked with counts, others only for a non-raw text.
    bool plural; // looked up with a count (%n)
};

// Every key the program looks up. Keys that the code uses are also found by scanning the
// sources (below), so a key added there without a catalogue entry fails even if this list
// is not updated.
const Key keys[] = {
    {"time.justNow", false},     {"time.minutesAgo", true},       {"time.hoursAgo", true},
    {"time.daysAgo", true},      {"time.weeksAgo", true},         {"time.monthsAgo", true},
    {"time.yearsAgo", true},     {"clip.image.title", false},     {"error.storeInit.title", false},
    {"toast.pasted", false},     {"toast.copied", false},         {"toast.copiedOnly", false},
    {"toast.contentGone", false}, {"toast.clipboardRefused", false}, {"toast.accessibilityLost", false},
};

// Texts that are formats: each holds its one placeholder.
const char* const formatKeys[] = {"toast.pasted", "toast.copied", "footer.count", "footer.shelfCount"};

// Key as scanned from the sources; plural when a comma follows the literal, i.e. more arguments
// are passed.
struct UsedKey {
    QByteArray id;
    bool plural;
};

// qtTrId/qsTrId calls with a literal key in src/ and qml/: the key, and whether a count follows.
QList<UsedKey> keysUsedInSources()
{
    // Group 1 is the literal key and the optional group 2 the comma after it:
    // qtTrId("time.daysAgo", n) gives a plural key, qsTrId("toast.copied") gives a plain one.
    static const QRegularExpression call(QStringLiteral(R"re(\bq[st]TrId\(\s*"([^"]+)"\s*(,)?)re"));
    const QStringList patterns = {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")};
    QList<UsedKey> found;
    for (const char* folder : {"/src", "/qml"}) {
        QDirIterator it(qEnvironmentVariable("VANTOR_SOURCE_DIR") + QLatin1String(folder), patterns,
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Files that cannot be opened are skipped without failing.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto& match : call.globalMatch(text))
                found.append({match.captured(1).toUtf8(), match.capturedLength(2) > 0});
        }
    }
    return found;
}

void expectTranslated(const char* key, bool plural, const char* language)
{
    const QString id = QString::fromLatin1(key);
    // Relies on the rule shown by MissingKeyShowsRaw: a missing translation returns the id itself.
    if (!plural) {
        EXPECT_NE(qtTrId(key), id) << key << " shows raw in " << language;
        return;
    }
    // Counts 1 and 3 cover singular and plural forms; each text must show the number and leave no
    // %n behind, e.g. German time.daysAgo with 3 gives "vor 3 Tagen".
    for (int n : {1, 3}) {
        const QString text = qtTrId(key, n);
        EXPECT_NE(text, id) << key << " shows raw in " << language;
        EXPECT_TRUE(text.contains(QString::number(n))) << key << " lacks its count in " << language;
        EXPECT_FALSE(text.contains(QLatin1String("%n"))) << key << " in " << language;
    }
}

class CatalogueTest : public testing::TestWithParam<QLocale::Language> {
protected:
    // Returns to English so each later test starts from the same catalogue.
    void TearDown() override { i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English)); }
};

TEST_P(CatalogueTest, EveryKeyIsTranslated)
{
    const QLocale locale(GetParam());
    ASSERT_TRUE(i18n::install(*QCoreApplication::instance(), locale));
    const QByteArray language = i18n::catalogueLanguage(locale).toLatin1();
    for (const Key& key : keys)
        expectTranslated(key.id, key.plural, language.constData());
    // Each format text must hold %1 exactly once, so a single arg() call fills it.
    for (const char* key : formatKeys)
        EXPECT_EQ(qtTrId(key).count(QLatin1String("%1")), 1) << key << " in " << language.constData();

    const QList<UsedKey> used = keysUsedInSources();
    // Guards against a wrong source path, which would make the scan find nothing and pass
    // vacuously.
    EXPECT_FALSE(used.isEmpty()) << "no qtTrId call found under src/";
    for (const UsedKey& key : used)
        expectTranslated(key.id.constData(), key.plural, language.constData());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueTest,
                         testing::Values(QLocale::English, QLocale::German),
                         [](const auto& testInfo) {
                             // Names each case by its language code, e.g. "en" or "de".
                             return QLocale::languageToCode(testInfo.param).toStdString();
                         });

TEST(Translations, MissingKeyShowsRaw)
{
    // The check above relies on this: without an entry the id itself comes back.
    ASSERT_TRUE(i18n::install(*QCoreApplication::instance(), QLocale(QLocale::German)));
    EXPECT_EQ(qtTrId("no.such.key"), QStringLiteral("no.such.key"));
}

TEST(Translations, LaterInstallReplacesEarlierCatalogue)
{
    auto& app = *QCoreApplication::instance();
    // A regional German locale still loads the German catalogue.
    ASSERT_TRUE(i18n::install(app, QLocale(QLocale::German, QLocale::Austria)));
    EXPECT_EQ(qtTrId("clip.image.title"), QStringLiteral("Bild"));
    EXPECT_EQ(qtTrId("time.daysAgo", 3), QStringLiteral("vor 3 Tagen"));
    // Installing English afterwards must replace German entirely, including plural forms.
    ASSERT_TRUE(i18n::install(app, QLocale(QLocale::English)));
    EXPECT_EQ(qtTrId("clip.image.title"), QStringLiteral("Image"));
    EXPECT_EQ(qtTrId("time.daysAgo", 1), QStringLiteral("1 day ago"));
}

struct LocaleCase {
    const char* name;
    const char* language;
};

TEST(Translations, CatalogueLanguageByLocale)
{
    // Every German region maps to "de"; all other locales, including "C", fall back to "en".
    const LocaleCase cases[] = {
        {"de_DE", "de"}, {"de_CH", "de"}, {"de_AT", "de"}, {"de", "de"},
        {"en_US", "en"}, {"en_GB", "en"}, {"fr_FR", "en"}, {"C", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(i18n::catalogueLanguage(QLocale(QString::fromLatin1(c.name))), QLatin1String(c.language))
            << c.name;
}

struct EnvironmentCase {
    const char* lcAll;
    const char* lang;
    const char* language;
    const char* expected;
};

// The system locale is read once per process, so each case runs the probe program afresh.
TEST(Translations, SystemLocaleChoosesCatalogue)
{
    // Empty strings leave the variable unset. The cases show LC_ALL taking precedence over LANG,
    // and the first entry of LANGUAGE deciding over LANG.
    const EnvironmentCase cases[] = {
        {"", "de_DE.UTF-8", "", "Bild"},
        {"", "de_CH.UTF-8", "", "Bild"},
        {"", "en_US.UTF-8", "", "Image"},
        {"", "fr_FR.UTF-8", "", "Image"},
        {"", "C", "", "Image"},
        {"", "", "", "Image"},
        {"de_DE.UTF-8", "en_US.UTF-8", "", "Bild"},
        {"", "de_DE.UTF-8", "en_US:de", "Image"},
        {"", "en_US.UTF-8", "de_DE:en", "Bild"},
    };
    // Built next to this test (CMake adds it as a dependency).
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/vantor_i18n_probe");
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Locale variables of the runner are removed so only the case's settings reach the probe.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        const auto set = [&](const char* name, const char* value) {
            if (*value)
                env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        };
        set("LC_ALL", c.lcAll);
        set("LANG", c.lang);
        set("LANGUAGE", c.language);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(probe, {});
        // A probe that fails to start or runs past 30 s stops the test rather than comparing empty
        // output.
        ASSERT_TRUE(process.waitForFinished(30000)) << probe.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << c.lang;
        // The probe prints the image title from the chosen catalogue; trimmed() drops the trailing
        // newline.
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), QLatin1String(c.expected))
            << "LC_ALL=" << c.lcAll << " LANG=" << c.lang << " LANGUAGE=" << c.language;
    }
}

} // namespace
} // namespace vantor
