#pragma once

#include "settings/SettingValue.h"

#include <QJsonValue>

#include <optional>

namespace vantor {

// How one SettingValue looks in "settings.json": an object with a single member whose name
// tells the kind, e.g. {"int64": "-40"}. 64-bit integers are decimal strings, since JSON
// numbers lose precision beyond 2^53; non-finite doubles are the strings "nan", "inf", "-inf".
QJsonValue encodeSetting(const SettingValue& value);

// std::nullopt for an unknown tag or a value that does not fit its tag.
std::optional<SettingValue> decodeSetting(const QJsonValue& json);

// Exact equality of kind and value, except that a NaN equals a NaN: a stored NaN does not
// change by being read again.
bool sameSetting(const SettingValue& a, const SettingValue& b);

} // namespace vantor
