#include "panels/ClipPresentation.h"

#include "clipboard/ClipStore.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMutexLocker>

#include <algorithm>

namespace vantor {

namespace {

// Decodes the image at little more than the size it is shown at: a screenshot of many
// megapixels never exists whole in memory when its format can scale while decoding.
QImage decodeForThumbnail(const QString& path, int side)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return {};
    // Twice the side, so that the final smooth scaling still has detail to work with.
    const int shorter = std::min(full.width(), full.height());
    if (shorter > 2 * side)
        reader.setScaledSize(full * (2.0 * side / shorter));
    return reader.read();
}

QImage squareCentreCrop(const QImage& source, int side)
{
    const int w = source.width();
    const int h = source.height();
    const int cropSide = std::min(w, h);
    const QImage centre = source.copy((w - cropSide) / 2, (h - cropSide) / 2, cropSide, cropSide);
    return centre.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon loadIcon(const QString& nameOrPath)
{
    if (QDir::isAbsolutePath(nameOrPath))
        return QFileInfo::exists(nameOrPath) ? QIcon(nameOrPath) : QIcon();
    return QIcon::fromTheme(nameOrPath);
}

} // namespace

ClipPresentation::ClipPresentation(const ClipStore& store, platform::Workspace& workspace)
    : m_store(store)
    , m_workspace(workspace)
{
}

bool ClipPresentation::hasImageFile(const ClipItem& item) const
{
    const std::optional<QString> path = m_store.imagePath(item);
    return path && QFileInfo(*path).isFile();
}

std::optional<QImage> ClipPresentation::thumbnail(const ClipItem& item)
{
    const std::optional<QString> path = m_store.imagePath(item);
    if (!path)
        return std::nullopt;
    {
        const QMutexLocker lock(&m_thumbnailLock);
        const auto cached = m_thumbnailCache.constFind(*item.imageFileName);
        if (cached != m_thumbnailCache.cend())
            return *cached;
    }
    const QImage source = decodeForThumbnail(*path, thumbnailSize);
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return std::nullopt;
    const QImage thumb = squareCentreCrop(source, thumbnailSize);
    const QMutexLocker lock(&m_thumbnailLock);
    m_thumbnailCache.insert(*item.imageFileName, thumb);
    return thumb;
}

std::optional<QIcon> ClipPresentation::appIcon(const ClipItem& item)
{
    if (!item.sourceAppBundleID || item.sourceAppBundleID->isEmpty())
        return std::nullopt;
    const QString& appId = *item.sourceAppBundleID;
    const auto cached = m_appIconCache.constFind(appId);
    if (cached != m_appIconCache.cend())
        return *cached;
    const QString nameOrPath = m_workspace.iconName(appId);
    if (nameOrPath.isEmpty())
        return std::nullopt;
    const QIcon icon = loadIcon(nameOrPath);
    // Not found now may be found later (installed meanwhile, theme changed): ask again next time.
    if (icon.isNull())
        return std::nullopt;
    m_appIconCache.insert(appId, icon);
    return icon;
}

QString ClipPresentation::relativeTime(const QDateTime& from, const QDateTime& now)
{
    const qint64 elapsedMs = from.msecsTo(now);
    if (elapsedMs < 60 * 1000)
        //% "just now"
        return qtTrId("time.justNow");
    const qint64 minutes = elapsedMs / (60 * 1000);
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    // qtTrId takes an int count; years are the only unit that could grow, and never that far.
    const auto n = [](qint64 count) { return static_cast<int>(std::min<qint64>(count, 1000000)); };
    if (minutes < 60)
        //% "%n min ago"
        return qtTrId("time.minutesAgo", n(minutes));
    if (hours < 24)
        //% "%n hr ago"
        return qtTrId("time.hoursAgo", n(hours));
    if (days < 7)
        //% "%n days ago"
        return qtTrId("time.daysAgo", n(days));
    if (days < 30)
        //% "%n wk ago"
        return qtTrId("time.weeksAgo", n(days / 7));
    if (days < 365)
        //% "%n mo ago"
        return qtTrId("time.monthsAgo", n(days / 30));
    //% "%n yr ago"
    return qtTrId("time.yearsAgo", n(days / 365));
}

QString ClipPresentation::metaLine(const ClipItem& item, const QDateTime& now)
{
    QStringList parts;
    if (item.sourceAppName && !item.sourceAppName->isEmpty())
        parts.append(*item.sourceAppName);
    if (item.byteCount)
        parts.append(QLocale().formattedDataSize(*item.byteCount, 1, QLocale::DataSizeSIFormat));
    parts.append(relativeTime(item.createdAt, now));
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace vantor
