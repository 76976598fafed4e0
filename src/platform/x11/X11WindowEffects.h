#pragma once

#include "platform/WindowEffects.h"

#include <xcb/xcb.h>

namespace vantor::platform {

// Window effects on X11, sent over Qt's own X connection so that they are ordered with
// Qt's requests for the same window (map, configure). Does nothing when the program does
// not run on the xcb platform.
class X11WindowEffects final : public WindowEffects {
public:
    X11WindowEffects();

    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;
    bool grabKeyboard(QWindow& window) override;
    void releaseKeyboard(QWindow& window) override;

private:
    int screenNumberOf(xcb_window_t window) const;

    xcb_connection_t* m_connection = nullptr;
    bool m_hasShape = false;
};

} // namespace vantor::platform
