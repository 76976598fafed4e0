/*
 * Window effects that mostly record requests: surfaces and input shapes go into lists, blur is
 * kept per window, and a keyboard grab is held until its window releases it. Only makeSurface,
 * place and showOutOfSight touch the QWindow itself.
 */
#include "platform/fake/FakeWindowEffects.h"

namespace vantor::platform {

void FakeWindowEffects::makeSurface(QWindow& window, SurfaceLevel level, SurfaceRole role)
{
    m_surfaces.append({&window, level, role});
    // WindowDoesNotAcceptFocus keeps every made surface from taking focus; keyboard input comes
    // only through grabKeyboard.
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
}

void FakeWindowEffects::place(QWindow& window, const QRect& geometry)
{
    window.setGeometry(geometry);
}

bool FakeWindowEffects::showOutOfSight(QWindow& window, QSize size)
{
    m_warmedUp.append(&window);
    // Placed far off every screen so the window is shown without being seen; this always reports
    // success.
    window.setGeometry(QRect(QPoint(-30000, -30000), size));
    window.show();
    return true;
}

std::optional<FakeWindowEffects::Surface> FakeWindowEffects::surface(const QWindow& window) const
{
    for (const Surface& made : m_surfaces) {
        if (made.window == &window)
            return made;
    }
    return std::nullopt;
}

std::optional<QRegion> FakeWindowEffects::inputShape(const QWindow& window) const
{
    // Searched newest first, so the latest shape asked for the window wins.
    for (auto it = m_inputShapes.crbegin(); it != m_inputShapes.crend(); ++it) {
        if (it->window == &window)
            return it->region;
    }
    return std::nullopt;
}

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
    // An empty region removes the entry, so blurBehind then reports none rather than an empty
    // region.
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
    // A refused grab leaves any earlier grabber in place.
    if (m_grabRefused)
        return false;
    m_keyboardGrabber = &window;
    return true;
}

void FakeWindowEffects::releaseKeyboard(QWindow& window)
{
    // A release from a window that does not hold the grab is ignored.
    if (m_keyboardGrabber == &window)
        m_keyboardGrabber = nullptr;
}

} // namespace vantor::platform
