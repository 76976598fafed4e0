#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <cstdio>
#include <optional>

namespace vantor::cli {

// A null stream prints nothing (for callers that want no messages).
void print(std::FILE* stream, const QByteArray& text);
void print(std::FILE* stream, const QString& text);

// Prints the message with a pointer to --help; returns the usage error's exit code.
int usageError(std::FILE* err, const QString& message);

struct RunningCall {
    std::optional<QDBusMessage> reply;
    // Nobody owns Vantor's bus name (or there is no bus): the application is not running.
    bool notRunning = false;
};

// Whether a call may have the session bus start Vantor (through its D-Bus activation file,
// or the systemd unit that file names) when it is not running.
enum class AutoStart { No, Yes };

// Calls `method` of the running Vantor. An error reply is printed as one line unless the
// application is simply not running and `quietWhenNotRunning` is set. A call that starts
// Vantor waits for its start-up too.
RunningCall callRunning(const QString& method, const QVariantList& arguments, std::FILE* err,
                        int timeoutMs = 5000, bool quietWhenNotRunning = false, AutoStart autoStart = AutoStart::No);

} // namespace vantor::cli
