/*
 * Serves the panel's QML images: an image id is split on slashes into a kind, a percent-decoded
 * name and extra parts, and requestImage hands it to a symbol renderer, a rounded thumbnail, an
 * application icon or a drag-preview plate. Symbol and thumbnail requests are answered on
 * whichever thread calls. Appicon and dragpreview requests are answered only on the thread the
 * history object lives on; on any other thread they get a null image. install adds at most one
 * provider to each engine.
 */
#include "panels/PanelImageProvider.h"

#include "clipboard/ClipItem.h"
#include "clipboard/ClipHistory.h"
#include "panels/ClipPresentation.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelSymbols.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QThread>
#include <QUrl>

namespace vantor {

namespace {

// Used where QML gives no size: the sizes the rows draw at.
constexpr int defaultSymbolSize = 16;
constexpr int defaultIconSize = 34;

// The drag preview: its font size, padding and corner radius.
constexpr int dragPreviewFontPixels = 12;
constexpr qreal dragPreviewPadding = 8;
constexpr qreal dragPreviewRadius = 8;

// Falls back per axis, so QML can fix one side and leave the other to the default: a requested
// 0x20 with side 16 gives 16x20, and Qt's unset size of -1x-1 gives 16x16.
QSize orDefault(const QSize& requested, int side)
{
    return QSize(requested.width() > 0 ? requested.width() : side,
                 requested.height() > 0 ? requested.height() : side);
}

QColor colorFromHexDigits(const QString& digits)
{
    // The digits come without '#', so one is prepended. A missing or unparsable colour part gives
    // white rather than an invalid colour.
    const QColor color(QLatin1Char('#') + digits);
    return color.isValid() ? color : QColor(Qt::white);
}

} // namespace

PanelImageProvider::PanelImageProvider(ClipHistory& history, ClipPresentation& presentation)
    : QQuickImageProvider(QQuickImageProvider::Image), m_history(&history), m_presentation(presentation)
{
}

void PanelImageProvider::install(QQmlEngine& engine, ClipHistory& history, ClipPresentation& presentation)
{
    const QString id = QString::fromLatin1(providerId);
    // A second install on the same engine keeps the provider already there; the engine owns the
    // one it is given.
    if (engine.imageProvider(id) == nullptr)
        engine.addImageProvider(id, new PanelImageProvider(history, presentation));
}

QImage PanelImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image;
    // A missing part reads as an empty string through value(), so a short id still reaches its
    // branch. Only the name part is percent-decoded.
    const QStringList parts = id.split(QLatin1Char('/'));
    const QString kind = parts.value(0);
    const QString name = QUrl::fromPercentEncoding(parts.value(1).toUtf8());
    // This is also false once the history object is gone, because m_history is a QPointer; the
    // appicon and dragpreview branches then return a null image.
    const bool onModelThread = m_history && QThread::currentThread() == m_history->thread();
    if (kind == QLatin1String("symbol")) {
        image = panelSymbols::render(name, orDefault(requestedSize, defaultSymbolSize),
                                     colorFromHexDigits(parts.value(2)));
    } else if (kind == QLatin1String("thumbnail")) {
        // An unparsable radius reads as 0, which leaves the corners square.
        image = thumbnail(name, requestedSize, parts.value(2).toDouble());
    } else if (onModelThread && kind == QLatin1String("appicon")) {
        image = appIcon(name, requestedSize);
    } else if (onModelThread && kind == QLatin1String("dragpreview")) {
        image = dragPreview(name, colorFromHexDigits(parts.value(2)), colorFromHexDigits(parts.value(3)));
    }
    // The size out-parameter may be null; when set, it reports the real size, which is 0x0 for a
    // null image.
    if (size != nullptr)
        *size = image.size();
    return image;
}

QImage PanelImageProvider::thumbnail(const QString& fileName, const QSize& requestedSize, qreal radius)
{
    // A temporary image item carrying only the file name is built, so that the presentation's
    // item-based lookup can be asked by file name alone.
    ClipItem item;
    item.category = ClipCategory::Image;
    item.imageFileName = fileName;
    const std::optional<QImage> thumb = m_presentation.thumbnail(item);
    if (!thumb)
        return {};
    // An empty requested size keeps the stored thumbnail as it is. Otherwise the thumbnail is
    // stretched to exactly that size, ignoring its aspect ratio.
    const QImage square = requestedSize.isEmpty()
        ? *thumb
        : thumb->scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (radius <= 0)
        return square;
    // Filling a rounded path with the image as a brush cuts off the corners, and the transparent
    // fill leaves them see-through. For example, radius 6 on a 40x40 thumbnail gives each corner a
    // 6-pixel arc.
    QImage rounded(square.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rounded.rect()), radius, radius);
    painter.fillPath(shape, QBrush(square));
    return rounded;
}

QImage PanelImageProvider::appIcon(const QString& appId, const QSize& requestedSize)
{
    ClipItem item;
    item.sourceAppBundleID = appId;
    const std::optional<QIcon> icon = m_presentation.appIcon(item);
    if (!icon)
        return {};
    const QSize side = orDefault(requestedSize, defaultIconSize);
    // Themes offer fixed sizes: the nearest one is scaled to exactly the size asked for.
    const QImage picture = icon->pixmap(side).toImage();
    // With KeepAspectRatio a non-square pixmap can end up smaller than side on one axis.
    return picture.size() == side ? picture
                                  : picture.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage PanelImageProvider::dragPreview(const QString& clipId, const QColor& text, const QColor& plate)
{
    const std::optional<qint64> id = PanelContentModel::parseClipId(clipId);
    // An unparsable id, or a clip no longer in the history, leaves the label empty. The plate is
    // still drawn, 16 pixels wide and the font height plus 16 tall.
    const std::optional<ClipItem> item = id ? m_history->find(*id) : std::nullopt;
    const QString label = item ? PanelContentModel::dragPreviewText(*item) : QString();
    QFont font;
    font.setPixelSize(dragPreviewFontPixels);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(label), metrics.height());
    // The plate is the text's advance and line height plus 8 pixels on every side, rounded by
    // toSize(). For example, an advance of 100.4 and a height of 15 give 116x31.
    const QSize imageSize = (textSize + QSizeF(2 * dragPreviewPadding, 2 * dragPreviewPadding)).toSize();
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plateShape;
    plateShape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(imageSize)), dragPreviewRadius, dragPreviewRadius);
    painter.fillPath(plateShape, plate);
    painter.setFont(font);
    painter.setPen(text);
    // The baseline sits one ascent below the top padding, so the top of the text lines up with the
    // padding.
    painter.drawText(QPointF(dragPreviewPadding, dragPreviewPadding + metrics.ascent()), label);
    return image;
}

} // namespace vantor
