#pragma once

#include <QByteArray>
#include <QString>

namespace vantor::ownFiles {

// The files Vantor keeps for itself (settings, the shelf index) may have been touched by
// other programs or by hand: whatever lies there is read without blocking and without
// reading more than a limit, and is replaced only by a complete new file.

// What reading a file gave.
struct Read {
    enum class Outcome {
        Missing,  // no such file (or a parent folder is missing)
        Refused,  // not a regular file, a link that may not be followed, or no access
        TooLarge, // a regular file over the limit
        Read,     // `bytes` holds the whole file (possibly nothing)
    };
    Outcome outcome = Outcome::Missing;
    QString problem; // why, for Refused and TooLarge
    QByteArray bytes;
};

// Reads `filePath` if it is a regular file of at most `maxBytes`. Named pipes, devices,
// sockets and folders are never opened, so nothing waits for a writer. A symbolic link is
// followed only when it resolves to a place inside `linkFolder` (never when that is
// empty). The opened descriptor is what is checked, not the name.
Read readFile(const QString& filePath, qint64 maxBytes, const QString& linkFolder = {});

// Where replacing `filePath` writes: the name itself when it is missing or a regular file,
// or the regular file that its link inside `linkFolder` leads to. Empty, with `problem`
// set (e.g. "a named pipe, not a regular file"), when it is something else.
QByteArray replaceTarget(const QString& filePath, const QString& linkFolder, QString* problem);

// Writes `bytes` to a new file (0600) beside `target` and renames it over `target`, so
// that a reader sees the old file or the new one, never a part. Every write, the flush to
// disk (when `sync`), the close and the rename are checked; on any failure the new file
// is removed, `target` is left as it was, and the reason is returned. Empty on success.
QString replaceFile(const QByteArray& target, const QByteArray& bytes, bool sync);

} // namespace vantor::ownFiles
