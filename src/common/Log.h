#pragma once

#include <QString>

namespace vantor {

// Writes one of the program's fixed diagnostic lines ("Vantor: …") to the system log and to
// standard error. Thread-safe. Our own debugging output uses logging categories instead.
void logLine(const QString& line);

// Lets tests see the lines that were written; pass nullptr to stop.
using LogSink = void (*)(const QString& line);
void setLogSinkForTesting(LogSink sink);

} // namespace vantor
