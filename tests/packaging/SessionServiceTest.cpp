/*
 * Installs the build once per suite into a temporary prefix with `cmake --install`, then checks
 * the two files that let a desktop session start the program: the systemd user unit and the
 * session bus's activation file. Every test's SetUp first requires that install to have exited 0.
 * The unit test looks for required lines and then runs `systemd-analyze --user verify` with a
 * private runtime folder. The activation test starts a private `dbus-daemon` whose service folder
 * is the installed one, runs `toggle` against that bus, checks that a process now owns the bus
 * name, then stops it and the daemon.
 */
#include "common/BusNames.h"

#include "PackageFiles.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// An unreadable or absent file gives an empty string, so a file the install did not write shows up
// as failed `contains` checks with the text printed, not as a crash.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The systemd user unit and the session bus's activation file, installed with `cmake
// --install --prefix` into a folder of their own, so that the paths they name are real.
class SessionServiceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both live on the heap as suite-wide statics so one install serves every test;
        // TearDownTestSuite deletes them, which also removes the prefix folder. The install has a
        // 120000 ms (two minute) limit, and its exit code and output are kept for each SetUp to
        // check.
        s_prefix = new QTemporaryDir;
        s_install = new ToolResult(runTool(QStringLiteral("cmake"),
                                           {QStringLiteral("--install"), binaryPath(QString()),
                                            QStringLiteral("--prefix"), s_prefix->path()},
                                           120000));
    }
    static void TearDownTestSuite()
    {
        delete s_install;
        delete s_prefix;
    }
    // Failing here stops each test before it reads files from a failed install, and shows the
    // install's output as the reason.
    void SetUp() override { ASSERT_EQ(s_install->exitCode, 0) << s_install->output.toStdString(); }

    // Joins a slash and the relative path onto the prefix, e.g. "bin/vantor" becomes
    // `<prefix>/bin/vantor`; the unit and activation file must name exactly these absolute paths.
    static QString installed(const QString& relative) { return s_prefix->path() + u'/' + relative; }

    static inline QTemporaryDir* s_prefix = nullptr;
    static inline ToolResult* s_install = nullptr;
};

TEST_F(SessionServiceTest, UnitPassesSystemdVerificationAndWaitsForTheBusName)
{
    const QString unit = installed(QStringLiteral("lib/systemd/user/vantor.service"));
    const QString text = readText(unit);
    // Each line is searched with a newline in front, so it must start a line of the unit;
    // "StartLimitBurst=" only has to be present, whatever its value.
    for (const QString& line : QStringList{QStringLiteral("Type=dbus"), QStringLiteral("BusName=") + bus::serviceName(),
                                QStringLiteral("ExecStart=") + installed(QStringLiteral("bin/vantor")),
                                QStringLiteral("Restart=on-failure"), QStringLiteral("StartLimitBurst=")})
        EXPECT_TRUE(text.contains(QLatin1Char('\n') + line)) << line.toStdString() << " in\n" << text.toStdString();

    if (QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    // A user unit is verified by a user manager's rules; it needs a runtime folder, which a
    // test run as root without a session lacks. The manual page it names is looked up too.
    QTemporaryDir runtime;
    // Gives the runtime folder owner-only permissions (0700), as a runtime folder for a user
    // manager is expected to have; a failing chmod stops the test.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Points the manual-page search at the installed pages, so the page the unit names is found
    // under the prefix.
    env.insert(QStringLiteral("MANPATH"), installed(QStringLiteral("share/man")));
    const ToolResult verify
        = runTool(QStringLiteral("systemd-analyze"), {QStringLiteral("--user"), QStringLiteral("verify"), unit}, 60000, env);
    EXPECT_EQ(verify.exitCode, 0) << verify.output.toStdString();
    // Besides exit code 0, the trimmed output must be empty, so any warning fails the test.
    EXPECT_EQ(verify.output.trimmed(), QString()) << "no warnings either";
}

// `vantor toggle` while Vantor is not running: the session bus starts it from the activation
// file (as a desktop's bus without systemd does; with systemd the file names the unit).
TEST_F(SessionServiceTest, ToggleStartsVantorThroughTheSessionBus)
{
    const QString services = installed(QStringLiteral("share/dbus-1/services"));
    // The activation file is named after the bus name with ".service" added, inside the installed
    // services folder.
    const QString activation = readText(services + u'/' + bus::serviceName() + QStringLiteral(".service"));
    for (const QString& line : QStringList{QStringLiteral("Name=") + bus::serviceName(),
                                QStringLiteral("Exec=") + installed(QStringLiteral("bin/vantor")),
                                QStringLiteral("SystemdService=vantor.service")})
        EXPECT_TRUE(activation.contains(QLatin1Char('\n') + line)) << line.toStdString() << " in\n" << activation.toStdString();

    QTemporaryDir home;
    QFile config(home.path() + QStringLiteral("/bus.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // A private session bus: it listens on a unix socket in the temporary folder, authenticates
    // with EXTERNAL, takes services only from the installed folder, and its policy lets any
    // connection send, eavesdrop and own any name. `arg` fills %1 with the folder and %2 with the
    // services path.
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><type>session</type><listen>unix:tmpdir=%1</listen>"
                                "<auth>EXTERNAL</auth><servicedir>%2</servicedir>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                "</busconfig>\n")
                     .arg(home.path(), services)
                     .toUtf8());
    config.close();
    // What the bus starts inherits its environment: this test's folders, the test's display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The data and config folders are redirected by the program's own variables and the XDG homes
    // by theirs, all under the temporary folder, so the started process neither reads nor writes
    // the user's files.
    for (const char* folder : {"data", "config", "xdg-data", "xdg-config"})
        ASSERT_TRUE(QDir().mkpath(home.path() + u'/' + QLatin1String(folder)));
    env.insert(QStringLiteral("VANTOR_DATA_DIR"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("VANTOR_CONFIG_DIR"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/xdg-data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/xdg-config"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QFile settings(home.path() + QStringLiteral("/config/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Each setting is stored wrapped by its type name, here onboardingCompleted as a bool set to
    // true.
    settings.write(R"({"onboardingCompleted": {"bool": true}})");
    settings.close();

    QProcess daemon;
    daemon.setProcessEnvironment(env);
    // `--nofork` keeps the daemon a child of this QProcess, so `terminate` later reaches it;
    // `--print-address=1` writes the bus address to standard output, which is read as the first
    // line.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                 QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForReadyRead(10000)) << daemon.readAllStandardError().toStdString();
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    // The address is inserted only after the daemon has started, so just the `toggle` command and
    // the checks below get it.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);

    // Nothing owns the bus name yet, so the command can reach it only by the bus starting a
    // process from the activation file; exit code 0 is the first sign that this worked.
    const ToolResult toggle
        = runTool(installed(QStringLiteral("bin/vantor")), {QStringLiteral("toggle")}, 60000, env);
    EXPECT_EQ(toggle.exitCode, 0) << toggle.output.toStdString();

    // A named connection to the private bus, separate from the process's default session bus; the
    // name is used again to disconnect.
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("session-service-test"));
    ASSERT_TRUE(bus.isConnected());
    // On an error `QDBusReply::value()` gives a default-constructed value, so a name without an
    // owner shows as pid 0.
    const uint pid = bus.interface()->servicePid(bus::serviceName()).value();
    EXPECT_NE(pid, 0u) << "Vantor owns its name";
    if (pid != 0) {
        ::kill(pid_t(pid), SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !bus.interface()->isServiceRegistered(bus::serviceName()).value(); }, 20000));
    }
    // The test connection is closed before the daemon is sent its terminate signal, which it then
    // has up to 5 s to act on.
    QDBusConnection::disconnectFromBus(QStringLiteral("session-service-test"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}

} // namespace
