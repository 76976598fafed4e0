#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace vantor::platform::x11 {

// Canonical modifier flags, as stored in the settings and used by the key handling.
inline constexpr uint64_t shiftFlag = 0x20000;
inline constexpr uint64_t controlFlag = 0x40000;
inline constexpr uint64_t altFlag = 0x80000;
inline constexpr uint64_t superFlag = 0x100000;
inline constexpr uint64_t modifierFlagsMask = 0x1E0000;

// Which core modifier bits Alt and Super sit on. Mod1 and Mod4 on every common layout;
// X11Keymap reads the real ones from the server's modifier mapping.
struct ModifierMasks {
    uint16_t alt = XCB_MOD_MASK_1;
    uint16_t super = XCB_MOD_MASK_4;
    uint16_t numLock = XCB_MOD_MASK_2;
};

// Canonical key code (the ANSI key position) of an X key code (evdev code + 8), by the
// key's place on the keyboard, independent of the layout. None for keys without one.
std::optional<int> canonicalFromX(xcb_keycode_t keycode);

// The X key code at the position of a canonical key code.
std::optional<xcb_keycode_t> xFromCanonical(int keyCode);

// Canonical flags of a core modifier state (KeyPress state field, QueryPointer mask).
uint64_t canonicalFlagsFromX(uint16_t state, const ModifierMasks& masks = {});

// Core modifier bits for canonical flags; flags outside modifierFlagsMask are ignored.
uint16_t xStateFromCanonical(uint64_t flags, const ModifierMasks& masks = {});

} // namespace vantor::platform::x11
