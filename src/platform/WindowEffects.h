#pragma once

#include <QRegion>

class QWindow;

namespace vantor::platform {

// What the window system does for the see-through parts of panel windows: blending them
// with the windows below, and letting clicks there fall through to those windows.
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
};

} // namespace vantor::platform
