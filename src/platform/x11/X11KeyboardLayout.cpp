#include "X11KeyboardLayout.h"

#include "X11KeyCodes.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <array>
#include <memory>

namespace vantor::platform::x11 {

namespace {

struct KeymapUnref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateUnref {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// A dead key types nothing by itself; shown is the accent it puts on the next letter.
std::optional<QString> deadKeyAccent(xkb_keysym_t keysym)
{
    switch (keysym) {
    case XKB_KEY_dead_grave:
        return QStringLiteral("`");
    case XKB_KEY_dead_acute:
        return QStringLiteral("´");
    case XKB_KEY_dead_circumflex:
        return QStringLiteral("^");
    case XKB_KEY_dead_tilde:
        return QStringLiteral("~");
    case XKB_KEY_dead_diaeresis:
        return QStringLiteral("¨");
    case XKB_KEY_dead_cedilla:
        return QStringLiteral("¸");
    case XKB_KEY_dead_abovering:
        return QStringLiteral("°");
    default:
        return std::nullopt;
    }
}

std::optional<QString> textOf(xkb_keysym_t keysym)
{
    if (auto accent = deadKeyAccent(keysym))
        return accent;
    std::array<char, 16> buffer{};
    if (xkb_keysym_to_utf8(keysym, buffer.data(), buffer.size()) <= 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(buffer.data());
    for (QChar c : text) {
        if (!c.isPrint() || c.isSpace())
            return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

X11KeyboardLayout::X11KeyboardLayout()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    m_device = xkb_x11_get_core_keyboard_device_id(m_connection);
    if (m_device < 0)
        return;
    m_context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
}

X11KeyboardLayout::~X11KeyboardLayout()
{
    xkb_context_unref(m_context);
    xcb_disconnect(m_connection);
}

std::optional<QString> X11KeyboardLayout::characterFor(qint64 keyCode) const
{
    if (!m_context || keyCode < 0 || keyCode > 0xFFFF)
        return std::nullopt;
    const std::optional<xcb_keycode_t> xKeyCode = xFromCanonical(int(keyCode));
    if (!xKeyCode)
        return std::nullopt;
    const std::unique_ptr<xkb_keymap, KeymapUnref> keymap(
        xkb_x11_keymap_new_from_device(m_context, m_connection, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    const std::unique_ptr<xkb_state, StateUnref> state(
        xkb_x11_state_new_from_device(keymap.get(), m_connection, m_device));
    const xkb_layout_index_t layout = state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    const xkb_keysym_t* keysyms = nullptr;
    // Level 0: what the key types without Shift or AltGr.
    const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), *xKeyCode, layout, 0, &keysyms);
    if (count < 1)
        return std::nullopt;
    return textOf(keysyms[0]);
}

} // namespace vantor::platform::x11
