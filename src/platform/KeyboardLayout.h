#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vantor::platform {

// The user's current keyboard layout, for naming keys.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The text the key at canonical position `keyCode` types in the current layout with no
    // modifier held (a dead key gives its spacing accent); std::nullopt when the layout puts
    // nothing printable there or the position is unknown.
    virtual std::optional<QString> characterFor(qint64 keyCode) const = 0;
};

} // namespace vantor::platform
