#include "X11SyntheticKeys.h"
#include "platform/x11/XcbReply.h"

#include "X11KeyCodes.h"
#include "common/Log.h"
#include "X11Keymap.h"
#include "X11ModifierMap.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vantor::platform::x11 {

namespace {

template <typename T>
using Reply = XcbReply<T>;

constexpr int canonicalV = 0x09;
constexpr int canonicalControl = 0x3B;
constexpr int canonicalShift = 0x38;

using KeyList = std::vector<xcb_keycode_t>;

// Keys that hold a modifier down right now (lock keys aside: pressing them again would
// toggle their lock).
KeyList heldModifierKeys(xcb_connection_t* connection, const X11ModifierMap& modifiers)
{
    Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    KeyList held;
    if (!keymap)
        return held;
    for (int keycode = 8; keycode < 256; ++keycode) {
        const bool down = keymap->keys[keycode / 8] & (1 << (keycode % 8));
        const auto key = xcb_keycode_t(keycode);
        if (down && modifiers.maskOf(key) && !modifiers.isLockKey(key))
            held.push_back(key);
    }
    return held;
}

void fake(xcb_connection_t* connection, uint8_t type, xcb_keycode_t keycode)
{
    xcb_test_fake_input(connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void sync(xcb_connection_t* connection)
{
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_keycode_t keyFor(const X11Keymap& keymap, xkb_keysym_t keysym, int canonicalFallback)
{
    if (const auto keycode = keymap.keycodeFor(keysym))
        return *keycode;
    return xFromCanonical(canonicalFallback).value_or(0);
}

// Lifts `held` and reports which of them are up now. XTEST can lift only what XTEST (or a
// remote-desktop server, which types through it) pressed; a key held on the keyboard
// itself stays down, and is then not pressed again afterwards either.
KeyList liftModifiers(xcb_connection_t* connection, const X11ModifierMap& modifiers, const KeyList& held)
{
    if (held.empty())
        return {};
    for (const xcb_keycode_t key : held)
        fake(connection, XCB_KEY_RELEASE, key);
    sync(connection);
    const KeyList stillHeld = heldModifierKeys(connection, modifiers);
    KeyList lifted;
    for (const xcb_keycode_t key : held) {
        if (std::find(stillHeld.begin(), stillHeld.end(), key) == stillHeld.end())
            lifted.push_back(key);
        else
            qCInfo(lcX11) << "modifier key" << key << "is held on the keyboard and stays down for the paste";
    }
    return lifted;
}

} // namespace

bool sendPasteKeystroke(xcb_connection_t* connection, bool withShift)
{
    if (!connection || xcb_connection_has_error(connection))
        return false;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        qCWarning(lcX11) << "the X server has no XTEST extension: cannot paste by keystroke";
        return false;
    }
    const X11Keymap keymap(connection);
    const X11ModifierMap modifiers = X11ModifierMap::read(connection);
    const xcb_keycode_t v = keyFor(keymap, XKB_KEY_v, canonicalV);
    const xcb_keycode_t control = keyFor(keymap, XKB_KEY_Control_L, canonicalControl);
    const xcb_keycode_t shift = keyFor(keymap, XKB_KEY_Shift_L, canonicalShift);

    const KeyList lifted = liftModifiers(connection, modifiers, heldModifierKeys(connection, modifiers));
    fake(connection, XCB_KEY_PRESS, control);
    if (withShift)
        fake(connection, XCB_KEY_PRESS, shift);
    fake(connection, XCB_KEY_PRESS, v);
    fake(connection, XCB_KEY_RELEASE, v);
    if (withShift)
        fake(connection, XCB_KEY_RELEASE, shift);
    fake(connection, XCB_KEY_RELEASE, control);
    for (const xcb_keycode_t key : lifted)
        fake(connection, XCB_KEY_PRESS, key);
    sync(connection);
    return !xcb_connection_has_error(connection);
}

X11PasteKeystroke::X11PasteKeystroke(QByteArray displayName) : m_displayName(std::move(displayName))
{
}

X11PasteKeystroke::~X11PasteKeystroke()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11PasteKeystroke::send(bool withShift)
{
    if (m_connection && xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    if (!m_connection)
        m_connection = xcb_connect(m_displayName.isEmpty() ? nullptr : m_displayName.constData(), nullptr);
    return sendPasteKeystroke(m_connection, withShift);
}

} // namespace vantor::platform::x11
