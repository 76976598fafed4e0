#pragma once

#include <QLoggingCategory>
#include <QString>

namespace vantor {

// Our own diagnostics, one category per subsystem; warnings and above are shown by default.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcPanels)
Q_DECLARE_LOGGING_CATEGORY(lcShelf)
Q_DECLARE_LOGGING_CATEGORY(lcKeyboard)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcX11)
Q_DECLARE_LOGGING_CATEGORY(lcWayland)

// Writes one of the program's fixed diagnostic lines ("Vantor: …") to the system log and to
// standard error. Thread-safe. Our own debugging output uses logging categories instead.
void logLine(const QString& line);

// Lets tests see the lines that were written; pass nullptr to stop.
using LogSink = void (*)(const QString& line);
void setLogSinkForTesting(LogSink sink);

} // namespace vantor
