#include "X11ModifierMap.h"
#include "platform/x11/XcbReply.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>

namespace vantor::platform::x11 {

namespace {

template <typename T>
using Reply = XcbReply<T>;

constexpr int firstModIndex = 3; // Mod1; Shift, Lock and Control have fixed meanings

// Does any keysym of the key's row mean `wanted`?
bool keyHasSym(const xcb_get_keyboard_mapping_reply_t* mapping, xcb_keycode_t minKeycode, xcb_keycode_t keycode,
               std::initializer_list<uint32_t> wanted)
{
    const int perKey = mapping->keysyms_per_keycode;
    const int row = int(keycode) - int(minKeycode);
    if (row < 0 || perKey == 0 || (row + 1) * perKey > xcb_get_keyboard_mapping_keysyms_length(mapping))
        return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping) + row * perKey;
    for (int i = 0; i < perKey; ++i) {
        for (const uint32_t sym : wanted) {
            if (syms[i] == sym)
                return true;
        }
    }
    return false;
}

} // namespace

X11ModifierMap X11ModifierMap::read(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto modifierCookie = xcb_get_modifier_mapping(connection);
    const auto keyboardCookie = xcb_get_keyboard_mapping(connection, setup->min_keycode,
        uint8_t(setup->max_keycode - setup->min_keycode + 1));
    Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, modifierCookie, nullptr));
    Reply<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(connection, keyboardCookie, nullptr));
    X11ModifierMap map;
    if (!modifiers || !keyboard)
        return map;
    map.m_valid = true;
    ModifierMasks found { 0, 0, 0 };
    const int perModifier = modifiers->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    for (int mod = 0; mod < 8; ++mod) {
        const auto bit = uint16_t(1u << mod);
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = codes[mod * perModifier + i];
            if (keycode == 0)
                continue;
            map.m_maskOf[keycode] |= bit;
            if (mod < firstModIndex)
                continue;
            const xcb_keycode_t minKeycode = setup->min_keycode;
            if (!found.alt && keyHasSym(keyboard.get(), minKeycode, keycode, { XKB_KEY_Alt_L, XKB_KEY_Alt_R }))
                found.alt = bit;
            if (!found.super && keyHasSym(keyboard.get(), minKeycode, keycode, { XKB_KEY_Super_L, XKB_KEY_Super_R }))
                found.super = bit;
            if (!found.numLock && keyHasSym(keyboard.get(), minKeycode, keycode, { XKB_KEY_Num_Lock }))
                found.numLock = bit;
        }
    }
    // A layout without Alt or Super keys leaves the usual bits: nothing sets them anyway.
    if (found.alt)
        map.m_masks.alt = found.alt;
    if (found.super)
        map.m_masks.super = found.super;
    // Without a Num Lock key there is no Num Lock state to allow for.
    map.m_masks.numLock = found.numLock;
    return map;
}

bool X11ModifierMap::isLockKey(xcb_keycode_t keycode) const
{
    return (m_maskOf[keycode] & (XCB_MOD_MASK_LOCK | m_masks.numLock)) != 0;
}

} // namespace vantor::platform::x11
