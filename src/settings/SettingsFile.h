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

// What the bytes of a settings file hold: Empty, Damaged or Read.
SettingsFileRead parseSettings(const QByteArray& bytes);

// Reads `filePath` as ownFiles::readFile does, up to maxSettingsFileSize bytes, following a
// symbolic link only when it resolves to a place inside `directory`.
SettingsFileRead readSettingsFile(const QString& filePath, const QString& directory);

} // namespace vantor
