#include "shelf/ShelfViewModel.h"

#include "common/Log.h"
#include "platform/FileUrl.h"
#include "platform/selection/ContentTypes.h"
#include "platform/selection/UriList.h"
#include "shelf/FileCopy.h"
#include "shelf/ShelfStore.h"

#include <QDrag>
#include <QIcon>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QQuickItem>
#include <QSysInfo>
#include <QTimer>

#include <utility>

namespace vantor {

namespace {

const QString imageUrlPrefix = QStringLiteral("image://shelf/");
// Progress reaches the main thread at most this often.
constexpr qint64 progressIntervalMs = 50;

// A file URL that names this machine by its host name is a local one too.
QUrl withoutOwnHost(const QUrl& url)
{
    if (url.host().isEmpty() || url.host().compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return url;
    QUrl local = url;
    local.setHost(QString());
    return local;
}

QString iconNameFor(const QString& path, bool folder)
{
    if (folder)
        return QStringLiteral("folder/folder");
    // By the name only: looking into a file could take long on a slow disk.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.iconName() + QLatin1Char('/') + type.genericIconName();
}

bool looksLikeImage(const QString& name)
{
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/"));
}

// The picture scaled inside `maxPixels` square, turned upright; null when the file is not an
// image that decodes.
QImage makeThumbnail(const QString& path, int maxPixels)
{
    if (fileCopy::isRealDirectory(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {};
    // The scaled size applies before the orientation is; a quarter turn swaps the sides.
    if (size.width() > maxPixels || size.height() > maxPixels)
        size.scale(maxPixels, maxPixels, Qt::KeepAspectRatio);
    reader.setScaledSize(size);
    return reader.read();
}

QList<QUrl> droppedUrls(const QString& uriList, const QString& gnomeCopiedFiles)
{
    namespace UriList = platform::selection::UriList;
    const QList<QUrl> urls = UriList::parse(uriList.toUtf8());
    return urls.isEmpty() ? UriList::parseGnomeCopiedFiles(gnomeCopiedFiles.toUtf8()) : urls;
}

} // namespace

void ShelfThumbnails::set(const QUuid& id, const QImage& image)
{
    const QMutexLocker lock(&m_mutex);
    m_images.insert(id, image);
}

void ShelfThumbnails::remove(const QUuid& id)
{
    const QMutexLocker lock(&m_mutex);
    m_images.remove(id);
}

void ShelfThumbnails::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_images.clear();
}

QImage ShelfThumbnails::get(const QUuid& id) const
{
    const QMutexLocker lock(&m_mutex);
    return m_images.value(id);
}

ShelfViewModel::ShelfViewModel(ShelfStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    m_pool.setMaxThreadCount(2);
    const QList<ShelfItem> items = m_store.load();
    // A command line changing the shelf right now has folders the index does not list yet.
    if (const ShelfLock lock(m_store.directory(), false); lock.held())
        m_store.pruneOrphans(items);
    m_store.save(items);
    for (const ShelfItem& item : items) {
        Entry entry;
        entry.item = item;
        entry.isFolder = fileCopy::isRealDirectory(m_store.copyPath(item));
        entry.iconName = iconNameFor(item.name, entry.isFolder);
        m_entries.append(entry);
    }
}

ShelfViewModel::~ShelfViewModel()
{
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.cancel)
            entry.cancel->store(true);
    }
    m_pool.waitForDone();
}

void ShelfViewModel::waitForBackgroundWork()
{
    m_pool.waitForDone();
}

int ShelfViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> ShelfViewModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},         {NameRole, "name"},         {PathRole, "path"},
        {ImageUrlRole, "imageUrl"},     {HasThumbnailRole, "hasThumbnail"},
        {IsFolderRole, "isFolder"},     {CopyingRole, "copying"},   {ProgressRole, "progress"},
        {ShowProgressRole, "showProgress"},
    };
}

QVariant ShelfViewModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case ItemIdRole:
        return shelfItems::canonicalId(entry.item.id);
    case NameRole:
        return entry.item.name;
    case PathRole:
        return m_store.copyPath(entry.item);
    case ImageUrlRole:
        requestThumbnail(entry);
        if (entry.hasThumbnail)
            return QString(imageUrlPrefix + QStringLiteral("thumb/") + shelfItems::canonicalId(entry.item.id));
        return QString(imageUrlPrefix + QStringLiteral("icon/") + entry.iconName);
    case HasThumbnailRole:
        return entry.hasThumbnail;
    case IsFolderRole:
        return entry.isFolder;
    case CopyingRole:
        return entry.copying;
    case ProgressRole:
        return entry.progress;
    case ShowProgressRole:
        return entry.showProgress;
    default:
        return {};
    }
}

QList<ShelfItem> ShelfViewModel::items() const
{
    QList<ShelfItem> items;
    items.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        items.append(entry.item);
    return items;
}

int ShelfViewModel::rowOf(const QUuid& id) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).item.id == id)
            return row;
    }
    return -1;
}

void ShelfViewModel::changed(int row, const QList<int>& roles)
{
    Q_EMIT dataChanged(index(row), index(row), roles);
}

void ShelfViewModel::save()
{
    if (!m_store.save(items()))
        qCWarning(lcShelf) << "cannot write the shelf index" << m_store.indexPath();
}

std::optional<QStringList> ShelfViewModel::acceptablePaths(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return std::nullopt;
    QStringList paths;
    for (const QUrl& url : urls) {
        const std::optional<QString> path = platform::localFilePath(withoutOwnHost(url));
        if (!path || *path == QLatin1String("/") || !fileCopy::exists(*path))
            return std::nullopt;
        paths.append(*path);
    }
    return paths;
}

bool ShelfViewModel::canAcceptDrop(const QString& uriList, const QString& gnomeCopiedFiles) const
{
    return canAccept(droppedUrls(uriList, gnomeCopiedFiles));
}

bool ShelfViewModel::addUrls(const QList<QUrl>& urls)
{
    const std::optional<QStringList> paths = acceptablePaths(urls);
    return paths && addPaths(*paths).has_value();
}

bool ShelfViewModel::drop(const QString& uriList, const QString& gnomeCopiedFiles)
{
    return addUrls(droppedUrls(uriList, gnomeCopiedFiles));
}

std::optional<QStringList> ShelfViewModel::addPaths(const QStringList& paths,
                                                    std::function<void(const QStringList&)> finished)
{
    if (paths.isEmpty())
        return std::nullopt;
    QList<ShelfItem> added;
    for (const QString& path : paths) {
        const QString name = path.section(QLatin1Char('/'), -1);
        if (!path.startsWith(QLatin1Char('/')) || !shelfItems::isValidName(name) || !fileCopy::exists(path))
            return std::nullopt;
        if (const QString refusal = m_store.refusalToShelve(path); !refusal.isEmpty()) {
            qCWarning(lcShelf).noquote() << refusal;
            return std::nullopt;
        }
        added.append(ShelfItem{QUuid::createUuid(), name, QDateTime::currentDateTimeUtc()});
    }
    // Every copy reports here; the last one tells the caller.
    struct Pending {
        qsizetype left;
        QStringList failures;
        std::function<void(const QStringList&)> finished;
    };
    auto pending = std::make_shared<Pending>(Pending{added.size(), {}, std::move(finished)});
    QStringList ids;
    // Dropped together, they keep their order at the top.
    beginInsertRows({}, 0, static_cast<int>(added.size()) - 1);
    for (qsizetype i = 0; i < added.size(); ++i) {
        const ShelfItem& item = added.at(i);
        Entry entry;
        entry.item = item;
        entry.isFolder = fileCopy::isRealDirectory(paths.at(i));
        entry.iconName = iconNameFor(paths.at(i), entry.isFolder);
        entry.copying = true;
        entry.cancel = std::make_shared<std::atomic<bool>>(false);
        const QString name = item.name;
        entry.done = [pending, name](bool ok, const QString& reason) {
            if (!ok)
                pending->failures.append(reason.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, reason));
            if (--pending->left == 0 && pending->finished)
                pending->finished(pending->failures);
        };
        m_entries.insert(i, entry);
        ids.append(shelfItems::canonicalId(item.id));
    }
    endInsertRows();
    Q_EMIT countChanged();
    save();
    Q_EMIT dropped();
    for (qsizetype i = 0; i < added.size(); ++i)
        startCopy(added.at(i), paths.at(i));
    return ids;
}

void ShelfViewModel::startCopy(const ShelfItem& item, const QString& source)
{
    const int row = rowOf(item.id);
    const std::shared_ptr<std::atomic<bool>> cancel = m_entries.at(row).cancel;
    QPointer<ShelfViewModel> self(this);
    const QUuid id = item.id;
    QTimer::singleShot(progressDelayMs, this, [this, id] {
        const int at = rowOf(id);
        if (at >= 0 && m_entries.at(at).copying) {
            m_entries[at].showProgress = true;
            changed(at, {ShowProgressRole});
        }
    });
    ShelfStore* store = &m_store;
    m_pool.start([self, store, item, source, cancel] {
        QElapsedTimer sincePost;
        sincePost.start();
        fileCopy::Control control;
        control.cancel = cancel.get();
        control.progress = [&](qint64 done, qint64 total) {
            if (total <= 0 || sincePost.elapsed() < progressIntervalMs)
                return;
            sincePost.restart();
            const double fraction = double(done) / double(total);
            QMetaObject::invokeMethod(self, [self, id = item.id, fraction] {
                if (self)
                    self->copyProgress(id, fraction);
            }, Qt::QueuedConnection);
        };
        const fileCopy::Result result = store->copyFile(item, source, control);
        if (!result.ok())
            store->removeFiles(item);
        QImage thumbnail;
        if (result.ok() && looksLikeImage(item.name))
            thumbnail = makeThumbnail(store->copyPath(item), thumbnailPixels);
        QMetaObject::invokeMethod(self, [self, result, thumbnail, id = item.id] {
            if (!self)
                return;
            if (!thumbnail.isNull())
                self->thumbnailReady(id, thumbnail);
            self->copyFinished(id, result.ok(), result.failure == fileCopy::Failure::OutOfSpace, result.message);
        }, Qt::QueuedConnection);
    });
}

void ShelfViewModel::copyProgress(const QUuid& id, double fraction)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    m_entries[row].progress = fraction;
    changed(row, {ProgressRole});
}

void ShelfViewModel::copyFinished(const QUuid& id, bool ok, bool outOfSpace, const QString& message)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    Entry& entry = m_entries[row];
    const std::function<void(bool, const QString&)> done = std::exchange(entry.done, {});
    const bool cancelled = entry.cancel && entry.cancel->load();
    if (ok && !cancelled) {
        entry.copying = false;
        entry.showProgress = false;
        entry.progress = 1;
        entry.cancel.reset();
        entry.thumbnailRequested = true;
        changed(row, {CopyingRole, ShowProgressRole, ProgressRole});
    } else {
        const QString name = entry.item.name;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
        m_thumbnails->remove(id);
        Q_EMIT countChanged();
        save();
        if (!cancelled) {
            qCWarning(lcShelf).noquote() << "cannot shelve" << name << "-" << message;
            Q_EMIT copyFailed(name, outOfSpace, message);
        }
    }
    if (done)
        done(ok && !cancelled, cancelled ? QStringLiteral("cancelled") : message);
}

void ShelfViewModel::requestThumbnail(const Entry& entry) const
{
    if (entry.thumbnailRequested || entry.copying)
        return;
    entry.thumbnailRequested = true;
    if (entry.isFolder || !looksLikeImage(entry.item.name))
        return;
    QPointer<ShelfViewModel> self(const_cast<ShelfViewModel*>(this));
    const QString path = m_store.copyPath(entry.item);
    m_pool.start([self, path, id = entry.item.id] {
        const QImage thumbnail = makeThumbnail(path, thumbnailPixels);
        if (thumbnail.isNull())
            return;
        QMetaObject::invokeMethod(self, [self, id, thumbnail] {
            if (self)
                self->thumbnailReady(id, thumbnail);
        }, Qt::QueuedConnection);
    });
}

void ShelfViewModel::thumbnailReady(const QUuid& id, const QImage& image)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    m_thumbnails->set(id, image);
    m_entries[row].hasThumbnail = true;
    changed(row, {ImageUrlRole, HasThumbnailRole});
}

bool ShelfViewModel::remove(const QString& id)
{
    const std::optional<QUuid> uuid = shelfItems::parseId(id);
    const int row = uuid ? rowOf(*uuid) : -1;
    if (row < 0)
        return false;
    const Entry entry = m_entries.at(row);
    if (entry.copying) {
        // The copy stops and clears its own folder; the item leaves when it reports.
        entry.cancel->store(true);
        return true;
    }
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
    m_thumbnails->remove(entry.item.id);
    Q_EMIT countChanged();
    save();
    m_store.removeFiles(entry.item);
    return true;
}

void ShelfViewModel::clearAll()
{
    QList<Entry> kept;
    QList<ShelfItem> removed;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.copying) {
            entry.cancel->store(true);
            kept.append(entry);
        } else {
            removed.append(entry.item);
            m_thumbnails->remove(entry.item.id);
        }
    }
    beginResetModel();
    m_entries = kept;
    endResetModel();
    Q_EMIT countChanged();
    save();
    for (const ShelfItem& item : std::as_const(removed))
        m_store.removeFiles(item);
}

void ShelfViewModel::setDragging(bool dragging)
{
    if (std::exchange(m_dragging, dragging) != dragging)
        Q_EMIT draggingChanged();
}

void ShelfViewModel::startDrag(QObject* source, const QString& id)
{
    const std::optional<QUuid> uuid = shelfItems::parseId(id);
    const int row = uuid ? rowOf(*uuid) : -1;
    if (row < 0 || m_dragging || m_entries.at(row).copying)
        return;
    const Entry entry = m_entries.at(row);
    const QString path = m_store.copyPath(entry.item);
    auto* mime = new QMimeData;
    // A copy deleted behind our back is offered as nothing rather than a dead link.
    if (fileCopy::exists(path)) {
        mime->setUrls({QUrl::fromLocalFile(path)});
        mime->setData(QString::fromLatin1(platform::selection::contentTypes::gnomeCopiedFiles),
                      platform::selection::UriList::gnomeCopiedFilesForFile(path));
        mime->setText(path);
    }
    QPointer<QObject> guard(source);
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    QImage picture = m_thumbnails->get(entry.item.id);
    if (picture.isNull()) {
        const QString iconName = entry.iconName.section(QLatin1Char('/'), 0, 0);
        picture = QIcon::fromTheme(iconName, QIcon::fromTheme(entry.iconName.section(QLatin1Char('/'), 1)))
                      .pixmap(48, 48)
                      .toImage();
    }
    if (!picture.isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        drag->setHotSpot(QPoint(24, 24));
    }
    setDragging(true);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
    // The drag took the release of the button that started it.
    if (auto* item = qobject_cast<QQuickItem*>(guard.data()))
        item->ungrabMouse();
    setDragging(false);
}

} // namespace vantor
