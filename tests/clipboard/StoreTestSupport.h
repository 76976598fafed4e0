#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct sqlite3;

namespace vantor::test {

// A fixed instant plus `minutes`, so that tests order clips without waiting.
QDateTime minute(int minutes);

ClipItem textClip(const QString& text, const QDateTime& createdAt,
                  ClipCategory category = ClipCategory::Text);
ClipItem imageClip(const QString& identity, const QString& fileName, const QDateTime& createdAt);

// A second connection to a history file, as another program (the sqlite3 tool, an older
// Vantor, `vantor list`) would open it. Fails the test on any SQL error.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void execute(const QString& sql);
    // Every row of the result, its values joined by "|" (NULL as "∅").
    QStringList rows(const QString& sql);
    QString value(const QString& sql);

private:
    sqlite3* m_db = nullptr;
};

// The whole table "clip" in id order, to compare before and after an operation.
QStringList clipTable(const QString& databasePath);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Moves the file's modification time `seconds` into the past.
void ageFile(const QString& path, qint64 seconds);
// The permission bits (st_mode & 07777) of `path`, without following a symbolic link.
int fileMode(const QString& path);

// A temporary data directory with an open store in it.
class StoreDirectory {
public:
    StoreDirectory();
    QString path() const { return m_dir.path(); }
    QString databasePath() const { return path() + QStringLiteral("/history.sqlite"); }
    QString imagePath(const QString& name) const;
    ClipStore& store() { return *m_store; }
    void reopen();
    void close() { m_store.reset(); }
    // Creates an image file in "Images", old enough not to count as just written.
    void createImage(const QString& name);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ClipStore> m_store;
};

// Counts the warnings of the category "vantor.clipboard" while it exists.
class WarningCounter {
public:
    WarningCounter();
    ~WarningCounter();
    int count() const;
};

} // namespace vantor::test
