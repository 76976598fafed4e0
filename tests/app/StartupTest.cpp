/*
 * Starts Vantor against prepared data and configuration folders and checks what happens at launch:
 * expired clips and old unreferenced images are pruned, a folder the user pointed it at keeps its
 * files and modes, a second start exits with 0 while the first keeps running, and a history that
 * cannot be opened leaves an alert up until Return, then exit code 1. The suite shares one
 * PrivateBus, made before the first test and deleted after the last. Each test gets a fresh
 * VantorProcess bound to that bus.
 */
#include "AppHarness.h"
#include "BareCompositor.h"
#include "ScopedEnv.h"

#include "TestSupport.h"
#include "clipboard/ClipStore.h"

#include <QDir>
#include <QJsonDocument>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vantor;
using namespace vantor::test;

namespace {

class StartupTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    // Sets only text, creation time and the pinned flag on a new ClipItem, enough for the
    // age-based pruning these tests rely on.
    static ClipItem clip(const QString& text, const QDateTime& createdAt, bool pinned = false)
    {
        ClipItem item;
        item.text = text;
        item.createdAt = createdAt;
        item.isPinned = pinned;
        return item;
    }

    static inline PrivateBus* s_bus = nullptr;
    VantorProcess m_app{*s_bus};
};

TEST_F(StartupTest, PrunesExpiredClipsAndStrayImagesAtLaunch)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        // The store lives in its own scope, so it is destroyed before the app opens the same data
        // folder.
        ClipStore store(m_app.dataDir());
        store.insert(clip(QStringLiteral("two days old"), now.addDays(-2)));
        store.insert(clip(QStringLiteral("pinned long ago"), now.addDays(-30), true));
        store.insert(clip(QStringLiteral("an hour old"), now.addSecs(-3600)));
    }
    // An image that no clip refers to, so pruning may remove it once it is old enough.
    QFile stray(m_app.dataDir() + QStringLiteral("/Images/0A0A0A0A-0000-4000-8000-000000000000.png"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("not referenced by any clip");
    stray.flush(); // or closing would write it, and make it new, after the time is set
    // Older than the grace that protects an image whose clip is still being stored.
    ASSERT_TRUE(stray.setFileTime(now.addDays(-1), QFileDevice::FileModificationTime));
    stray.close();
    // A history duration of one day: the two-day-old clip expires, the pinned 30-day-old one
    // survives because it is pinned, and the hour-old one stays, leaving 2.
    m_app.writeSettings(R"({"historyDuration": {"string": "day"}})");

    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    QJsonArray history;
    // Both the count and the file's absence are checked in the same poll, so the wait ends only
    // once pruning has finished both.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        history = m_app.list();
        return history.size() == 2 && !QFile::exists(stray.fileName());
    }, 5000)) << QJsonDocument(history).toJson().toStdString();
    EXPECT_FALSE(findClip(history, QStringLiteral("an hour old")).isEmpty());
    EXPECT_FALSE(findClip(history, QStringLiteral("pinned long ago")).isEmpty());
}

// Uses lstat, so a symbolic link reports its own mode rather than its target's. Masking with 07777
// keeps the permission and special bits, so a regular file with mode 0100644 yields 0644. Returns
// -1 when lstat fails.
int modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The ASSERT ends only this helper on failure, and the calling test carries on.
void setMode(const QString& path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

// VANTOR_DATA_DIR pointed at a folder of the user's that has an "Images" folder of its own.
TEST_F(StartupTest, LeavesTheFilesAndModesOfAFolderItWasPointedAtAlone)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString data = m_app.dataDir();
    const QString images = data + QStringLiteral("/Images");
    ASSERT_TRUE(QDir().mkpath(images));
    setMode(data, 0755);
    setMode(images, 0755);
    // The third name has the same form as the stray image in the previous test, yet it must
    // survive here too.
    const QStringList names = {QStringLiteral("holiday.jpg"), QStringLiteral("tax return.pdf"),
                               QStringLiteral("0B0B0B0B-0000-4000-8000-000000000000.png")};
    for (const QString& name : names) {
        QFile file(images + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
        file.flush();
        // Dated a day back, past the grace period, so the files' age does not protect them.
        ASSERT_TRUE(file.setFileTime(now.addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        setMode(file.fileName(), 0644);
    }
    {
        ClipStore store(data);
        store.insert(clip(QStringLiteral("two days old"), now.addDays(-2)));
    }
    m_app.writeSettings(R"({"historyDuration": {"string": "day"}})");

    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    // Start-up prunes the history and the stray images in one go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.list().isEmpty(); }, 5000));

    // Pruning emptied the history, but neither folder's mode nor any file's mode or count changed.
    EXPECT_EQ(modeOf(data), 0755);
    EXPECT_EQ(modeOf(images), 0755);
    for (const QString& name : names)
        EXPECT_EQ(modeOf(images + QLatin1Char('/') + name), 0644) << name.toStdString();
    EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), names.size());
    // Group- and world-readable modes like 0755 lead to a warning in the log instead of a chmod.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("Other users can read")); }, 5000))
        << m_app.log().toStdString();
}

TEST_F(StartupTest, SecondStartAsksTheRunningInstanceAndExits)
{
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    VantorProcess second(*s_bus);
    // Runs with the first instance's environment, so the second start reaches it over the same
    // private bus. Exit code 0 plus a still-running first instance shows that the second start
    // handed over and ended.
    QProcess process;
    QProcessEnvironment env = m_app.environment();
    process.setProcessEnvironment(env);
    process.start(binaryPath(QStringLiteral("src/app/vantor")), {});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(m_app.isRunning());
}

TEST_F(StartupTest, UnusableHistoryShowsTheAlertAndEnds)
{
    // A directory where the history database file belongs makes the store impossible to open.
    ASSERT_TRUE(QDir().mkpath(m_app.dataDir() + QStringLiteral("/history.sqlite")));
    m_app.launch();
    QString window;
    // Waits up to 20 s for a window titled exactly "Vantor", the alert.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        window = QString::fromUtf8(runCommand(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                                         QStringLiteral("^Vantor$")}))
                     .trimmed();
        return !window.isEmpty();
    }, 20000)) << m_app.log().toStdString();
    if (!qEnvironmentVariableIsEmpty("VANTOR_SCREENSHOT_DIR"))
        runCommand(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                              qEnvironmentVariable("VANTOR_SCREENSHOT_DIR") + QStringLiteral("/store-alert.png")});
    // Still running after 300 ms, so waitForExit reports -1.
    EXPECT_EQ(m_app.waitForExit(300), -1) << "the alert waits for the user";
    // Meanwhile the commands say why nothing happens, instead of succeeding.
    for (const QStringList& command : {QStringList{QStringLiteral("toggle")},
                                       QStringList{QStringLiteral("paste"), QStringLiteral("1")},
                                       QStringList{QStringLiteral("settings")}}) {
        const VantorProcess::CommandResult result = m_app.command(command);
        EXPECT_NE(result.exitCode, 0) << command.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("vantor: the history cannot be opened: ")))
            << result.err.toStdString();
    }
    // Only the first matching window is activated, so that Return reaches the alert and dismisses
    // it.
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.section(QLatin1Char('\n'), 0, 0)});
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_EQ(m_app.waitForExit(10000), 1);
    EXPECT_TRUE(m_app.log().contains(QStringLiteral("Vantor: Store-Initialisierung fehlgeschlagen: "))) << m_app.log().toStdString();
    // The failed start leaves the blocking directory as it found it.
    EXPECT_TRUE(QFileInfo(m_app.dataDir() + QStringLiteral("/history.sqlite")).isDir());
}

} // namespace

namespace {

// GNOME's compositor lets no clipboard manager in: Vantor runs on X11 through XWayland, says so
// in the log at every start and tells the user once.
TEST_F(StartupTest, WaylandSessionWithoutClipboardManagerRunsOnX11AndTellsTheUserOnce)
{
    // A bare Wayland compositor socket. ScopedEnv points WAYLAND_DISPLAY at it for this test's
    // scope.
    const BareCompositor gnomeLike;
    ASSERT_FALSE(gnomeLike.socketPath().isEmpty());
    const ScopedEnv wayland("WAYLAND_DISPLAY", gnomeLike.socketPath());
    // The marker must be absent before the start and present after it, which proves the one-time
    // notice was shown in this run.
    const QString marker = m_app.configDir() + QStringLiteral("/xwayland-notice-shown");
    ASSERT_FALSE(QFile::exists(marker));

    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();

    const QString log = m_app.log();
    EXPECT_TRUE(log.contains(QStringLiteral("desktop backend x11"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("no ext- or wlr-data-control"))) << log.toStdString();
    EXPECT_TRUE(QFile::exists(marker)) << "the notice was not shown";
}

} // namespace
