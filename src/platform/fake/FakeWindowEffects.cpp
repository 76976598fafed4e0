#include "platform/fake/FakeWindowEffects.h"

namespace vantor::platform {

bool FakeWindowEffects::compositorActive(const QWindow&) const
{
    return m_compositor;
}

void FakeWindowEffects::setInputShape(QWindow& window, const QRegion& region)
{
    m_inputShapes.append({&window, region});
}

bool FakeWindowEffects::grabKeyboard(QWindow& window)
{
    if (m_grabRefused)
        return false;
    m_keyboardGrabber = &window;
    return true;
}

void FakeWindowEffects::releaseKeyboard(QWindow& window)
{
    if (m_keyboardGrabber == &window)
        m_keyboardGrabber = nullptr;
}

} // namespace vantor::platform
