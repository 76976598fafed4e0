#pragma once

#include <QPointer>
#include <QQuickImageProvider>

class QQmlEngine;

namespace vantor {

class ClipHistory;
class ClipPresentation;

// The pictures of the panel views, under "image://vantor/…":
//   thumbnail/<image file name>/<radius>   an image clip's square thumbnail, corners rounded
//   appicon/<application id>               the icon of the application a clip came from
//   symbol/<name>/<RRGGBB or AARRGGBB>     one of the panel symbols in that colour
//   dragpreview/<clip id>/<text colour>/<plate colour>  the picture under a dragged row
// Names and ids are percent-encoded. Thumbnails are served on any thread: the views load them
// in the background, so a large image never holds up the panel. Everything else is served on
// the main thread only (the history and icon lookups are not thread-safe).
class PanelImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "vantor";

    PanelImageProvider(ClipHistory& history, ClipPresentation& presentation);

    // Adds the provider to `engine` unless it has one already.
    static void install(QQmlEngine& engine, ClipHistory& history, ClipPresentation& presentation);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QImage thumbnail(const QString& fileName, const QSize& requestedSize, qreal radius);
    QImage appIcon(const QString& appId, const QSize& requestedSize);
    QImage dragPreview(const QString& clipId, const QColor& text, const QColor& plate);

    QPointer<ClipHistory> m_history;
    ClipPresentation& m_presentation;
};

} // namespace vantor
