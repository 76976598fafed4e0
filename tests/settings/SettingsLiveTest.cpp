// Settings changed while the application runs: by its own writers, by a second store on the
// same file, and by edits of the file itself.

#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include "SettingsTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace vantor;
using namespace vantor::test;

namespace {

const QString syncKey = QStringLiteral("sync");

// The keys a spy on AppSettings::changed saw, in order, without those of sync().
QStringList changedKeys(const QSignalSpy& spy)
{
    QStringList keys;
    for (const QList<QVariant>& arguments : spy) {
        if (arguments.at(0).toString() != syncKey)
            keys.append(arguments.at(0).toString());
    }
    return keys;
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// Events are handled in the order they came: once a change written after them has
// arrived, everything before it has been handled as well.
void sync(const QString& directory, SettingsStore& observer)
{
    static qint64 round = 0;
    const qint64 mark = ++round;
    SettingsStore writer(directory);
    ASSERT_TRUE(writer.set(syncKey, mark));
    ASSERT_TRUE(waitFor([&] { return observer.value(syncKey) == std::optional<SettingValue>(mark); }));
}

// Lets pending file events be handled, for checks that something does not happen.
void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class SettingsLiveTest : public testing::Test {
protected:
    void writeInitialSettings()
    {
        SettingsStore store(m_dir);
        AppSettings settings(store);
        ASSERT_TRUE(settings.setHotkey(HotkeyChoice::OptionC));
        ASSERT_TRUE(settings.setNotchActive(false));
        ASSERT_TRUE(settings.setPanelSize(PanelSize::Large));
    }

    QTemporaryDir m_temp;
    QString m_dir = makeTempDir(m_temp);
    QString m_file = m_dir + QStringLiteral("/settings.json");
    QString m_bad = m_dir + QStringLiteral("/settings.json.bad");
};

TEST_F(SettingsLiveTest, SettersReportEachChangedKeyOnceToEveryAccessor)
{
    SettingsStore store(m_dir);
    AppSettings settings(store);
    AppSettings bystander(store);
    QSignalSpy spy(&settings, &AppSettings::changed);
    QSignalSpy bystanderSpy(&bystander, &AppSettings::changed);

    ASSERT_TRUE(settings.setHistoryDuration(HistoryDuration::Day));
    // Reported before the setter returns, with the new value readable.
    ASSERT_EQ(changedKeys(spy), QStringList{SettingsKey::historyDuration});
    EXPECT_EQ(changedKeys(bystanderSpy), changedKeys(spy));

    // Storing what is already stored changes nothing.
    ASSERT_TRUE(settings.setHistoryDuration(HistoryDuration::Day));
    ASSERT_TRUE(bystander.setCustomHotkeyKeyCode(std::nullopt));
    EXPECT_EQ(spy.count(), 1);

    ASSERT_TRUE(bystander.setCustomHotkeyKeyCode(40));
    ASSERT_TRUE(bystander.setCustomHotkeyKeyCode(std::nullopt));
    ASSERT_TRUE(settings.setCursorTransparency(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(settings.setCursorTransparency(std::numeric_limits<double>::quiet_NaN()));

    // A listener that stores the value it is told about again starts no loop, and the
    // store's own writes do not come back through the file watch.
    int heard = 0;
    QObject::connect(&settings, &AppSettings::changed, &settings, [&](const QString& key) {
        ++heard;
        if (key == SettingsKey::historyDuration)
            settings.setHistoryDuration(settings.historyDuration());
    });
    ASSERT_TRUE(settings.setHistoryDuration(HistoryDuration::Week));
    sync(m_dir, store);

    const QStringList expected = {SettingsKey::historyDuration, SettingsKey::customHotkeyKeyCode,
                                  SettingsKey::customHotkeyKeyCode, SettingsKey::cursorTransparency,
                                  SettingsKey::historyDuration};
    EXPECT_EQ(changedKeys(spy), expected);
    EXPECT_EQ(changedKeys(bystanderSpy), expected);
    EXPECT_EQ(heard, 2); // the change and the sync mark
}

// --- Every way the file changes under a running store ----------------------------------------

struct WriterCase {
    const char* name;
    // Changes the settings written by writeInitialSettings(): "hotkey" becomes
    // "doubleOptionV", "notchActive" goes, "historyDuration" comes, "panelSize" stays.
    std::function<void(const QString& directory, const QString& file)> write;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const QByteArray changedFile = R"({
    "hotkey": {"string": "doubleOptionV"},
    "panelSize": {"string": "large"},
    "historyDuration": {"string": "week"}
})";

class FileWriterTest : public SettingsLiveTest, public testing::WithParamInterface<WriterCase> {};

TEST_P(FileWriterTest, ChangesReachTheRunningStore)
{
    writeInitialSettings();
    SettingsStore store(m_dir);
    AppSettings settings(store);
    QSignalSpy spy(&settings, &AppSettings::changed);

    GetParam().write(m_dir, m_file);
    ASSERT_TRUE(waitFor([&] {
        return settings.hotkey() == HotkeyChoice::DoubleOptionV && settings.notchActive()
            && settings.historyDuration() == HistoryDuration::Week;
    })) << readBytes(m_file).toStdString();
    sync(m_dir, store);

    EXPECT_EQ(sorted(changedKeys(spy)),
              (QStringList{SettingsKey::historyDuration, SettingsKey::hotkey, SettingsKey::notchActive}));
    EXPECT_EQ(settings.panelSize(), PanelSize::Large);
    EXPECT_FALSE(QFile::exists(m_bad));

    // The watch follows the new file: a second change is seen as well, even while someone
    // holds the replaced file open and so keeps it alive.
    QFile held(m_file);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    replaceFile(m_file, R"({"hotkey": {"string": "optionC"}})");
    ASSERT_TRUE(waitFor([&] { return settings.hotkey() == HotkeyChoice::OptionC; }));
    writeBytes(m_file, R"({"hotkey": {"string": "custom"}})");
    ASSERT_TRUE(waitFor([&] { return settings.hotkey() == HotkeyChoice::Custom; }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileWriterTest,
    testing::Values(
        WriterCase{"second store on the same file",
                   [](const QString& directory, const QString&) {
                       SettingsStore other(directory);
                       AppSettings writer(other);
                       ASSERT_TRUE(writer.setHotkey(HotkeyChoice::DoubleOptionV));
                       ASSERT_TRUE(other.remove(SettingsKey::notchActive));
                       ASSERT_TRUE(writer.setHistoryDuration(HistoryDuration::Week));
                   }},
        WriterCase{"replaced by rename", [](const QString&, const QString& file) { replaceFile(file, changedFile); }},
        WriterCase{"written in place", [](const QString&, const QString& file) { writeBytes(file, changedFile); }},
        WriterCase{"written in place in two steps",
                   [](const QString&, const QString& file) {
                       writeBytes(file, changedFile.left(40));
                       drainEvents();
                       QFile out(file);
                       ASSERT_TRUE(out.open(QIODevice::Append));
                       ASSERT_EQ(out.write(changedFile.mid(40)), changedFile.size() - 40);
                   }},
        WriterCase{"moved away, then written anew",
                   [](const QString&, const QString& file) {
                       const QString backup = file + QLatin1Char('~');
                       ASSERT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(backup).constData()), 0);
                       drainEvents();
                       writeBytes(file, changedFile);
                   }}),
    [](const testing::TestParamInfo<WriterCase>& row) { return testName(row.param.name); });

// --- Files caught halfway, or gone ---------------------------------------------------------------

TEST_F(SettingsLiveTest, UnusableFileKeepsLastGoodValuesAndLogsOncePerEpisode)
{
    writeInitialSettings();
    SettingsStore store(m_dir);
    AppSettings settings(store);
    QSignalSpy spy(&settings, &AppSettings::changed);
    SettingsWarningCounter warnings;

    const QByteArray halfWritten = R"({"hotkey": {"string": "custom"}, "notchAc)";
    writeBytes(m_file, halfWritten);
    ASSERT_TRUE(waitFor([&] { return warnings.count() == 1; }));
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::OptionC);
    EXPECT_FALSE(settings.notchActive());
    EXPECT_EQ(readBytes(m_file), halfWritten); // neither rewritten nor moved aside
    EXPECT_FALSE(QFile::exists(m_bad));

    // More unusable states in the same episode add no line.
    writeBytes(m_file, "[]");
    drainEvents();
    replaceFile(m_file, R"({"hotkey": {"str)");
    drainEvents();

    const QByteArray complete = R"({
        "hotkey": {"string": "custom"},
        "notchActive": {"bool": false},
        "panelSize": {"string": "small"}
    })";
    writeBytes(m_file, complete);
    ASSERT_TRUE(waitFor([&] { return settings.panelSize() == PanelSize::Small; }));
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::Custom);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(sorted(changedKeys(spy)), (QStringList{SettingsKey::hotkey, SettingsKey::panelSize}));
    EXPECT_EQ(readBytes(m_file), complete);
    EXPECT_FALSE(QFile::exists(m_bad));

    // A new episode is logged again.
    writeBytes(m_file, "{");
    ASSERT_TRUE(waitFor([&] { return warnings.count() >= 2; }));
    EXPECT_EQ(warnings.count(), 2);
    EXPECT_EQ(settings.panelSize(), PanelSize::Small);
}

TEST_F(SettingsLiveTest, ChangeWhileTheFileIsDamagedWritesTheLastGoodValues)
{
    writeInitialSettings();
    SettingsStore store(m_dir);
    AppSettings settings(store);
    SettingsWarningCounter warnings;
    writeBytes(m_file, R"({"hotkey": {"string": "cus)");
    ASSERT_TRUE(waitFor([&] { return warnings.count() == 1; }));

    ASSERT_TRUE(settings.setPasteBehavior(PasteBehavior::CopyOnly));
    SettingsStore reloaded(m_dir);
    const AppSettings written(reloaded);
    EXPECT_EQ(written.hotkey(), HotkeyChoice::OptionC);
    EXPECT_FALSE(written.notchActive());
    EXPECT_EQ(written.panelSize(), PanelSize::Large);
    EXPECT_EQ(written.pasteBehavior(), PasteBehavior::CopyOnly);
}

// A deleted file changes nothing until a file appears again; the next change made here
// writes the values back.
TEST_F(SettingsLiveTest, DeletedFileKeepsTheValues)
{
    writeInitialSettings();
    SettingsStore store(m_dir);
    AppSettings settings(store);
    QSignalSpy spy(&settings, &AppSettings::changed);
    SettingsWarningCounter warnings;

    ASSERT_TRUE(QFile::remove(m_file));
    drainEvents();
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::OptionC);
    ASSERT_TRUE(settings.setSoundOnPaste(false));
    sync(m_dir, store);

    EXPECT_EQ(changedKeys(spy), QStringList{SettingsKey::soundOnPaste});
    EXPECT_EQ(warnings.count(), 0);
    SettingsStore reloaded(m_dir);
    const AppSettings written(reloaded);
    EXPECT_EQ(written.hotkey(), HotkeyChoice::OptionC);
    EXPECT_FALSE(written.notchActive());
    EXPECT_FALSE(written.soundOnPaste());
}

// --- Two stores, one file ------------------------------------------------------------------------

TEST_F(SettingsLiveTest, StoresWritingInTurnKeepEachOthersChanges)
{
    SettingsStore first(m_dir);
    SettingsStore second(m_dir);
    QSignalSpy secondSpy(&second, &SettingsStore::changed);
    // No event is handled in between: each write takes over what the file holds first.
    ASSERT_TRUE(first.set(QStringLiteral("a"), qint64(1)));
    ASSERT_TRUE(second.set(QStringLiteral("b"), qint64(2)));
    ASSERT_TRUE(first.remove(QStringLiteral("b")));
    ASSERT_TRUE(second.set(QStringLiteral("c"), qint64(3)));

    const QJsonObject onDisk = QJsonDocument::fromJson(readBytes(m_file)).object();
    EXPECT_EQ(onDisk.keys(), (QStringList{s("a"), s("c")}));
    EXPECT_EQ(second.keys(), onDisk.keys());
    // The second store heard of "a" when it wrote "b", and of the removal when it wrote "c".
    ASSERT_EQ(secondSpy.count(), 2);
    EXPECT_EQ(secondSpy.at(0).at(0).toStringList(), (QStringList{s("a"), s("b")}));
    EXPECT_EQ(secondSpy.at(1).at(0).toStringList(), (QStringList{s("b"), s("c")}));

    // The first store hears of the last write through the file.
    ASSERT_TRUE(waitFor([&] { return first.contains(QStringLiteral("c")); }));
    EXPECT_EQ(first.keys(), onDisk.keys());
}

TEST_F(SettingsLiveTest, FolderMadeAfterTheStartIsWatched)
{
    const QString directory = m_dir + QStringLiteral("/config/Vantor");
    SettingsStore store(directory);
    AppSettings settings(store);
    QSignalSpy spy(&settings, &AppSettings::changed);

    ASSERT_TRUE(QDir().mkpath(directory));
    replaceFile(directory + QStringLiteral("/settings.json"), R"({"panelPosition": {"string": "top"}})");
    ASSERT_TRUE(waitFor([&] { return settings.panelPosition() == PanelPosition::Top; }));
    EXPECT_EQ(changedKeys(spy), QStringList{SettingsKey::panelPosition});

    writeBytes(directory + QStringLiteral("/settings.json"), R"({"panelPosition": {"string": "cursor"}})");
    ASSERT_TRUE(waitFor([&] { return settings.panelPosition() == PanelPosition::Cursor; }));
}

} // namespace
