#pragma once

#include "settings/SettingValue.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace vantor {

// Nothing the store writes comes near this; a larger file is not ours to read.
inline constexpr qint64 maxSettingsFileSize = 1024 * 1024;

// The settings one file holds.
struct SettingsContents {
    QHash<QString, SettingValue> values;
    // Entries this version cannot read (unknown tag, malformed value). They read as missing
    // but are written back unchanged, so a newer version's settings survive a downgrade.
    QJsonObject unreadable;
};

// What reading the settings file gave.
struct SettingsFileRead {
    enum class Outcome {
        Missing,  // no such file (or a parent folder is missing)
        Empty,    // a regular file of zero bytes
        Refused,  // not a regular file, a link leading out of the folder, or no access
        TooLarge, // a regular file over maxSettingsFileSize
        Damaged,  // not JSON, or not a JSON object
        Read,
    };
    Outcome outcome = Outcome::Missing;
    QString problem; // why, for Refused, TooLarge and Damaged
    SettingsContents contents; // for Read
};

// Reads `filePath` without blocking and without reading more than maxSettingsFileSize
// bytes. Only a regular file is read; a symbolic link is followed only when it resolves to
// a place inside `directory`. The opened descriptor is what is checked, not the name.
SettingsFileRead readSettingsFile(const QString& filePath, const QString& directory);

// Empty when `filePath` may be replaced by a newly written file: it is missing, a regular
// file, or a link to a regular file inside `directory` (which is then written through the
// link). Otherwise why not, e.g. "a named pipe".
QString replaceObstacle(const QString& filePath, const QString& directory);

} // namespace vantor
