#pragma once

#include "panels/PanelViewState.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace vantor {

// What the top-edge panel's view shows: closed or open, peeking, the gap it stands in for,
// whether it reacts at all, whether a drag is going on, and other content it may host in
// place of the clips. Followed by the view, written by TopPanelController; what happens to
// the drop strip and the hosted content the view writes back. Main thread only.
// The base is named in full: the QML type registry looks it up by that name.
class TopPanelState : public vantor::PanelViewState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the top-edge panel")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(bool isPeeking READ isPeeking NOTIFY isPeekingChanged)
    // The closed panel's size: the top bar's height, the stand-in width of a camera housing.
    Q_PROPERTY(QSizeF gap READ gap NOTIFY gapChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    // A drag-and-drop goes on somewhere: the drop strip is out.
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)
    Q_PROPERTY(QSizeF openSize READ openSize NOTIFY openSizeChanged)
    // Where a dragged file is noticed, in window coordinates.
    Q_PROPERTY(QRectF dropRect READ dropRect NOTIFY dropRectChanged)
    // The clip content is not loaded yet: a window made to host other content loads it later.
    Q_PROPERTY(bool contentDeferred READ contentDeferred NOTIFY contentDeferredChanged)
    // Other content shown in the expanded shape instead of the clips (none: an empty URL): a
    // QML file, its initial properties, and the shape's size meanwhile.
    Q_PROPERTY(QUrl hostedSource READ hostedSource NOTIFY hostedSourceChanged)
    Q_PROPERTY(QVariantMap hostedProperties READ hostedProperties NOTIFY hostedPropertiesChanged)
    Q_PROPERTY(QSizeF hostedSize READ hostedSize NOTIFY hostedSizeChanged)
    // Set by the view: a file drag is over the drop strip; the hosted content once made.
    Q_PROPERTY(bool dropTargeted READ isDropTargeted WRITE setDropTargeted NOTIFY dropTargetedChanged)
    Q_PROPERTY(QObject* hostedItem READ hostedItem WRITE setHostedItem NOTIFY hostedItemChanged)
public:
    explicit TopPanelState(QObject* session, QObject* parent = nullptr);

    bool isOpen() const { return m_open; }
    bool isPeeking() const { return m_peeking; }
    QSizeF gap() const { return m_gap; }
    bool isActive() const { return m_active; }
    bool isDragging() const { return m_dragging; }
    QSizeF openSize() const { return m_openSize; }
    QRectF dropRect() const { return m_dropRect; }
    bool contentDeferred() const { return m_contentDeferred; }
    QUrl hostedSource() const { return m_hostedSource; }
    QVariantMap hostedProperties() const { return m_hostedProperties; }
    QSizeF hostedSize() const { return m_hostedSize; }
    bool isDropTargeted() const { return m_dropTargeted; }
    QObject* hostedItem() const { return m_hostedItem.data(); }

    // The motion is settled before the change, so the view animates with it.
    void setOpen(bool open, bool reducedMotion);
    void setPeeking(bool peeking, bool reducedMotion);
    void setGap(QSizeF gap);
    void setActive(bool active);
    void setDragging(bool dragging);
    void setOpenSize(QSizeF size);
    void setDropRect(const QRectF& rect);
    void setContentDeferred(bool deferred);
    // The properties and the size are in place before the source changes: the view loads
    // the content with them.
    void setHostedContent(const QUrl& source, const QVariantMap& properties, QSizeF size);
    void setDropTargeted(bool targeted);
    void setHostedItem(QObject* item);

    // For the view: files were dropped onto the strip or the open panel. Their offers as
    // text: a text/uri-list and an x-special/gnome-copied-files list, either may be empty.
    Q_INVOKABLE void dropFiles(const QString& uriList, const QString& gnomeCopiedFiles);

Q_SIGNALS:
    void isOpenChanged();
    void isPeekingChanged();
    void gapChanged();
    void activeChanged();
    void draggingChanged();
    void openSizeChanged();
    void dropRectChanged();
    void contentDeferredChanged();
    void hostedSourceChanged();
    void hostedPropertiesChanged();
    void hostedSizeChanged();
    void dropTargetedChanged();
    void hostedItemChanged();
    void filesDropped(const QString& uriList, const QString& gnomeCopiedFiles);

private:
    bool m_open = false;
    bool m_peeking = false;
    QSizeF m_gap{200, 24};
    bool m_active = true;
    bool m_dragging = false;
    QSizeF m_openSize{440, 396};
    QRectF m_dropRect;
    bool m_contentDeferred = false;
    QUrl m_hostedSource;
    QVariantMap m_hostedProperties;
    QSizeF m_hostedSize{400, 440};
    bool m_dropTargeted = false;
    QPointer<QObject> m_hostedItem;
};

} // namespace vantor
