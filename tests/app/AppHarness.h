#pragma once

#include "CopyLoad.h"
#include "DesktopProbes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vantor::test {

// A private session bus for one test program, so that the Vantor under test never meets a
// Vantor the developer runs.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// Runs the real `vantor` executable against temporary data and settings folders.
class VantorProcess {
public:
    explicit VantorProcess(const PrivateBus& bus);
    ~VantorProcess();

    QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
    QString configDir() const { return m_dir.path() + QStringLiteral("/config"); }
    QString xdgDataHome() const { return m_dir.path() + QStringLiteral("/xdg-data"); }
    // Where the autostart entry goes, never the developer's own.
    QString xdgConfigHome() const { return m_dir.path() + QStringLiteral("/xdg-config"); }

    void writeSettings(const QByteArray& json);
    // Runs another `vantor` than the one of this build, e.g. an installed one.
    void setProgram(const QString& program) { m_program = program; }
    QString program() const { return m_program; }
    // Starts the application (`vantor ARGUMENTS`) and waits until it owns its bus name.
    bool start(const QStringList& arguments = {});
    // Starts the application as on a user's very first run. Otherwise the first-run
    // walkthrough counts as done (marked in the settings at each launch), so that it does
    // not cover what a test looks at or swallow its triggers.
    void setFirstRun(bool firstRun) { m_firstRun = firstRun; }
    QJsonObject settings() const;
    // Starts it without waiting for anything.
    void launch(const QStringList& arguments = {});
    qint64 processId() const { return m_process.processId(); }
    // Waits for the application to end; its exit code, or -1 when it is still running.
    int waitForExit(int timeoutMs);
    bool isRunning() const;
    void stop();
    // Ends the application at once (SIGKILL), as a crash or a power cut would.
    void killNow();
    // What the application printed to standard error so far.
    QString log();

    struct CommandResult {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs `vantor ARGUMENTS` as the command line, against this instance.
    CommandResult command(const QStringList& arguments);

    // `vantor list --json`.
    QJsonArray list();
    // Waits until the history satisfies `predicate`; returns the last listing.
    QJsonArray waitForHistory(const std::function<bool(const QJsonArray&)>& predicate, int timeoutMs = 5000);
    // Calls a method of the running instance; false when it does not answer in time.
    bool callReopen(int timeoutMs);
    // Whether the application's event loop answers within `timeoutMs`, with no side effect.
    bool callPing(int timeoutMs);

    QProcessEnvironment environment() const;

private:
    void markOnboardingDone();
    bool callWithoutArguments(const QString& method, int timeoutMs);

    const PrivateBus& m_bus;
    QString m_program;
    QTemporaryDir m_dir;
    bool m_firstRun = false;
    QProcess m_process;
    QString m_log;
};

// Another desktop client (xclip or a test tool), stopped at destruction.
class ClipOwner {
public:
    ~ClipOwner();
    // xclip -selection clipboard -t TARGET, serving `data` in the foreground; with `loops`,
    // it quits after serving that many requests for the content (TARGETS does not count).
    static std::unique_ptr<ClipOwner> xclip(const QByteArray& data, const QString& target = QStringLiteral("UTF8_STRING"),
                                            int loops = 0);
    // The same xclip, started but holding back: it takes the clipboard only when release()
    // ends its input, so that a test can copy at a chosen moment without waiting for a
    // program to start.
    static std::unique_ptr<ClipOwner> xclipOnRelease(const QByteArray& data,
                                                     const QString& target = QStringLiteral("UTF8_STRING"),
                                                     int loops = 0);
    // Lets a held-back xclip take the clipboard and waits until it serves `data`.
    void release();
    // A test tool (tests/tools) with its arguments; waits for its "ready" line.
    static std::unique_ptr<ClipOwner> tool(const QStringList& arguments,
                                           const QString& program = QStringLiteral("vantor-clip-owner"));

    qint64 pid() const { return m_process.processId(); }
    QString windowId() const { return m_windowId; }
    QString output();
    // Writes a line to the program's standard input.
    void sendLine(const QByteArray& line);
    // Waits for the program to end by itself; false when it still runs.
    bool waitForExit(int timeoutMs);
    void kill();

private:
    QProcess m_process;
    QString m_windowId;
    QString m_output;
    QByteArray m_data;
    QString m_target;
    int m_loops = 0;
};

// Runs a command to the end and returns its standard output.
QByteArray runCommand(const QString& program, const QStringList& arguments, const QByteArray& input = {});


// The first clip of a listing whose text is `text`, or an empty object.
QJsonObject findClip(const QJsonArray& history, const QString& text);

// 100 copies (or VANTOR_LOAD_COPIES) by `client` at 20 a second into the running `app`, with
// the panel opening and closing and the history listed meanwhile: every copy is stored once,
// in the order it was made. Missed copies count only where the machine kept the pace.
void expectSteadyStreamKept(VantorProcess& app, CopyLoad::Client client, const char* session);

} // namespace vantor::test
