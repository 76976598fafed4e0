#pragma once

#include "X11KeyCodes.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

namespace vantor::platform::x11 {

// Which keys set which core modifier bits, as the server's modifier mapping has it now,
// and where Alt, Super and Num Lock sit. Read with core requests only, so a connection
// that never enabled XKB can use it and keep receiving core MappingNotify events.
class X11ModifierMap {
public:
    X11ModifierMap() = default;
    static X11ModifierMap read(xcb_connection_t* connection);

    bool isValid() const { return m_valid; }
    // The modifier bits `keycode` sets when held; 0 for ordinary keys.
    uint16_t maskOf(xcb_keycode_t keycode) const { return m_maskOf[keycode]; }
    const ModifierMasks& masks() const { return m_masks; }
    // Caps Lock and Num Lock toggle a state; pressing them again changes it.
    bool isLockKey(xcb_keycode_t keycode) const;

private:
    bool m_valid = false;
    std::array<uint16_t, 256> m_maskOf {};
    ModifierMasks m_masks;
};

} // namespace vantor::platform::x11
