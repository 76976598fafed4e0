#pragma once

#include "settings/SettingValue.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The per-user typed key-value file ("settings.json" in the given directory). It is read
// once when created and kept in memory; every change is written to disk at once by atomic
// replace. Main thread only.
class SettingsStore {
public:
    // Reads `directory` + "/settings.json". A missing file is an empty store; a damaged one
    // is moved aside to "settings.json.bad" and also gives an empty store. Creates nothing
    // until the first change.
    explicit SettingsStore(const QString& directory);
    // One store per file: a copy would write over the original's changes.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString filePath() const;
    QString damagedFilePath() const;

    std::optional<SettingValue> value(const QString& key) const;
    bool contains(const QString& key) const;
    QStringList keys() const; // sorted

    // Plain readers that convert between kinds: missing or unconvertible gives false or 0;
    // numbers are true when nonzero; the strings "true", "yes" and "1" (any case) are true;
    // numeric strings parse as numbers.
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;

    // Both change memory first, then rewrite the file. They return false when the file could
    // not be written; the new value then still holds for this run and is written with the
    // next change that succeeds.
    bool set(const QString& key, const SettingValue& value);
    bool remove(const QString& key);

private:
    void load();
    void moveDamagedFileAside(const QString& reason);
    bool save();
    QJsonObject toJson() const;

    QString m_directory;
    QHash<QString, SettingValue> m_values;
    // Entries this version cannot read (unknown tag, malformed value). They read as missing
    // but are written back unchanged, so a newer version's settings survive a downgrade.
    QJsonObject m_unreadable;
};

} // namespace vantor
