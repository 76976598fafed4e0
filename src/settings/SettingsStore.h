#pragma once

#include "settings/SettingValue.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

struct SettingsContents;

// The per-user typed key-value file ("settings.json" in the given directory), kept in
// memory. Every change is written to disk at once by atomic replace, and the file is
// watched: whatever another store, another process or the user by hand writes there is
// taken over as soon as it is complete, and reported through changed(). Main thread only.
class SettingsStore : public QObject {
    Q_OBJECT

public:
    // Reads `directory` + "/settings.json". A missing file is an empty store; a damaged or
    // oversized one is moved aside to "settings.json.bad" and also gives an empty store;
    // anything else that is not a plain file there is left alone and gives an empty store.
    // Creates nothing until the first change.
    explicit SettingsStore(const QString& directory, QObject* parent = nullptr);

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

    // Both take over what the file holds now, change memory, then rewrite the file, so that
    // changes others made to other keys are kept. They return false when the file could not
    // be written; the new value then still holds for this run and is written with the next
    // change that succeeds.
    bool set(const QString& key, const SettingValue& value);
    bool remove(const QString& key);
    // Why the last write failed; empty once a write succeeded.
    QString writeError() const { return m_writeError; }

Q_SIGNALS:
    // The keys (sorted) whose value was added, removed or replaced by a different one, by
    // set()/remove() before they return or by a change of the file. Writing a value that is
    // already stored reports nothing, and the store's own writes are not reported again when
    // the file watch sees them.
    void changed(const QStringList& keys);
    // A change could not be written to the file (full disk, no access, locked); the file
    // keeps what it held before.
    void writeFailed(const QString& reason);

private:
    bool write(const QString& key, const std::optional<SettingValue>& value);
    QString lockFilePath() const;
    void failedToWrite(const QString& reason);
    void load();
    void moveDamagedFileAside(const QString& reason);
    void reloadSoon();
    void reload();
    void takeOverFile();
    void adopt(SettingsContents contents);
    void watch();
    void reportChangesSince(const QHash<QString, SettingValue>& before);
    bool save();
    QJsonObject toJson() const;

    QString m_directory;
    QHash<QString, SettingValue> m_values;
    // Entries this version cannot read. They read as missing but are written back
    // unchanged, so a newer version's settings survive a downgrade.
    QJsonObject m_unreadable;
    // Keys changed here whose new value could not be written yet: the file's older value
    // must not win over them.
    QSet<QString> m_unsaved;

    QFileSystemWatcher m_watcher;
    QString m_watchedFolder;
    bool m_reloadPending = false;
    // The file was found unusable and that was logged; the next time is logged again only
    // after it has been usable in between.
    bool m_fileUnusable = false;
    QString m_writeError;
};

} // namespace vantor
