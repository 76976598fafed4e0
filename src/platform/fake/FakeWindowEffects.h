#pragma once

#include "platform/WindowEffects.h"

#include <QList>

namespace vantor::platform {

// Window effects for tests: a compositor that is there or not as the test says, a record of
// every input shape that was asked for, and a keyboard grab that succeeds unless refused.
class FakeWindowEffects final : public WindowEffects {
public:
    struct InputShape {
        const QWindow* window = nullptr;
        QRegion region;
    };

    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;
    bool grabKeyboard(QWindow& window) override;
    void releaseKeyboard(QWindow& window) override;

    void setCompositorActive(bool active) { m_compositor = active; }
    const QList<InputShape>& inputShapes() const { return m_inputShapes; }
    void clearInputShapes() { m_inputShapes.clear(); }
    // The window that holds the keyboard grab, if any.
    const QWindow* keyboardGrabber() const { return m_keyboardGrabber; }
    void setKeyboardGrabRefused(bool refused) { m_grabRefused = refused; }

private:
    bool m_compositor = true;
    QList<InputShape> m_inputShapes;
    const QWindow* m_keyboardGrabber = nullptr;
    bool m_grabRefused = false;
};

} // namespace vantor::platform
