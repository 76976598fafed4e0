#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/StoreError.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace vantor {

// The clipboard history on disk: "history.sqlite" with the table "clip", and the
// directory "Images" with one PNG file per image clip.
//
// Every operation may be called from any thread: all SQL runs on one connection, one
// caller at a time. Operations that fail throw StoreError.
class ClipStore {
public:
    // The data directory, created (mode 0700) if missing. Throws when it cannot be created.
    static QString defaultDirectory();

    enum class Access {
        // Creates "Images", opens "history.sqlite" and brings its schema up to date.
        ReadWrite,
        // Opens an existing "history.sqlite" and changes nothing on disk: no folder, mode,
        // journal setting or migration. Its schema must be this program's. Writing
        // operations throw; pruneOrphanImages does nothing.
        ReadOnly,
    };

    // Throws when the file is not a usable history database, or was written by a newer
    // version of Vantor (read-only: also by an older one, or when there is no file); the
    // file is then left untouched.
    explicit ClipStore(const QString& directory, Access access = Access::ReadWrite);
    ~ClipStore();
    ClipStore(const ClipStore&) = delete;
    ClipStore& operator=(const ClipStore&) = delete;

    QString directory() const;
    QString imagesDirectory() const;

    // Stores a clip, or refreshes the createdAt of an identical one (same category and
    // text) and returns that one instead; a superseded image file of `item` is deleted.
    // The result's createdAt is in UTC. Throws also for a createdAt that cannot be stored.
    ClipItem insert(const ClipItem& item);

    // The `limit` newest clips, then the older pinned ones, each part newest first (a
    // negative limit lists everything). Rows that this program cannot have written are
    // skipped with one warning.
    QList<ClipItem> fetchAll(int limit = 500);

    // Moves the clip to the top and counts one use. Clips without id or row: nothing.
    void registerUse(const ClipItem& item);
    // Deletes the row and `item`'s image file (the file even when the row is gone).
    void remove(const ClipItem& item);
    // Deletes every unpinned clip, or every unpinned clip older than `cutoff`.
    void clearHistory();
    void prune(const QDateTime& cutoff);
    // Deletes image files that no row names and that are not being written right now.
    void pruneOrphanImages() noexcept;
    // Pinning appends the clip to the pinned list; unpinning keeps its position.
    void setPinned(bool pinned, const ClipItem& item);
    // Gives the listed clips the positions 0, 1, 2, … in list order.
    void savePinOrder(const QList<ClipItem>& items);
    void unpinAll();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vantor
