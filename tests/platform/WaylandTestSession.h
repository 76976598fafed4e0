#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vantor::test {

constexpr int waylandWaitMs = 10000;

// A compositor for Wayland tests that is never the user's session: the headless sway the test
// run started (VANTOR_TEST_WAYLAND_DISPLAY, an absolute socket path), else one of its own,
// started as an unprivileged user when the tests run as root (sway refuses root) and stopped
// again with the object.
class WaylandTestSession {
public:
    WaylandTestSession();
    ~WaylandTestSession();
    WaylandTestSession(const WaylandTestSession&) = delete;
    WaylandTestSession& operator=(const WaylandTestSession&) = delete;

    // Empty (with the reason in why()) when no compositor could be started.
    QString socket() const { return m_socket; }
    QString why() const { return m_why; }
    // For programs that are to be clients of this compositor, Qt ones on its Wayland platform.
    QProcessEnvironment clientEnvironment() const;

private:
    bool start();

    QTemporaryDir m_runtime; // the compositor's
    QTemporaryDir m_clientRuntime; // the clients' (Qt wants one owned by its user)
    QProcess m_sway;
    QString m_socket;
    QString m_why;
};

// A program on the test compositor whose standard output the test reads.
class WaylandClient {
public:
    WaylandClient(const WaylandTestSession& session, const QString& program, const QStringList& arguments);
    ~WaylandClient();
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    // Waits until its output holds `text`.
    bool waitForOutput(const QString& text, int timeoutMs = waylandWaitMs);
    QString output();

private:
    QProcess m_process;
    QString m_output;
};

// A test tool from the build (tests/tools).
QString testTool(const QString& name);

// Runs `program` on the test compositor to its end; false when it failed.
bool runOnSession(const WaylandTestSession& session, const QString& program, const QStringList& arguments);

} // namespace vantor::test
