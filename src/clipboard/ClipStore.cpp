#include "clipboard/ClipStore.h"

#include "clipboard/ClipRow.h"
#include "clipboard/Database.h"
#include "clipboard/StoreSchema.h"
#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <mutex>
#include <type_traits>

namespace vantor {

namespace {

Q_LOGGING_CATEGORY(lcStore, "vantor.clipboard", QtWarningMsg)

// Long enough for `vantor list` to wait out a capture or a clearing in the app.
constexpr int busyTimeoutMs = 5000;

// An image file is written before its clip is inserted; a file younger than this may still
// be waiting for its row and is not an orphan yet.
constexpr qint64 orphanGraceSeconds = 10 * 60;

constexpr QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;

const char* const selectById =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, "
    "createdAt, isPinned, useCount, pinOrder FROM clip WHERE id = ?";

// The prefix condition only lets SQLite use clip_on_category_textPrefix; the text must
// still be equal byte for byte. Its length must match that index. The unary plus keeps
// SQLite from propagating "text = ?" into the prefix condition, which would then no longer
// match the indexed expression (the values compared are text either way).
const char* const selectDuplicate =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, "
    "createdAt, isPinned, useCount, pinOrder FROM clip "
    "WHERE category = ? AND substr(text, 1, 64) = substr(?, 1, 64) AND +text = ? LIMIT 1";

const char* const selectNewest =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, "
    "createdAt, isPinned, useCount, pinOrder FROM clip "
    "ORDER BY createdAt DESC, id DESC LIMIT ?";

// "isPinned = 1", not "isPinned": only that form can use clip_pinned_on_createdAt. The
// columns must all be in that index, or SQLite reads each pinned clip from the table.
const char* const selectPinned =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, "
    "createdAt, isPinned, useCount, pinOrder FROM clip "
    "WHERE isPinned = 1 ORDER BY createdAt DESC, id DESC";

const char* const insertClip =
    "INSERT INTO clip (id, category, text, imageFileName, byteCount, sourceAppBundleID, "
    "sourceAppName, createdAt, isPinned, useCount, pinOrder) "
    "VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

const char* const updateClip =
    "UPDATE clip SET category = ?, text = ?, imageFileName = ?, byteCount = ?, "
    "sourceAppBundleID = ?, sourceAppName = ?, createdAt = ?, isPinned = ?, useCount = ?, "
    "pinOrder = ? WHERE id = ?";

// A name taken from a row or from a caller must not lead a deletion out of the image
// directory.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QString normalisedDirectory(const QString& directory)
{
    return QDir::cleanPath(QDir(directory).absolutePath());
}

void makeDirectory(const QString& path)
{
    const QString failure = platform::makePrivateDirectory(path);
    if (!failure.isEmpty())
        throw StoreError(failure);
}

// Creates an empty database file with owner-only access, so that the history is never
// readable by others, not even for a moment. SQLite gives its -wal and -shm files the
// same mode. An empty file is a valid, empty database.
void createDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw StoreError(QStringLiteral("%1 is a directory, not a history database").arg(path));
    if (info.exists() || info.isSymLink())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, privateFile)
        && !QFileInfo::exists(path))
        throw StoreError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
}

// For files left by earlier runs or copied in with wider access.
void restrictDatabaseFiles(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = path + suffix;
        if (QFileInfo::exists(file) && QFile::permissions(file) != privateFile)
            QFile::setPermissions(file, privateFile);
    }
}

// Lets `vantor list` read while the app writes, and the app write while it reads.
void enableWriteAheadLog(Database& database)
{
    Query query = database.query("PRAGMA journal_mode = WAL");
    if (!query.next() || query.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        qCWarning(lcStore) << "Cannot use write-ahead logging for" << database.path()
                           << "- readers in other processes may have to wait";
}

} // namespace

struct ClipStore::Private {
    QString directory;
    QString imagesDirectory;
    Access access = Access::ReadWrite;
    // Read-only: the file holds no tables yet, so no clips.
    bool empty = false;
    std::mutex mutex;
    std::unique_ptr<Database> db;

    // Runs `work` in one write transaction, one caller at a time.
    template <typename Work>
    auto write(Work work) -> decltype(work())
    {
        if (access == Access::ReadOnly)
            throw StoreError(QStringLiteral("%1 is open for reading only").arg(directory));
        std::lock_guard lock(mutex);
        Transaction transaction(*db, Transaction::Kind::Write);
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            transaction.commit();
        } else {
            auto result = work();
            transaction.commit();
            return result;
        }
    }

    std::optional<ClipItem> fetchById(qint64 id)
    {
        Query query = db->query(selectById);
        query.bind(id);
        return query.next() ? ClipRow::read(query) : std::nullopt;
    }

    std::optional<ClipItem> findDuplicate(const ClipItem& item)
    {
        Query query = db->query(selectDuplicate);
        query.bind(rawValue(item.category), item.text, item.text);
        return query.next() ? ClipRow::read(query) : std::nullopt;
    }

    qint64 insertRow(const ClipItem& item)
    {
        Query query = db->query(insertClip);
        std::apply([&](const auto&... values) { query.bind(values...); }, ClipRow::values(item));
        query.run();
        return db->lastInsertId();
    }

    void updateRow(const ClipItem& item)
    {
        Query query = db->query(updateClip);
        std::apply([&](const auto&... values) { query.bind(values..., *item.id); },
                   ClipRow::values(item));
        query.run();
    }

    // Only text values: a file is never deleted on the word of a value of another type.
    QStringList textColumn(Query& query)
    {
        QStringList values;
        while (query.next()) {
            if (query.isText(0))
                values.append(query.text(0));
        }
        return values;
    }

    void deleteImage(const QString& name) const
    {
        if (!isPlainFileName(name)) {
            qCWarning(lcStore) << "Not deleting the image" << name
                               << "- it is not a file name inside" << imagesDirectory;
            return;
        }
        QFile::remove(imagesDirectory + QLatin1Char('/') + name);
    }

    void deleteImages(const QStringList& names) const
    {
        for (const QString& name : names)
            deleteImage(name);
    }

    void open();
    void openForReading();
    QList<ClipItem> fetchAll(int limit, int& skipped);
    QSet<QString> referencedImages();
};

void ClipStore::Private::open()
{
    const QString path = directory + QStringLiteral("/history.sqlite");
    if (!QFileInfo::exists(directory))
        makeDirectory(directory);
    createDatabaseFile(path);
    db = std::make_unique<Database>(path);
    db->setBusyTimeout(busyTimeoutMs);
    // Everything up to here only read the file: a file we must not use is left as it was.
    StoreSchema::checkUsable(*db);
    restrictDatabaseFiles(path);
    enableWriteAheadLog(*db);
    // With write-ahead logging this keeps the file consistent after a power loss; only the
    // last captures may be lost, for far cheaper commits.
    db->execute("PRAGMA synchronous = NORMAL");
    makeDirectory(imagesDirectory);
    StoreSchema::migrate(*db);
    restrictDatabaseFiles(path);
}

void ClipStore::Private::openForReading()
{
    db = std::make_unique<Database>(directory + QStringLiteral("/history.sqlite"), Database::Access::ReadOnly);
    db->setBusyTimeout(busyTimeoutMs);
    empty = !StoreSchema::checkCurrent(*db);
}

QList<ClipItem> ClipStore::Private::fetchAll(int limit, int& skipped)
{
    QList<ClipItem> clips;
    {
        // Growing the list clip by clip costs more than this count on a large pinned list.
        Query count = db->query("SELECT count(*) FROM clip WHERE isPinned = 1");
        count.next();
        clips.reserve(qBound(0, limit, 1000) + count.integer(0));
    }
    QSet<qint64> newestIds;
    ClipRow::RepeatedStrings applications;
    {
        Query query = db->query(selectNewest);
        query.bind(qint64(limit));
        while (query.next()) {
            newestIds.insert(query.integer(0));
            if (std::optional<ClipItem> clip = ClipRow::read(query, &applications))
                clips.append(std::move(*clip));
            else
                ++skipped;
        }
    }
    Query query = db->query(selectPinned);
    while (query.next()) {
        if (newestIds.contains(query.integer(0)))
            continue;
        if (std::optional<ClipItem> clip = ClipRow::read(query, &applications))
            clips.append(std::move(*clip));
        else
            ++skipped;
    }
    return clips;
}

QSet<QString> ClipStore::Private::referencedImages()
{
    std::lock_guard lock(mutex);
    Transaction transaction(*db, Transaction::Kind::Read);
    Query query = db->query("SELECT imageFileName FROM clip WHERE imageFileName IS NOT NULL");
    // Any value a row holds protects a file of that name, even one this program would not
    // have written.
    QSet<QString> names;
    while (query.next())
        names.insert(query.text(0));
    return names;
}

QString ClipStore::defaultDirectory()
{
    const QString directory = platform::dataDirectory();
    makeDirectory(directory);
    return directory;
}

ClipStore::ClipStore(const QString& directory, Access access)
    : d(std::make_unique<Private>())
{
    d->directory = normalisedDirectory(directory);
    d->imagesDirectory = d->directory + QStringLiteral("/Images");
    d->access = access;
    if (access == Access::ReadOnly)
        d->openForReading();
    else
        d->open();
}

ClipStore::~ClipStore() = default;

QString ClipStore::directory() const
{
    return d->directory;
}

QString ClipStore::imagesDirectory() const
{
    return d->imagesDirectory;
}

ClipItem ClipStore::insert(const ClipItem& item)
{
    if (!ClipRow::isStorableDate(item.createdAt))
        throw StoreError(QStringLiteral("Cannot store a clip without a valid capture time"));
    std::optional<QString> supersededImage;
    const ClipItem stored = d->write([&] {
        std::optional<ClipItem> existing = d->findDuplicate(item);
        if (!existing) {
            ClipItem inserted = item;
            inserted.id = d->insertRow(item);
            inserted.createdAt = item.createdAt.toUTC();
            return inserted;
        }
        if (item.imageFileName && item.imageFileName != existing->imageFileName)
            supersededImage = item.imageFileName;
        existing->createdAt = item.createdAt.toUTC();
        d->updateRow(*existing);
        return *existing;
    });
    if (supersededImage)
        d->deleteImage(*supersededImage);
    return stored;
}

QList<ClipItem> ClipStore::fetchAll(int limit)
{
    int skipped = 0;
    QList<ClipItem> clips;
    if (d->empty)
        return clips;
    {
        std::lock_guard lock(d->mutex);
        Transaction transaction(*d->db, Transaction::Kind::Read);
        clips = d->fetchAll(limit, skipped);
        transaction.commit();
    }
    if (skipped > 0)
        qCWarning(lcStore) << "Skipped" << skipped << "rows of" << d->db->path()
                           << "that are not clips of this program";
    return clips;
}

void ClipStore::registerUse(const ClipItem& item)
{
    if (!item.id)
        return;
    d->write([&] {
        std::optional<ClipItem> clip = d->fetchById(*item.id);
        if (!clip)
            return;
        clip->createdAt = QDateTime::currentDateTimeUtc();
        ++clip->useCount;
        d->updateRow(*clip);
    });
}

void ClipStore::remove(const ClipItem& item)
{
    if (!item.id)
        return;
    d->write([&] { d->db->query("DELETE FROM clip WHERE id = ?").bind(*item.id).run(); });
    if (item.imageFileName)
        d->deleteImage(*item.imageFileName);
}

void ClipStore::clearHistory()
{
    const QStringList images = d->write([&] {
        Query query = d->db->query(
            "SELECT imageFileName FROM clip WHERE isPinned = 0 AND imageFileName IS NOT NULL");
        QStringList names = d->textColumn(query);
        d->db->query("DELETE FROM clip WHERE isPinned = 0").run();
        return names;
    });
    d->deleteImages(images);
}

void ClipStore::prune(const QDateTime& cutoff)
{
    if (!ClipRow::isStorableDate(cutoff))
        throw StoreError(QStringLiteral("Cannot prune with an invalid cutoff time"));
    const QString storedCutoff = formatStoredDate(cutoff);
    const QStringList images = d->write([&] {
        Query query = d->db->query("SELECT imageFileName FROM clip WHERE isPinned = 0 AND "
                                   "createdAt < ? AND imageFileName IS NOT NULL");
        query.bind(storedCutoff);
        QStringList names = d->textColumn(query);
        d->db->query("DELETE FROM clip WHERE isPinned = 0 AND createdAt < ?")
            .bind(storedCutoff)
            .run();
        return names;
    });
    d->deleteImages(images);
}

void ClipStore::pruneOrphanImages() noexcept
{
    if (d->access == Access::ReadOnly)
        return;
    try {
        const QSet<QString> referenced = d->referencedImages();
        const QDateTime youngest = QDateTime::currentDateTimeUtc().addSecs(-orphanGraceSeconds);
        const QFileInfoList entries = QDir(d->imagesDirectory)
                                          .entryInfoList(QDir::Files | QDir::Hidden
                                                         | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (referenced.contains(entry.fileName()))
                continue;
            const QDateTime modified = entry.lastModified();
            if (modified.isValid() && modified > youngest)
                continue;
            QFile::remove(entry.filePath());
        }
    } catch (const std::exception& error) {
        qCWarning(lcStore) << "Cannot look for orphaned images:" << error.what();
    }
}

void ClipStore::setPinned(bool pinned, const ClipItem& item)
{
    if (!item.id)
        return;
    d->write([&] {
        std::optional<ClipItem> clip = d->fetchById(*item.id);
        if (!clip)
            return;
        clip->isPinned = pinned;
        if (pinned) {
            Query query =
                d->db->query("SELECT COALESCE(MAX(pinOrder), -1) FROM clip WHERE isPinned = 1");
            query.next();
            clip->pinOrder = query.integer(0) + 1;
        }
        d->updateRow(*clip);
    });
}

void ClipStore::savePinOrder(const QList<ClipItem>& items)
{
    d->write([&] {
        for (qsizetype position = 0; position < items.size(); ++position) {
            if (!items[position].id)
                continue;
            std::optional<ClipItem> clip = d->fetchById(*items[position].id);
            if (!clip || clip->pinOrder == position)
                continue;
            clip->pinOrder = position;
            d->updateRow(*clip);
        }
    });
}

void ClipStore::unpinAll()
{
    d->write([&] {
        d->db->query("UPDATE clip SET isPinned = 0, pinOrder = 0 WHERE isPinned").run();
    });
}

} // namespace vantor
