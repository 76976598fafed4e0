// Things other than a small settings file found where the settings file belongs. None may
// hang the start, fill the memory or be replaced; the settings fall back to their defaults
// (at the start) or stay as they were (while running).

#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include "SettingsTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace vantor;
using namespace vantor::test;

namespace {

// What sits at a path, without following a link: its type and inode.
struct Identity {
    mode_t type = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

void PrintTo(const Identity& identity, std::ostream* os)
{
    *os << "type " << std::oct << identity.type << std::dec << " inode " << identity.inode;
}

Identity identity(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {mode_t(info.st_mode & S_IFMT), info.st_ino};
}

void removeEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (identity(path).type == S_IFDIR)
        ASSERT_EQ(::rmdir(name.constData()), 0);
    else
        ASSERT_EQ(::unlink(name.constData()), 0);
}

void makeLink(const QString& target, const QString& path)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
}

void makePipe(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void makeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

// Valid settings padded with spaces to exactly `size` bytes.
QByteArray paddedSettings(qint64 size)
{
    QByteArray bytes = R"({"hotkey": {"string": "optionC"}})";
    bytes.append(QByteArray(size - bytes.size(), ' '));
    return bytes;
}

const QByteArray outsideSettings = R"({"hotkey": {"string": "optionC"}})";

struct HostileCase {
    const char* name;
    // Puts the thing at `file`; `outsideFile` holds valid settings in another folder.
    std::function<void(const QString& file, const QString& outsideFile)> make;
    // A regular file that is merely too large is a damaged settings file: at the start it is
    // kept aside as "settings.json.bad" like any other, and a new file takes its place.
    bool movedAsideAtStart = false;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileFileTest : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override { writeBytes(m_outsideFile, outsideSettings); }

    QTemporaryDir m_temp;
    QString m_dir = makeTempDir(m_temp);
    QString m_file = m_dir + QStringLiteral("/settings.json");
    QString m_bad = m_dir + QStringLiteral("/settings.json.bad");
    QTemporaryDir m_outsideTemp;
    QString m_outsideFile = makeTempDir(m_outsideTemp) + QStringLiteral("/settings.json");
};

// A hang here shows as the test running into its time limit.
TEST_P(HostileFileTest, StartIsPromptWithDefaults)
{
    GetParam().make(m_file, m_outsideFile);
    const Identity found = identity(m_file);

    SettingsWarningCounter warnings;
    SettingsStore store(m_dir);
    AppSettings settings(store);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::OptionV);
    if (GetParam().movedAsideAtStart) {
        EXPECT_EQ(identity(m_bad), found);
        EXPECT_EQ(identity(m_file), Identity());
    } else {
        EXPECT_EQ(identity(m_file), found);
        EXPECT_FALSE(QFileInfo::exists(m_bad));
    }

    // A change holds for this run; what is not a settings file of ours is not replaced.
    QSignalSpy spy(&settings, &AppSettings::changed);
    const bool saved = settings.setHotkey(HotkeyChoice::Custom);
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::Custom);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(saved, GetParam().movedAsideAtStart);
    if (!GetParam().movedAsideAtStart) {
        EXPECT_EQ(identity(m_file), found);
    }
    EXPECT_EQ(readBytes(m_outsideFile), outsideSettings);
}

TEST_P(HostileFileTest, WhileRunningTheLastGoodValuesStay)
{
    replaceFile(m_file, R"({"hotkey": {"string": "doubleOptionV"}})");
    SettingsStore store(m_dir);
    AppSettings settings(store);
    QSignalSpy spy(&settings, &AppSettings::changed);
    SettingsWarningCounter warnings;

    removeEntry(m_file);
    GetParam().make(m_file, m_outsideFile);
    const Identity found = identity(m_file);
    ASSERT_TRUE(waitFor([&] { return warnings.count() == 1; }));
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::DoubleOptionV);
    EXPECT_EQ(spy.count(), 0);
    // Never moved or replaced while running.
    EXPECT_EQ(identity(m_file), found);
    EXPECT_FALSE(QFileInfo::exists(m_bad));

    // A good file in its place is taken at once.
    removeEntry(m_file);
    replaceFile(m_file, R"({"hotkey": {"string": "optionC"}})");
    ASSERT_TRUE(waitFor([&] { return settings.hotkey() == HotkeyChoice::OptionC; }));
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(readBytes(m_outsideFile), outsideSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileFileTest,
    testing::Values(
        HostileCase{"named pipe", [](const QString& file, const QString&) { makePipe(file); }},
        HostileCase{"link to dev zero", [](const QString& file, const QString&) {
                        makeLink(QStringLiteral("/dev/zero"), file);
                    }},
        HostileCase{"150 MB sparse file",
                    [](const QString& file, const QString&) { makeSparseFile(file, qint64(150) << 20); },
                    true},
        HostileCase{"one byte over the limit",
                    [](const QString& file, const QString&) {
                        writeBytes(file, paddedSettings(maxSettingsFileSize + 1));
                    },
                    true},
        HostileCase{"directory", [](const QString& file, const QString&) { ASSERT_EQ(::mkdir(QFile::encodeName(file).constData(), 0700), 0); }},
        HostileCase{"link to settings outside the folder",
                    [](const QString& file, const QString& outsideFile) { makeLink(outsideFile, file); }},
        HostileCase{"link to a pipe inside the folder",
                    [](const QString& file, const QString&) {
                        makePipe(file + QStringLiteral(".pipe"));
                        makeLink(QStringLiteral("settings.json.pipe"), file);
                    }},
        HostileCase{"link that leads nowhere",
                    [](const QString& file, const QString&) { makeLink(QStringLiteral("missing.json"), file); }}),
    [](const testing::TestParamInfo<HostileCase>& row) { return testName(row.param.name); });

class SettingsFileTest : public testing::Test {
protected:
    QTemporaryDir m_temp;
    QString m_dir = makeTempDir(m_temp);
    QString m_file = m_dir + QStringLiteral("/settings.json");
};

TEST_F(SettingsFileTest, FileOfExactlyTheLimitIsRead)
{
    writeBytes(m_file, paddedSettings(maxSettingsFileSize));
    SettingsWarningCounter warnings;
    SettingsStore store(m_dir);
    EXPECT_EQ(AppSettings(store).hotkey(), HotkeyChoice::OptionC);
    EXPECT_EQ(warnings.count(), 0);
}

// A link that stays inside the folder (a user keeping variants side by side) is followed
// for reading, writing and watching, and stays a link.
TEST_F(SettingsFileTest, LinkInsideTheFolderIsFollowed)
{
    const QString target = m_dir + QStringLiteral("/variants/work.json");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    writeBytes(target, R"({"hotkey": {"string": "optionC"}})");
    makeLink(QStringLiteral("variants/work.json"), m_file);

    SettingsWarningCounter warnings;
    SettingsStore store(m_dir);
    AppSettings settings(store);
    EXPECT_EQ(settings.hotkey(), HotkeyChoice::OptionC);

    ASSERT_TRUE(settings.setPanelSize(PanelSize::Small));
    EXPECT_TRUE(QFileInfo(m_file).isSymLink());
    EXPECT_TRUE(readBytes(target).contains("small")) << readBytes(target).toStdString();

    writeBytes(target, R"({"hotkey": {"string": "custom"}, "panelSize": {"string": "small"}})");
    ASSERT_TRUE(waitFor([&] { return settings.hotkey() == HotkeyChoice::Custom; }));
    EXPECT_EQ(warnings.count(), 0);
}

} // namespace
