#pragma once

#include "platform/WindowEffects.h"

#include <xcb/xcb.h>

namespace vantor::platform {

// Window effects on X11, sent over Qt's own X connection so that they are ordered with
// Qt's requests for the same window (map, configure); without the xcb platform only Qt's
// window flags and geometry apply. No surface ever takes the focus: a panel gets the
// keyboard through an active keyboard grab.
class X11WindowEffects final : public WindowEffects {
public:
    X11WindowEffects();

    void makeSurface(QWindow& window, SurfaceLevel level, SurfaceRole role) override;
    void place(QWindow& window, const QRect& geometry) override;
    bool showOutOfSight(QWindow& window, QSize size) override;
    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;
    bool blurBehindAvailable(const QWindow& window) const override;
    void setBlurBehind(QWindow& window, const QRegion& region) override;
    bool grabKeyboard(QWindow& window) override;
    void releaseKeyboard(QWindow& window) override;

private:
    xcb_window_t rootOf(xcb_window_t window) const;
    int screenNumberOf(xcb_window_t window) const;
    // The atom of that name; with `onlyIfExists`, none unless some client made it already.
    xcb_atom_t atom(const char* name, bool onlyIfExists = false) const;

    xcb_connection_t* m_connection = nullptr;
    bool m_hasShape = false;
};

} // namespace vantor::platform
