/*
 * Setters for the toast view's values that store and notify only on a real change, so writing the
 * same message, label, motion or visibility twice emits nothing.
 */
#include "panels/ToastState.h"

namespace vantor {

void ToastState::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void ToastState::setActionLabel(const QString& label)
{
    if (label == m_actionLabel)
        return;
    m_actionLabel = label;
    Q_EMIT actionLabelChanged();
}

void ToastState::triggerAction()
{
    // A click on a toast with no action label is dropped here, so actionTriggered never fires for
    // a plain notice.
    if (!m_actionLabel.isEmpty())
        Q_EMIT actionTriggered();
}

void ToastState::setVisible(bool visible, bool reducedMotion)
{
    if (reducedMotion != m_reducedMotion) {
        m_reducedMotion = reducedMotion;
        Q_EMIT reducedMotionChanged();
    }
    if (visible != m_isVisible) {
        m_isVisible = visible;
        Q_EMIT isVisibleChanged();
    }
}

} // namespace vantor
