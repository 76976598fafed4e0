#include "panels/PanelViewState.h"

namespace vantor {

PanelViewState::PanelViewState(QObject* session, QObject* parent) : QObject(parent), m_session(session) {}

void PanelViewState::setReducedMotion(bool reduced)
{
    if (change(m_reducedMotion, reduced))
        Q_EMIT reducedMotionChanged();
}

void PanelViewState::setTranslucent(bool translucent)
{
    if (change(m_translucent, translucent))
        Q_EMIT translucentChanged();
}

void PanelViewState::setContentSource(const QUrl& source)
{
    if (change(m_contentSource, source))
        Q_EMIT contentSourceChanged();
}

void PanelViewState::setContentModel(QObject* model)
{
    if (m_contentModel == model)
        return;
    m_contentModel = model;
    Q_EMIT contentModelChanged();
}

void PanelViewState::setContentFailed(bool failed)
{
    if (change(m_contentFailed, failed))
        Q_EMIT contentFailedChanged();
}

} // namespace vantor
