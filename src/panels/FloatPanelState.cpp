/*
 * Holds what the floating panel's view reads. Each setter stores its value through the base's
 * change() and emits its signal only when that returns true, so equal writes stay silent. setOpen
 * passes reducedMotion on every call, even when isOpen does not change.
 */
#include "panels/FloatPanelState.h"

namespace vantor {

FloatPanelState::FloatPanelState(QSizeF size, QObject* session, QObject* parent)
    : PanelViewState(session, parent), m_size(size)
{
}

void FloatPanelState::setOpen(bool open, bool reducedMotion)
{
    setReducedMotion(reducedMotion);
    if (change(m_isOpen, open))
        Q_EMIT isOpenChanged();
}

void FloatPanelState::setAnchor(QPointF anchor)
{
    if (change(m_anchor, anchor))
        Q_EMIT anchorChanged();
}

void FloatPanelState::setSize(QSizeF size)
{
    if (change(m_size, size))
        Q_EMIT sizeChanged();
}

void FloatPanelState::setTransparency(double transparency)
{
    if (change(m_transparency, transparency))
        Q_EMIT transparencyChanged();
}

void FloatPanelState::setBlurredBehind(bool blurred)
{
    if (change(m_blurBehind, blurred))
        Q_EMIT blurBehindChanged();
}

} // namespace vantor
