#pragma once

#include "shelf/ShelfItem.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class ShelfStore;

// The pictures of the shelf's tiles, shared with the image provider (any thread).
class ShelfThumbnails {
public:
    void set(const QUuid& id, const QImage& image);
    void remove(const QUuid& id);
    void clear();
    QImage get(const QUuid& id) const;

private:
    mutable QMutex m_mutex;
    QHash<QUuid, QImage> m_images;
};

// The Shelf tab's model: the shelved items, newest first, each with the state of its copy.
// Dropped files appear at once and are copied in the background; the index on disk is
// rewritten after every change. Main thread only, except where noted.
class ShelfViewModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)
public:
    // The longest side of a thumbnail: twice the tile's picture, for sharp scaling.
    static constexpr int thumbnailPixels = 192;
    // A copy shows its progress once it has taken this long.
    static constexpr int progressDelayMs = 500;

    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        ImageUrlRole,
        HasThumbnailRole,
        IsFolderRole,
        CopyingRole,
        ProgressRole,
        ShowProgressRole,
    };

    // Loads the index, removes what it does not list and writes it back.
    explicit ShelfViewModel(ShelfStore& store, QObject* parent = nullptr);
    ~ShelfViewModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_entries.size()); }
    QList<ShelfItem> items() const;
    bool isDragging() const { return m_dragging; }
    std::shared_ptr<ShelfThumbnails> thumbnails() const { return m_thumbnails; }
    ShelfStore& store() const { return m_store; }

    // The local paths that `urls` name, or nothing when any of them is not a file:// URL of
    // this machine naming something that exists: a drop is taken whole or not at all.
    static std::optional<QStringList> acceptablePaths(const QList<QUrl>& urls);

    // Shelves the files and folders that `urls` name, in their order, the first ending up
    // first. False (and nothing shelved) unless acceptablePaths() takes them all. This is
    // the one entry point for drops on any surface.
    bool addUrls(const QList<QUrl>& urls);
    // Shelves local paths; the ids of the new items, or nothing when a path is refused.
    // `finished` runs once every copy has ended, with the failures, each a name with its
    // reason (empty when all copied).
    std::optional<QStringList> addPaths(const QStringList& paths,
                                        std::function<void(const QStringList& failures)> finished = {});

    bool canAccept(const QList<QUrl>& urls) const { return acceptablePaths(urls).has_value(); }
    // For the drop area, given a drag's "text/uri-list" and "x-special/gnome-copied-files"
    // offers (the second is read where the first is empty): whether it may land, and the
    // drop itself.
    Q_INVOKABLE bool canAcceptDrop(const QString& uriList, const QString& gnomeCopiedFiles) const;
    Q_INVOKABLE bool drop(const QString& uriList, const QString& gnomeCopiedFiles);

    // By the item's id (canonical text). False when there is no such item.
    Q_INVOKABLE bool remove(const QString& id);
    Q_INVOKABLE void clearAll();
    // Drags the item's copy out of the panel: offers its file URL, the GNOME file list and
    // its path as text. Returns when the drop is done.
    Q_INVOKABLE void startDrag(QObject* source, const QString& id);

    // Tests and shutdown: waits for the copies and thumbnails that are running.
    void waitForBackgroundWork();

Q_SIGNALS:
    // Files landed on the shelf (the drop sound).
    void dropped();
    void countChanged();
    void draggingChanged();
    // A copy failed and its item was taken off the shelf again; `reason` says why.
    void copyFailed(const QString& name, bool outOfSpace, const QString& reason);

private:
    struct Entry {
        ShelfItem item;
        bool isFolder = false;
        QString iconName;
        bool copying = false;
        bool hasThumbnail = false;
        mutable bool thumbnailRequested = false;
        double progress = 0;
        bool showProgress = false;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::function<void(bool ok, const QString& reason)> done;
    };

    int rowOf(const QUuid& id) const;
    void changed(int row, const QList<int>& roles);
    void save();
    void startCopy(const ShelfItem& item, const QString& source);
    void copyProgress(const QUuid& id, double fraction);
    void copyFinished(const QUuid& id, bool ok, bool outOfSpace, const QString& message);
    void requestThumbnail(const Entry& entry) const;
    void thumbnailReady(const QUuid& id, const QImage& image);
    void setDragging(bool dragging);

    ShelfStore& m_store;
    QList<Entry> m_entries;
    std::shared_ptr<ShelfThumbnails> m_thumbnails = std::make_shared<ShelfThumbnails>();
    mutable QThreadPool m_pool;
    bool m_dragging = false;
};

} // namespace vantor
