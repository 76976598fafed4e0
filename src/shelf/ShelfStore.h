#pragma once

#include "common/FileLock.h"
#include "shelf/FileCopy.h"
#include "shelf/ShelfItem.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace vantor {

// The shelf folder could not be made.
class ShelfError : public std::runtime_error {
public:
    explicit ShelfError(const QString& message);
    QString message() const;
};

// Keeps two programs from changing the shelf at once: the command line holds it while it
// changes the shelf of an application that is not running, and the application takes it
// while it tidies the shelf at start.
class ShelfLock : public FileLock {
public:
    // Waits for the lock when `wait`, else gives up at once when another holds it.
    ShelfLock(const QString& shelfDirectory, bool wait)
        : FileLock(shelfDirectory + QStringLiteral("/.lock"), wait ? -1 : 0)
    {
    }
};

// The shelf on disk: "Shelf" in the data folder, one folder per item named by its id with
// the copy inside, and "index.json" listing the items in display order. It keeps no list
// of its own; the shelf model holds it. Only `copyFile` may run off the main thread, one
// call per item at a time. Everything it deletes is an item folder it could have made: a
// real folder whose name is a canonical upper-case id; links, files and other names in the
// shelf folder are left alone.
class ShelfStore {
public:
    // Creates "<dataDirectory>/Shelf" (0700) as needed; throws ShelfError when it cannot.
    explicit ShelfStore(const QString& dataDirectory);

    QString directory() const { return m_directory; }
    QString indexPath() const;
    QString itemDirectory(const ShelfItem& item) const;
    // Where the item's copy is (or will be once copied).
    QString copyPath(const ShelfItem& item) const;

    // The indexed items whose copy exists, in order. A damaged index (unreadable, not an
    // index, or naming something outside an item folder) is renamed aside with a
    // timestamp and the items are recovered from the complete copies in the item folders,
    // newest first; `recovered` then says so.
    QList<ShelfItem> load(bool* recovered = nullptr);
    // The index as it is, without recovery or side effects: nothing when it is missing
    // or damaged.
    std::optional<QList<ShelfItem>> readIndex() const;
    // Of `items`, those whose copy is in place in a real item folder (not a link to one).
    QList<ShelfItem> present(const QList<ShelfItem>& items) const;
    // Why `source` may not be shelved: it is a folder that contains the shelf (the copy
    // would copy itself without end) or lies on the shelf already. Empty when it may.
    QString refusalToShelve(const QString& source) const;
    // Replaces the index atomically (0600). False when it could not be written.
    bool save(const QList<ShelfItem>& items);

    // Copies `source` into the item's folder under the item's name, through a ".partial"
    // name that is renamed once complete; a copy that already exists is kept. On failure
    // the partial copy is removed again.
    fileCopy::Result copyFile(const ShelfItem& item, const QString& source, const fileCopy::Control& control = {});
    // Deletes the item's folder with everything in it; failures are ignored.
    void removeFiles(const ShelfItem& item);
    // Deletes item folders that `listed` does not name, and leftovers of interrupted copies
    // in the listed ones.
    void pruneOrphans(const QList<ShelfItem>& listed);

private:
    QList<ShelfItem> recoverFromFolders() const;
    void keepDamagedIndexAside();

    QString m_directory;
};

} // namespace vantor
