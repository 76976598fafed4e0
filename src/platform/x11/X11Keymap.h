#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <optional>

namespace vantor::platform::x11 {

// The XKB keymap of the core keyboard and its active layout, as the server has them at
// construction. Taken afresh where a key has to be found, so a layout switch is followed.
class X11Keymap {
public:
    explicit X11Keymap(xcb_connection_t* connection);
    ~X11Keymap();
    X11Keymap(const X11Keymap&) = delete;
    X11Keymap& operator=(const X11Keymap&) = delete;

    bool isValid() const { return m_keymap != nullptr; }

    // The key that types `keysym` without modifiers in the active layout; else in another
    // layout (applications match shortcuts there when the active one lacks the letter).
    std::optional<xcb_keycode_t> keycodeFor(xkb_keysym_t keysym) const;

private:
    std::optional<xcb_keycode_t> keycodeInLayout(xkb_keysym_t keysym, xkb_layout_index_t layout) const;

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_layout_index_t m_activeLayout = 0;
};

} // namespace vantor::platform::x11
