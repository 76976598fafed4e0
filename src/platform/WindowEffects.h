#pragma once

#include <QRegion>

class QWindow;

namespace vantor::platform {

// What the window system does for panel windows: blending their see-through parts with the
// windows below (blurred where the compositor can), letting clicks there fall through to
// those windows, and giving an open panel the keyboard while another application keeps the
// focus.
class WindowEffects {
public:
    virtual ~WindowEffects() = default;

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

    // Sends every key to `window` until released, while the active window stays where it is.
    // False when it cannot be taken now (the window is not viewable yet, or another client
    // holds the keyboard).
    virtual bool grabKeyboard(QWindow& window) = 0;
    virtual void releaseKeyboard(QWindow& window) = 0;
};

} // namespace vantor::platform
