#include "panels/FloatPanelState.h"

namespace vantor {

FloatPanelState::FloatPanelState(QSizeF size, QObject* parent) : QObject(parent), m_size(size) {}

void FloatPanelState::setOpen(bool open, bool reducedMotion)
{
    if (m_reducedMotion != reducedMotion) {
        m_reducedMotion = reducedMotion;
        Q_EMIT reducedMotionChanged();
    }
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    Q_EMIT isOpenChanged();
}

void FloatPanelState::setAnchor(QPointF anchor)
{
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    Q_EMIT anchorChanged();
}

void FloatPanelState::setSize(QSizeF size)
{
    if (m_size == size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

} // namespace vantor
