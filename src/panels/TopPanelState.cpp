#include "panels/TopPanelState.h"

namespace vantor {

TopPanelState::TopPanelState(QObject* session, QObject* parent) : PanelViewState(session, parent) {}

void TopPanelState::setOpen(bool open, bool reducedMotion)
{
    setReducedMotion(reducedMotion);
    if (change(m_open, open))
        Q_EMIT isOpenChanged();
}

void TopPanelState::setPeeking(bool peeking, bool reducedMotion)
{
    setReducedMotion(reducedMotion);
    if (change(m_peeking, peeking))
        Q_EMIT isPeekingChanged();
}

void TopPanelState::setGap(QSizeF gap)
{
    if (change(m_gap, gap))
        Q_EMIT gapChanged();
}

void TopPanelState::setActive(bool active)
{
    if (change(m_active, active))
        Q_EMIT activeChanged();
}

void TopPanelState::setDragging(bool dragging)
{
    if (change(m_dragging, dragging))
        Q_EMIT draggingChanged();
}

void TopPanelState::setOpenSize(QSizeF size)
{
    if (change(m_openSize, size))
        Q_EMIT openSizeChanged();
}

void TopPanelState::setDropRect(const QRectF& rect)
{
    if (change(m_dropRect, rect))
        Q_EMIT dropRectChanged();
}

void TopPanelState::setContentDeferred(bool deferred)
{
    if (change(m_contentDeferred, deferred))
        Q_EMIT contentDeferredChanged();
}

void TopPanelState::setHostedContent(const QUrl& source, const QVariantMap& properties, QSizeF size)
{
    if (change(m_hostedProperties, properties))
        Q_EMIT hostedPropertiesChanged();
    if (change(m_hostedSize, size))
        Q_EMIT hostedSizeChanged();
    if (change(m_hostedSource, source))
        Q_EMIT hostedSourceChanged();
}

void TopPanelState::setDropTargeted(bool targeted)
{
    if (change(m_dropTargeted, targeted))
        Q_EMIT dropTargetedChanged();
}

void TopPanelState::setHostedItem(QObject* item)
{
    if (m_hostedItem == item)
        return;
    m_hostedItem = item;
    Q_EMIT hostedItemChanged();
}

void TopPanelState::dropFiles(const QString& uriList, const QString& gnomeCopiedFiles)
{
    Q_EMIT filesDropped(uriList, gnomeCopiedFiles);
}

} // namespace vantor
