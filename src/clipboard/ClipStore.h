#pragma once

#include "clipboard/ClipItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace vantor {

// A failed store operation. The store is left as it was before the operation.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message);
    QString message() const;
};

// The clipboard history on disk: "history.sqlite" with the table "clip", and the
// directory "Images" with one PNG file per image clip.
//
// Every operation may be called from any thread: all SQL runs on one connection, one
// caller at a time. Operations that fail throw StoreError.
class ClipStore {
public:
    // The data directory, created (mode 0700) if missing. Throws when it cannot be created.
    static QString defaultDirectory();

    // Creates "Images", opens "history.sqlite" and brings its schema up to date.
    // Throws when the file is not a usable history database, or was written by a
    // newer version of Vantor; the file is then left untouched.
    explicit ClipStore(const QString& directory);
    ~ClipStore();
    ClipStore(const ClipStore&) = delete;
    ClipStore& operator=(const ClipStore&) = delete;

    QString directory() const;
    QString imagesDirectory() const;

    // Stores a clip, or refreshes the createdAt of an identical one (same category and
    // text) and returns that one instead.
    ClipItem insert(const ClipItem& item);

    // The `limit` newest clips, then the older pinned ones, each part newest first.
    QList<ClipItem> fetchAll(int limit = 500);

    void registerUse(const ClipItem& item);
    void remove(const ClipItem& item);
    void clearHistory();
    void prune(const QDateTime& cutoff);
    void pruneOrphanImages() noexcept;
    void setPinned(bool pinned, const ClipItem& item);
    void savePinOrder(const QList<ClipItem>& items);
    void unpinAll();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vantor
