#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vantor::platform {
class WaylandKeyInjector;
} // namespace vantor::platform

namespace vantor::test {

constexpr int waylandWaitMs = 10000;

// A program with windows on the test compositor (testWaylandDisplay()), Qt ones on Qt's
// Wayland platform, whose standard output the test reads. Stopped with the object.
class WaylandClient {
public:
    WaylandClient(const QString& program, const QStringList& arguments);
    ~WaylandClient();
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    // Waits until its output holds `text`.
    bool waitForOutput(const QString& text, int timeoutMs = waylandWaitMs);
    QString output();

    // A test tool from the build (tests/tools).
    static QString tool(const QString& name);

private:
    QTemporaryDir m_runtime; // Qt wants a runtime folder of its user's
    QProcess m_process;
    QString m_output;
};

// The user's keyboard, plugged in before Vantor starts as in any session (the test compositor
// has none): a virtual keyboard on a connection of its own, with the layout the environment
// names (XKB_DEFAULT_LAYOUT, XKB_DEFAULT_VARIANT).
std::unique_ptr<platform::WaylandKeyInjector> plugInUserKeyboard();

} // namespace vantor::test
