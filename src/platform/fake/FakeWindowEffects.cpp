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

bool FakeWindowEffects::blurBehindAvailable(const QWindow&) const
{
    return m_compositor && m_blurOffered;
}

void FakeWindowEffects::setBlurBehind(QWindow& window, const QRegion& region)
{
    if (region.isEmpty())
        m_blurred.remove(&window);
    else
        m_blurred.insert(&window, region);
}

std::optional<QRegion> FakeWindowEffects::blurBehind(const QWindow& window) const
{
    const auto found = m_blurred.constFind(&window);
    return found != m_blurred.cend() ? std::optional<QRegion>(*found) : std::nullopt;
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
