#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace vantor {

// One stored setting. The kinds stay apart on disk and in memory, so a reader can tell a
// Boolean from the number 1 or the string "1".
using SettingValue = std::variant<bool, qint64, quint64, double, QString, QStringList>;

} // namespace vantor
