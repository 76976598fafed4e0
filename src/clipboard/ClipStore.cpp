#include "clipboard/ClipStore.h"
#include "common/Log.h"

#include "clipboard/ClipRow.h"
#include "clipboard/ClipSearchIndex.h"
#include "clipboard/Database.h"
#include "clipboard/StoreSchema.h"
#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <type_traits>

namespace vantor {

namespace {


// Long enough for `vantor list` to wait out a capture or a clearing in the app.
constexpr int busyTimeoutMs = 5000;

// An image file is written before its clip is inserted; a file younger than this may still
// be waiting for its row and is not an orphan yet.
constexpr qint64 orphanGraceSeconds = 10 * 60;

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
// "createdAt <= ?" lets SQLite walk clip_on_createdAt down from the clip; the rest of the
// condition only passes over the clips of the same time that are listed before it.
const char* const selectNextOlder =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, "
    "createdAt, isPinned, useCount, pinOrder FROM clip "
    "WHERE createdAt <= ? AND (createdAt < ? OR id < ?) ORDER BY createdAt DESC, id DESC";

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

void makeDirectory(const QString& path, bool* created = nullptr)
{
    const QString failure = platform::makePrivateDirectory(path, created);
    if (!failure.isEmpty())
        throw StoreError(failure);
}

// Vantor follows a symbolic link among its files only into the data directory: a link to
// elsewhere would put the history, and the -wal and -shm files beside it, where the user
// did not choose to keep them. Returns the path to use: the link's target, or `path`.
QString refuseLinkOutside(const QString& path, const QString& canonicalDirectory)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath(); // empty for a dangling link
    if (!target.isEmpty() && target.startsWith(canonicalDirectory + QLatin1Char('/')))
        return target;
    throw StoreError(QStringLiteral("%1 is a symbolic link to %2, outside the data folder %3; "
                                    "Vantor does not follow it. Replace the link by the file "
                                    "itself or point VANTOR_DATA_DIR to another folder.")
                         .arg(path, info.symLinkTarget(), canonicalDirectory));
}

// Creates an empty database file with owner-only access, so that the history is never
// readable by others, not even for a moment. SQLite gives its -wal and -shm files the
// same mode. An empty file is a valid, empty database. An existing file keeps its mode:
// the user may have made it read-only on purpose.
void createDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw StoreError(QStringLiteral("%1 is a directory, not a history database").arg(path));
    if (info.exists())
        return;
    QFile file(path);
    if (!platform::openNewPrivateFile(file) && !QFileInfo::exists(path))
        throw StoreError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
}

constexpr QFile::Permissions readableByOthers =
    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Vantor does not change the mode of what it did not create; it only says so.
void warnIfReadableByOthers(const QStringList& paths)
{
    QStringList readable;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.exists() && (info.permissions() & readableByOthers))
            readable.append(path);
    }
    if (!readable.isEmpty())
        qCWarning(lcClipboard).noquote()
            << "Other users can read" << readable.join(QStringLiteral(", "))
            << "- the clipboard history may be visible to them. Vantor leaves the permissions"
            << "as they are; \"chmod go-rwx\" restricts them.";
}

// Marks an image directory as Vantor's own: only there are stray images deleted.
const QString ownerMarker = QStringLiteral(".vantor-images");

bool writeOwnerMarker(const QString& imagesDirectory)
{
    QFile marker(imagesDirectory + QLatin1Char('/') + ownerMarker);
    if (!platform::openNewPrivateFile(marker))
        return false;
    marker.write("Vantor keeps the images of its clipboard history here. It deletes the\n"
                 "images it wrote (<UUID>.png) once no history entry names them, and\n"
                 "nothing else.\n");
    return marker.flush();
}

// Lets `vantor list` read while the app writes, and the app write while it reads.
void enableWriteAheadLog(Database& database)
{
    Query query = database.query("PRAGMA journal_mode = WAL");
    if (!query.next() || query.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        qCWarning(lcClipboard) << "Cannot use write-ahead logging for" << database.path()
                           << "- readers in other processes may have to wait";
}

// Earlier versions made "Images" without the marker and put nothing but their own images
// in it. A directory that holds anything else may be the user's, and is never pruned.
bool holdsOnlyGeneratedImages(const QString& imagesDirectory)
{
    if (QFileInfo(imagesDirectory).ownerId() != ::getuid())
        return false;
    const QFileInfoList entries = QDir(imagesDirectory).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(entries.begin(), entries.end(), [](const QFileInfo& entry) {
        return entry.isFile() && !entry.isSymLink()
            && ClipStore::isGeneratedImageName(entry.fileName());
    });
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
            qCWarning(lcClipboard) << "Not deleting the image" << name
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

    // Whether "Images" is Vantor's own directory, where stray images may be deleted.
    bool ownsImages = false;

    void open();
    void prepareImagesDirectory();
    void openForReading();
    Listing list(int limit, int& skipped);
    QSet<QString> referencedImages();
};

void ClipStore::Private::open()
{
    makeDirectory(directory);
    const QString canonicalDirectory = QFileInfo(directory).canonicalFilePath();
    const QString path =
        refuseLinkOutside(directory + QStringLiteral("/history.sqlite"), canonicalDirectory);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        refuseLinkOutside(path + QLatin1String(suffix), canonicalDirectory);
    refuseLinkOutside(imagesDirectory, canonicalDirectory);
    createDatabaseFile(path);
    db = std::make_unique<Database>(path);
    db->setBusyTimeout(busyTimeoutMs);
    // Everything up to here only read the file: a file we must not use is left as it was.
    StoreSchema::checkUsable(*db);
    warnIfReadableByOthers({directory, path});
    enableWriteAheadLog(*db);
    // With write-ahead logging this keeps the file consistent after a power loss; only the
    // last captures may be lost, for far cheaper commits.
    db->execute("PRAGMA synchronous = NORMAL");
    // What is deleted is overwritten, not left in free pages of the file.
    db->execute("PRAGMA secure_delete = ON");
    prepareImagesDirectory();
    StoreSchema::migrate(*db);
}

void ClipStore::Private::prepareImagesDirectory()
{
    bool created = false;
    makeDirectory(imagesDirectory, &created);
    const QFileInfo marker(imagesDirectory + QLatin1Char('/') + ownerMarker);
    if (created || (!marker.exists() && holdsOnlyGeneratedImages(imagesDirectory))) {
        // Without the marker (a read-only directory) the directory is still recognised as
        // ours next time, as long as it holds only our images.
        writeOwnerMarker(imagesDirectory);
        ownsImages = true;
        return;
    }
    ownsImages = marker.isFile() && !marker.isSymLink();
}

void ClipStore::Private::openForReading()
{
    db = std::make_unique<Database>(directory + QStringLiteral("/history.sqlite"), Database::Access::ReadOnly);
    db->setBusyTimeout(busyTimeoutMs);
    empty = !StoreSchema::checkCurrent(*db);
}

ClipStore::Listing ClipStore::Private::list(int limit, int& skipped)
{
    Listing listing;
    QList<ClipItem>& clips = listing.clips;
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
    listing.newest = clips.size();
    // A full first part may have left older clips out.
    listing.hasOlder = limit >= 0 && newestIds.size() == limit;
    Query query = db->query(selectPinned);
    while (query.next()) {
        if (newestIds.contains(query.integer(0)))
            continue;
        if (std::optional<ClipItem> clip = ClipRow::read(query, &applications))
            clips.append(std::move(*clip));
        else
            ++skipped;
    }
    return listing;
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

QString ClipStore::newImageFileName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
}

bool ClipStore::isGeneratedImageName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png\\z"));
    return pattern.match(name).hasMatch();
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

std::optional<QString> ClipStore::imagePath(const ClipItem& item) const
{
    if (!item.imageFileName || !isPlainFileName(*item.imageFileName))
        return std::nullopt;
    return QDir(imagesDirectory()).filePath(*item.imageFileName);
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
            ClipSearchIndex::add(*d->db, *inserted.id, item.text, item.sourceAppName);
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
    return list(limit).clips;
}

ClipStore::Listing ClipStore::list(int limit)
{
    int skipped = 0;
    Listing listing;
    if (d->empty)
        return listing;
    {
        std::lock_guard lock(d->mutex);
        Transaction transaction(*d->db, Transaction::Kind::Read);
        listing = d->list(limit, skipped);
        transaction.commit();
    }
    if (skipped > 0)
        qCWarning(lcClipboard) << "Skipped" << skipped << "rows of" << d->db->path()
                           << "that are not clips of this program";
    return listing;
}

std::optional<ClipItem> ClipStore::fetchNextOlder(const ClipItem& clip)
{
    if (d->empty || !clip.id || !ClipRow::isStorableDate(clip.createdAt))
        return std::nullopt;
    const QString createdAt = formatStoredDate(clip.createdAt);
    std::optional<ClipItem> next;
    std::lock_guard lock(d->mutex);
    Transaction transaction(*d->db, Transaction::Kind::Read);
    {
        Query query = d->db->query(selectNextOlder);
        query.bind(createdAt, createdAt, *clip.id);
        // Rows this program cannot have written are passed over, as in a listing.
        while (!next && query.next())
            next = ClipRow::read(query);
    }
    transaction.commit();
    return next;
}

QStringList ClipStore::integrityProblems()
{
    QStringList problems;
    std::lock_guard lock(d->mutex);
    Query query = d->db->query("PRAGMA quick_check");
    while (query.next()) {
        const QString line = query.text(0);
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

std::optional<ClipItem> ClipStore::fetch(qint64 id)
{
    if (d->empty)
        return std::nullopt;
    std::lock_guard lock(d->mutex);
    Transaction transaction(*d->db, Transaction::Kind::Read);
    std::optional<ClipItem> clip = d->fetchById(id);
    transaction.commit();
    return clip;
}

QList<ClipItem> ClipStore::search(const ClipQuery& query, int limit, const std::optional<ClipItem>& after)
{
    if (d->empty)
        return {};
    std::lock_guard lock(d->mutex);
    Transaction transaction(*d->db, Transaction::Kind::Read);
    QList<ClipItem> found = ClipSearchIndex::search(*d->db, query, limit, after);
    transaction.commit();
    return found;
}

qsizetype ClipStore::count()
{
    if (d->empty)
        return 0;
    std::lock_guard lock(d->mutex);
    Query query = d->db->query("SELECT count(*) FROM clip");
    return query.next() ? qsizetype(query.integer(0)) : 0;
}

bool ClipStore::buildSearchIndex(int count)
{
    if (d->access == Access::ReadOnly)
        return false;
    return d->write([&] { return ClipSearchIndex::build(*d->db, count) > 0; });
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
    d->write([&] {
        {
            Query row = d->db->query("SELECT id, text, sourceAppName FROM clip WHERE id = ?");
            row.bind(*item.id);
            ClipSearchIndex::removeRows(*d->db, row);
        }
        d->db->query("DELETE FROM clip WHERE id = ?").bind(*item.id).run();
    });
    if (item.imageFileName)
        d->deleteImage(*item.imageFileName);
}

void ClipStore::erase(const ClipItem& item)
{
    remove(item);
    std::lock_guard lock(d->mutex);
    // TRUNCATE waits for readers (`vantor list`) up to the busy timeout; a journal a reader
    // still holds is overwritten by the next writes and emptied at the next erase.
    Query query = d->db->query("PRAGMA wal_checkpoint(TRUNCATE)");
    if (query.next() && query.integer(0) != 0)
        qCWarning(lcClipboard) << "the journal could not be emptied after an erase: a reader holds it";
}

void ClipStore::clearHistory()
{
    const QStringList images = d->write([&] {
        Query query = d->db->query(
            "SELECT imageFileName FROM clip WHERE isPinned = 0 AND imageFileName IS NOT NULL");
        QStringList names = d->textColumn(query);
        ClipSearchIndex::removeAllButPinned(*d->db);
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
        {
            Query rows = d->db->query(
                "SELECT id, text, sourceAppName FROM clip WHERE isPinned = 0 AND createdAt < ?");
            rows.bind(storedCutoff);
            ClipSearchIndex::removeRows(*d->db, rows);
        }
        d->db->query("DELETE FROM clip WHERE isPinned = 0 AND createdAt < ?")
            .bind(storedCutoff)
            .run();
        return names;
    });
    d->deleteImages(images);
}

void ClipStore::pruneOrphanImages() noexcept
{
    if (d->access == Access::ReadOnly || !d->ownsImages)
        return;
    try {
        const QSet<QString> referenced = d->referencedImages();
        const QDateTime youngest = QDateTime::currentDateTimeUtc().addSecs(-orphanGraceSeconds);
        const QFileInfoList entries = QDir(d->imagesDirectory)
                                          .entryInfoList(QDir::Files | QDir::Hidden
                                                         | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (!isGeneratedImageName(entry.fileName()) || referenced.contains(entry.fileName()))
                continue;
            const QDateTime modified = entry.lastModified();
            if (modified.isValid() && modified > youngest)
                continue;
            QFile::remove(entry.filePath());
        }
    } catch (const std::exception& error) {
        qCWarning(lcClipboard) << "Cannot look for orphaned images:" << error.what();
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
