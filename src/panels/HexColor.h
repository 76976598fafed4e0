#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vantor {

// The colour a colour clip's text names: "#RGB", "#RRGGBB" or "#RRGGBBAA" (the "#" is
// optional, surrounding white space is ignored). Anything else names no colour.
std::optional<QColor> colorFromHex(const QString& text);

} // namespace vantor
