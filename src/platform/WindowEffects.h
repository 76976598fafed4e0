#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

class QWindow;

namespace vantor::platform {

// How high a panel surface stacks.
enum class SurfaceLevel {
    // Above ordinary windows; the window manager may still decide about it.
    Floating,
    // Above every window, focused full-screen ones included.
    AboveFullScreen,
};

// What a panel surface is for.
enum class SurfaceRole {
    // Shows something and takes nothing: never the focus, never the keyboard (a toast).
    Notice,
    // Worked with the mouse and, while given the keyboard (grabKeyboard), with the keys.
    Panel,
};

// The surfaces of the panels and toasts as the window system makes them: how they are made,
// placed, warmed up and given the keyboard while another application keeps the focus;
// blending their see-through parts with the windows below (blurred where the compositor
// can), and letting clicks there fall through to those windows.
class WindowEffects {
public:
    virtual ~WindowEffects() = default;

    // Makes `window` a panel surface before it is first shown: without frame or task-bar
    // entry, stacked at `level`, and never taking the active-window role from the
    // application in front.
    virtual void makeSurface(QWindow& window, SurfaceLevel level, SurfaceRole role) = 0;
    // Puts a surface at `geometry` (global coordinates).
    virtual void place(QWindow& window, const QRect& geometry) = 0;
    // Shows a surface of `size` where no screen shows it, so that its graphics are set up
    // before it is needed. False, and nothing shown, where the window system cannot keep a
    // shown window out of sight.
    virtual bool showOutOfSight(QWindow& window, QSize size) = 0;

    // Whether a compositing manager blends the translucent pixels of `window` with what lies
    // below. Without one they show black, so windows must then draw opaque.
    virtual bool compositorActive(const QWindow& window) const = 0;

    // Limits pointer input of `window` to `region` (window coordinates); clicks elsewhere
    // reach the window below. An empty region lets every click through. The window must
    // exist natively.
    virtual void setInputShape(QWindow& window, const QRegion& region) = 0;

    // Whether the compositor blurs what lies below the see-through parts of `window` when
    // asked (setBlurBehind). Without it a panel must cover busy windows more thickly.
    virtual bool blurBehindAvailable(const QWindow& window) const = 0;
    // Asks for what lies below `region` of `window` (window coordinates) to be blurred; an
    // empty region stops it. The window must exist natively.
    virtual void setBlurBehind(QWindow& window, const QRegion& region) = 0;

    // Sends every key to `window`, a panel surface, until released, while the active window
    // stays where it is where the window system can (X11); elsewhere the panel takes the
    // focus for it, and a window that takes the focus back ends it. False when it cannot be
    // taken now (the window is not viewable or focused yet, or another client holds the
    // keyboard).
    virtual bool grabKeyboard(QWindow& window) = 0;
    // From its return on, keys go to the application in front again.
    virtual void releaseKeyboard(QWindow& window) = 0;
};

} // namespace vantor::platform
