#pragma once

#include "platform/WindowEffects.h"

#include <QHash>
#include <QList>

#include <optional>

namespace vantor::platform {

// Window effects for tests: a compositor that is there or not as the test says, a record of
// every input shape and blur that was asked for, and a keyboard grab that succeeds unless refused.
class FakeWindowEffects final : public WindowEffects {
public:
    struct InputShape {
        const QWindow* window = nullptr;
        QRegion region;
    };

    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;
    bool blurBehindAvailable(const QWindow& window) const override;
    void setBlurBehind(QWindow& window, const QRegion& region) override;
    bool grabKeyboard(QWindow& window) override;
    void releaseKeyboard(QWindow& window) override;

    void setCompositorActive(bool active) { m_compositor = active; }
    const QList<InputShape>& inputShapes() const { return m_inputShapes; }
    void clearInputShapes() { m_inputShapes.clear(); }
    // Blur is offered only where a compositor runs, as on a real desktop.
    void setBlurOffered(bool offered) { m_blurOffered = offered; }
    // The latest blurred region asked for per window; absent when none was asked.
    std::optional<QRegion> blurBehind(const QWindow& window) const;
    // The window that holds the keyboard grab, if any.
    const QWindow* keyboardGrabber() const { return m_keyboardGrabber; }
    void setKeyboardGrabRefused(bool refused) { m_grabRefused = refused; }

private:
    bool m_compositor = true;
    QList<InputShape> m_inputShapes;
    bool m_blurOffered = false;
    QHash<const QWindow*, QRegion> m_blurred;
    const QWindow* m_keyboardGrabber = nullptr;
    bool m_grabRefused = false;
};

} // namespace vantor::platform
