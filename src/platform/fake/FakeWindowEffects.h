#pragma once

#include "platform/WindowEffects.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace vantor::platform {

// Window effects for tests: a compositor that is there or not as the test says, a record of
// every surface, input shape and blur that was asked for, and a keyboard grab that succeeds
// unless refused. Surfaces are made as on a desktop where the keyboard comes by grab: none
// takes the focus.
class FakeWindowEffects final : public WindowEffects {
public:
    struct Surface {
        QPointer<QWindow> window;
        SurfaceLevel level = SurfaceLevel::Floating;
        SurfaceRole role = SurfaceRole::Panel;
    };
    struct InputShape {
        const QWindow* window = nullptr;
        QRegion region;
    };

    void makeSurface(QWindow& window, SurfaceLevel level, SurfaceRole role) override;
    void place(QWindow& window, const QRect& geometry) override;
    bool showOutOfSight(QWindow& window, QSize size) override;
    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;
    bool blurBehindAvailable(const QWindow& window) const override;
    void setBlurBehind(QWindow& window, const QRegion& region) override;
    bool grabKeyboard(QWindow& window) override;
    void releaseKeyboard(QWindow& window) override;

    // Every surface made, oldest first; a window that is gone shows as null.
    const QList<Surface>& surfaces() const { return m_surfaces; }
    // How `window` was made, if it was.
    std::optional<Surface> surface(const QWindow& window) const;
    // The windows shown out of sight, oldest first.
    const QList<const QWindow*>& warmedUp() const { return m_warmedUp; }

    void setCompositorActive(bool active) { m_compositor = active; }
    const QList<InputShape>& inputShapes() const { return m_inputShapes; }
    // The latest input shape asked for `window`; absent when none was.
    std::optional<QRegion> inputShape(const QWindow& window) const;
    void clearInputShapes() { m_inputShapes.clear(); }
    // Blur is offered only where a compositor runs, as on a real desktop.
    void setBlurOffered(bool offered) { m_blurOffered = offered; }
    // The latest blurred region asked for per window; absent when none was asked.
    std::optional<QRegion> blurBehind(const QWindow& window) const;
    // The window that holds the keyboard grab, if any.
    QWindow* keyboardGrabber() const { return m_keyboardGrabber; }
    void setKeyboardGrabRefused(bool refused) { m_grabRefused = refused; }

private:
    QList<Surface> m_surfaces;
    QList<const QWindow*> m_warmedUp;
    bool m_compositor = true;
    QList<InputShape> m_inputShapes;
    bool m_blurOffered = false;
    QHash<const QWindow*, QRegion> m_blurred;
    QPointer<QWindow> m_keyboardGrabber;
    bool m_grabRefused = false;
};

} // namespace vantor::platform
