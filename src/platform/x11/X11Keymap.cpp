#include "X11Keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>

namespace vantor::platform::x11 {

X11Keymap::X11Keymap(xcb_connection_t* connection)
{
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return;
    m_context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!m_context)
        return;
    m_keymap = xkb_x11_keymap_new_from_device(m_context, connection, device,
        XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!m_keymap)
        return;
    if (xkb_state* state = xkb_x11_state_new_from_device(m_keymap, connection, device)) {
        m_activeLayout = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
        xkb_state_unref(state);
    }
}

X11Keymap::~X11Keymap()
{
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

std::optional<xcb_keycode_t> X11Keymap::keycodeFor(xkb_keysym_t keysym) const
{
    if (!m_keymap)
        return std::nullopt;
    if (auto keycode = keycodeInLayout(keysym, m_activeLayout))
        return keycode;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(m_keymap);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        if (auto keycode = keycodeInLayout(keysym, layout))
            return keycode;
    }
    return std::nullopt;
}

std::optional<xcb_keycode_t> X11Keymap::keycodeInLayout(xkb_keysym_t keysym, xkb_layout_index_t layout) const
{
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(m_keymap), 255);
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(m_keymap); keycode <= last; ++keycode) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(m_keymap, keycode, layout, 0, &syms);
        for (int i = 0; i < count; ++i) {
            if (syms[i] == keysym)
                return xcb_keycode_t(keycode);
        }
    }
    return std::nullopt;
}

} // namespace vantor::platform::x11
