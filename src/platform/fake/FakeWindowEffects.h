#pragma once

#include "platform/WindowEffects.h"

#include <QList>

namespace vantor::platform {

// Window effects for tests: a compositor that is there or not as the test says, and a
// record of every input shape that was asked for.
class FakeWindowEffects final : public WindowEffects {
public:
    struct InputShape {
        const QWindow* window = nullptr;
        QRegion region;
    };

    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;

    void setCompositorActive(bool active) { m_compositor = active; }
    const QList<InputShape>& inputShapes() const { return m_inputShapes; }
    void clearInputShapes() { m_inputShapes.clear(); }

private:
    bool m_compositor = true;
    QList<InputShape> m_inputShapes;
};

} // namespace vantor::platform
