/*
 * Provides the compositor for Wayland tests and the processes that run on it. WaylandTestSession
 * takes the socket named by the environment when one is given, otherwise starts a headless sway in
 * a temporary runtime folder, as nobody through setpriv when running as root, and stops it on
 * destruction. clientEnvironment() points clients at that socket with a separate runtime folder of
 * their own. WaylandClient and runOnSession both start programs with that environment; the first
 * keeps the process alive and collects its output for polling, the second waits for its exit.
 */
#include "WaylandTestSession.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::test {

namespace {

// Written to sway.conf in the runtime folder and passed with -c, so sway reads no configuration of
// the user's.
const char* swayConfig = "xwayland disable\n"
                         "output HEADLESS-1 resolution 1280x800 position 0 0\n"
                         "default_border none\n";

// sway refuses to run as root; an unprivileged user runs it in a runtime folder of its own.
bool handOver(const QString& folder, const passwd* user)
{
    // user is null when not running as root (or when getpwnam found no nobody), and the folder
    // then keeps its owner.
    if (!user)
        return true;
    return ::chown(QFile::encodeName(folder).constData(), user->pw_uid, user->pw_gid) == 0;
}

} // namespace

WaylandTestSession::WaylandTestSession()
{
    const QString given = qEnvironmentVariable("VANTOR_TEST_WAYLAND_DISPLAY");
    // A given socket is used as it is and no sway starts, so the destructor finds m_sway not
    // running and returns at once.
    if (!given.isEmpty()) {
        m_socket = given;
        return;
    }
    // On failure the socket is cleared, so socket() is empty and why() holds the reason.
    if (!start())
        m_socket.clear();
}

WaylandTestSession::~WaylandTestSession()
{
    if (m_sway.state() == QProcess::NotRunning)
        return;
    // sway is asked to quit first, killed only after five seconds without exit, then waited for
    // again so it has ended before the destructor returns.
    m_sway.terminate();
    if (!m_sway.waitForFinished(5000))
        m_sway.kill();
    m_sway.waitForFinished(5000);
}

bool WaylandTestSession::start()
{
    // As root the compositor runs as nobody, whose uid and gid the folder is handed to.
    const passwd* user = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    const QString folder = m_runtime.path();
    QFile config(folder + QStringLiteral("/sway.conf"));
    if (!m_runtime.isValid() || !config.open(QIODevice::WriteOnly) || config.write(swayConfig) < 0) {
        m_why = QStringLiteral("no runtime folder for sway");
        return false;
    }
    config.close();
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    if (!handOver(folder, user)) {
        m_why = QStringLiteral("cannot hand the runtime folder to nobody");
        return false;
    }
    // An empty environment keeps the caller's session variables away from sway; only PATH is
    // carried over, and HOME and XDG_RUNTIME_DIR point into the temporary folder.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    // These select wlroots' headless backend with one output, pixman software rendering and no
    // input devices, so sway needs neither a GPU nor real hardware.
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("1"));
    m_sway.setProcessEnvironment(environment);
    m_sway.setStandardOutputFile(QProcess::nullDevice());
    m_sway.setStandardErrorFile(QProcess::nullDevice());
    const QStringList sway{QStringLiteral("sway"), QStringLiteral("-c"), config.fileName()};
    if (user) {
        // setpriv sets real and effective ids to nobody and nogroup and drops supplementary groups
        // before running sway.
        m_sway.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                          QStringLiteral("--clear-groups")} + sway);
    } else {
        m_sway.start(sway.first(), sway.mid(1));
    }
    const QString socket = folder + QStringLiteral("/wayland-1");
    // The wait ends as soon as the socket file appears or sway stops running; the final exists
    // check tells a socket from an early exit.
    if (!m_sway.waitForStarted() || !QTest::qWaitFor([&] { return QFile::exists(socket) || m_sway.state() != QProcess::Running; }, waylandWaitMs)
        || !QFile::exists(socket)) {
        m_why = QStringLiteral("headless sway did not start");
        return false;
    }
    m_socket = socket;
    return true;
}

QProcessEnvironment WaylandTestSession::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY is removed so no client reaches an X server, and the clients get a runtime folder of
    // their own rather than the compositor's.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_clientRuntime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

WaylandClient::WaylandClient(const WaylandTestSession& session, const QString& program, const QStringList& arguments)
{
    m_process.setProcessEnvironment(session.clientEnvironment());
    // Standard output stays on its own pipe for output(), while standard error is discarded.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, arguments);
}

WaylandClient::~WaylandClient()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString WaylandClient::output()
{
    // Each call appends whatever arrived since the last one, so the returned text always starts at
    // the program's first output and callers keep their own offset into it.
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output;
}

bool WaylandClient::waitForOutput(const QString& text, int timeoutMs)
{
    // qWaitFor processes events between checks while output() drains the pipe on each poll.
    return QTest::qWaitFor([&] { return output().contains(text); }, timeoutMs);
}

QString testTool(const QString& name)
{
    return binaryPath(QStringLiteral("tests/tools/") + name);
}

bool runOnSession(const WaylandTestSession& session, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(session.clientEnvironment());
    // wl-copy leaves a child behind that serves the copy and keeps inherited outputs open.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Success needs the program to finish within waylandWaitMs, exit normally and return 0.
    return process.waitForFinished(waylandWaitMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace vantor::test
