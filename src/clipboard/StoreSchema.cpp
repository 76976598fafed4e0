#include "clipboard/StoreSchema.h"

#include "clipboard/ClipSearchIndex.h"
#include "clipboard/Database.h"
#include "clipboard/StoreError.h"

#include <QList>

namespace vantor::StoreSchema {

namespace {

void createClipTable(Database& database)
{
    database.execute("CREATE TABLE clip ("
                     "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "category TEXT NOT NULL, "
                     "text TEXT NOT NULL, "
                     "imageFileName TEXT, "
                     "byteCount INTEGER, "
                     "sourceAppBundleID TEXT, "
                     "sourceAppName TEXT, "
                     "createdAt DATETIME NOT NULL, "
                     "isPinned BOOLEAN NOT NULL DEFAULT 0)");
    database.execute("CREATE INDEX clip_on_createdAt ON clip(createdAt)");
}

void addUseCount(Database& database)
{
    database.execute("ALTER TABLE clip ADD COLUMN useCount INTEGER NOT NULL DEFAULT 0");
}

// Pinned clips keep the order they had before positions existed: newest first.
void addPinOrder(Database& database)
{
    database.execute("ALTER TABLE clip ADD COLUMN pinOrder INTEGER NOT NULL DEFAULT 0");
    QList<qint64> pinned;
    {
        Query query = database.query(
            "SELECT id FROM clip WHERE isPinned = 1 ORDER BY createdAt DESC, id DESC");
        while (query.next())
            pinned.append(query.integer(0));
    }
    for (qint64 position = 0; position < pinned.size(); ++position)
        database.query("UPDATE clip SET pinOrder = ? WHERE id = ?")
            .bind(position, pinned[position])
            .run();
}

// Only built-in functions in the index expressions: any SQLite can still read and write the
// table. Deduplication looks clips up by category and the first 64 characters of their text
// (the whole text would double the file); the prefix length must match the lookup in
// ClipStore. The panel's list reads the pinned clips from an index that holds every column
// (a few percent of the file): looking each one up in the table costs a page read per clip
// on a large history. "id" follows "createdAt" so that the index gives the list's order.
void addLookupIndexes(Database& database)
{
    database.execute(
        "CREATE INDEX clip_on_category_textPrefix ON clip(category, substr(text, 1, 64))");
    database.execute("CREATE INDEX clip_pinned_on_createdAt ON clip(createdAt, id, category, "
                     "text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, "
                     "isPinned, useCount, pinOrder) WHERE isPinned = 1");
}

struct Migration {
    const char* identifier;
    void (*apply)(Database&);
};

constexpr Migration migrations[] = {
    {"v1", createClipTable},
    {"v2-useCount", addUseCount},
    {"v3-pinOrder", addPinOrder},
    {"v4-lookupIndexes", addLookupIndexes},
    // Made empty: the clips stored so far are indexed in the background.
    {"v5-searchIndex", ClipSearchIndex::create},
};

QStringList tableNames(Database& database)
{
    QStringList names;
    Query query = database.query(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\'");
    while (query.next())
        names.append(query.text(0));
    return names;
}

QStringList recordedMigrations(Database& database)
{
    QStringList identifiers;
    Query query = database.query("SELECT identifier FROM vantor_migrations");
    while (query.next())
        identifiers.append(query.text(0));
    return identifiers;
}

bool isRecorded(Database& database, const char* identifier)
{
    Query query = database.query("SELECT 1 FROM vantor_migrations WHERE identifier = ?");
    query.bind(QString::fromLatin1(identifier));
    return query.next();
}

void apply(Database& database, const Migration& migration)
{
    Transaction transaction(database, Transaction::Kind::Write);
    // Checked again inside the write lock: another process may have migrated meanwhile.
    if (isRecorded(database, migration.identifier))
        return;
    migration.apply(database);
    database.query("INSERT INTO vantor_migrations (identifier) VALUES (?)")
        .bind(QString::fromLatin1(migration.identifier))
        .run();
    transaction.commit();
}

} // namespace

QStringList knownMigrations()
{
    QStringList identifiers;
    for (const Migration& migration : migrations)
        identifiers.append(QString::fromLatin1(migration.identifier));
    return identifiers;
}

void checkUsable(Database& database)
{
    // The first read of the file: it fails on anything that is not a SQLite database.
    const QStringList tables = tableNames(database);
    if (tables.isEmpty())
        return;
    if (!tables.contains(QStringLiteral("vantor_migrations")))
        throw StoreError(QStringLiteral("%1 is not a Vantor history database (it holds the "
                                        "tables %2)")
                             .arg(database.path(), tables.join(QStringLiteral(", "))));
    const QStringList known = knownMigrations();
    for (const QString& identifier : recordedMigrations(database)) {
        if (!known.contains(identifier))
            throw StoreError(QStringLiteral("%1 was written by a newer version of Vantor "
                                            "(unknown migration \"%2\")")
                                 .arg(database.path(), identifier));
    }
}

bool checkCurrent(Database& database)
{
    checkUsable(database);
    if (tableNames(database).isEmpty())
        return false;
    const QStringList recorded = recordedMigrations(database);
    for (const QString& identifier : knownMigrations()) {
        if (!recorded.contains(identifier))
            throw StoreError(QStringLiteral("%1 was written by an older version of Vantor; start Vantor once to "
                                            "bring it up to date (missing migration \"%2\")")
                                 .arg(database.path(), identifier));
    }
    return true;
}

void migrate(Database& database)
{
    // An up-to-date file is only read, so that opening never waits for another writer.
    if (!tableNames(database).contains(QStringLiteral("vantor_migrations")))
        database.execute("CREATE TABLE IF NOT EXISTS vantor_migrations "
                         "(identifier TEXT NOT NULL PRIMARY KEY)");
    const QStringList recorded = recordedMigrations(database);
    for (const Migration& migration : migrations) {
        if (!recorded.contains(QString::fromLatin1(migration.identifier)))
            apply(database, migration);
    }
}

} // namespace vantor::StoreSchema
