#pragma once

#include "settings/SettingValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// Readable gtest output for the Qt types the settings tests compare.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDateTime& instant, std::ostream* os)
{
    *os << instant.toString(Qt::ISODateWithMs).toStdString() << " (" << instant.timeZoneAbbreviation().toStdString() << ')';
}

// Global, not in vantor: std::variant's associated namespaces are std and those of its kinds.
void PrintTo(const vantor::SettingValue& value, std::ostream* os);

namespace vantor::test {

// Exact equality that also treats two NaNs as the same double.
bool sameSetting(const SettingValue& a, const SettingValue& b);

QByteArray readBytes(const QString& path);
// Writes in place: the file keeps its identity and is empty for a moment.
void writeBytes(const QString& path, const QByteArray& bytes);
// Writes a new file beside `path` and renames it over `path`, as careful writers do.
void replaceFile(const QString& path, const QByteArray& bytes);

// Runs the event loop until `condition` holds; false if it never does (the limit is only
// there to end a failing test, not a measure of speed).
bool waitFor(const std::function<bool()>& condition);

// Names for parameterised tests: anything but letters and digits becomes '_'.
std::string testName(const char* description);

// Counts the warnings of the "vantor.settings" category while it lives.
class SettingsWarningCounter {
public:
    SettingsWarningCounter();
    ~SettingsWarningCounter();
    SettingsWarningCounter(const SettingsWarningCounter&) = delete;
    SettingsWarningCounter& operator=(const SettingsWarningCounter&) = delete;

    int count() const;
};

} // namespace vantor::test
