#pragma once

#include "platform/KeyboardLayout.h"

#include <cstdint>

struct xcb_connection_t;
struct xkb_context;

namespace vantor::platform::x11 {

// The X server's current keyboard layout (XKB, through xkbcommon-x11) on a connection of its
// own. The keymap is read afresh for every question, so a layout switch (setxkbmap, the
// desktop's layout indicator) shows at once. Main thread only.
class X11KeyboardLayout final : public KeyboardLayout {
public:
    // Connects to $DISPLAY; without a display or XKB every key is untranslated.
    X11KeyboardLayout();
    ~X11KeyboardLayout() override;
    X11KeyboardLayout(const X11KeyboardLayout&) = delete;
    X11KeyboardLayout& operator=(const X11KeyboardLayout&) = delete;

    std::optional<QString> characterFor(qint64 keyCode) const override;

private:
    xcb_connection_t* m_connection = nullptr;
    xkb_context* m_context = nullptr;
    int32_t m_device = -1;
};

} // namespace vantor::platform::x11
