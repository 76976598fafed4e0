#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipQuery.h"
#include "clipboard/StoreError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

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

    // Throws when the file is not a usable history database, was written by a newer
    // version of Vantor (read-only: also by an older one, or when there is no file), or when
    // one of the store's files is a symbolic link that leads out of `directory`; the file is
    // then left untouched. Existing files and directories keep their modes; new ones are
    // private to the user from the start.
    explicit ClipStore(const QString& directory, Access access = Access::ReadWrite);
    ~ClipStore();
    ClipStore(const ClipStore&) = delete;
    ClipStore& operator=(const ClipStore&) = delete;

    // A new name for an image file: an upper-case UUID followed by ".png".
    static QString newImageFileName();
    // True for the names newImageFileName() makes, the only files that
    // pruneOrphanImages() deletes.
    static bool isGeneratedImageName(const QString& name);

    QString directory() const;
    QString imagesDirectory() const;
    // Where an image clip's file lies; std::nullopt when the clip names no file, or a name
    // that could lead out of the image directory.
    std::optional<QString> imagePath(const ClipItem& item) const;

    // Stores a clip, or refreshes the createdAt of an identical one (same category and
    // text) and returns that one instead; a superseded image file of `item` is deleted.
    // The result's createdAt is in UTC. Throws also for a createdAt that cannot be stored.
    ClipItem insert(const ClipItem& item);

    // The `limit` newest clips, then the older pinned ones, each part newest first (a
    // negative limit lists everything). Rows that this program cannot have written are
    // skipped with one warning.
    QList<ClipItem> fetchAll(int limit = 500);

    // What fetchAll lists, and where its two parts meet: a list kept up to date clip by clip
    // must know which of its clips are there for being new and which for being pinned.
    struct Listing {
        QList<ClipItem> clips;
        // The first `newest` clips are the newest ones; the rest are older pinned clips.
        qsizetype newest = 0;
        // Whether the store may hold clips older than the newest ones (listed or not).
        bool hasOlder = false;
    };
    Listing list(int limit);
    // The clip listed right after `clip` among every clip of the store (an older one, or an
    // equally old one with a smaller id), however old; std::nullopt when there is none.
    std::optional<ClipItem> fetchNextOlder(const ClipItem& clip);
    // What SQLite's quick check finds wrong with the file, one line each; empty when it is
    // sound. Reads only.
    QStringList integrityProblems();
    // The clip with this id, however old; std::nullopt when there is none, or when its row
    // is not a clip this program can have written.
    std::optional<ClipItem> fetch(qint64 id);

    // Up to `limit` clips that match `query` as the panel's search does, however old, newest
    // first; only those listed after `after` when given (older, or as old with a smaller id).
    // Searches of fewer than three characters look only at the newest ten thousand clips.
    QList<ClipItem> search(const ClipQuery& query, int limit, const std::optional<ClipItem>& after = std::nullopt);
    // How many clips the store holds.
    qsizetype count();
    // Indexes up to `count` clips stored before the search index existed, in one short write;
    // false once every clip is indexed. Until then searches read every clip.
    bool buildSearchIndex(int count);

    // Moves the clip to the top and counts one use. Clips without id or row: nothing.
    void registerUse(const ClipItem& item);
    // Deletes the row and `item`'s image file (the file even when the row is gone).
    void remove(const ClipItem& item);
    // Deletes as remove() does and leaves no copy of the clip in the database's files: its
    // frames in the write-ahead journal are moved into the file (where deleted content is
    // overwritten with zeros) and the journal is emptied. For what must not outlive its
    // deletion, such as a password.
    void erase(const ClipItem& item);
    // Deletes every unpinned clip, or every unpinned clip older than `cutoff`.
    void clearHistory();
    void prune(const QDateTime& cutoff);
    // Deletes image files that no row names and that are not being written right now: only
    // files named like newImageFileName(), and only in an image directory Vantor made.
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
