#include "shelf/ShelfStore.h"

#include "common/Log.h"
#include "common/OwnFiles.h"
#include "platform/Locations.h"
#include "shelf/ShelfIndex.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

#include <algorithm>

namespace vantor {

namespace {

const QString partialSuffix = QStringLiteral(".partial");

QString itemFolderName(const ShelfItem& item)
{
    return shelfItems::canonicalId(item.id);
}

// The entries directly inside `path`, hidden ones included.
QStringList entriesOf(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The one complete copy in an item folder, if the folder holds exactly that.
std::optional<QString> soleCopyIn(const QString& folder)
{
    const QStringList entries = entriesOf(folder);
    if (entries.size() != 1 || entries.first().endsWith(partialSuffix) || !shelfItems::isValidName(entries.first()))
        return std::nullopt;
    return entries.first();
}

QDateTime modifiedAt(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QDateTime::currentDateTimeUtc();
    return QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec, Qt::UTC);
}

} // namespace

ShelfError::ShelfError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString ShelfError::message() const
{
    return QString::fromStdString(what());
}

ShelfStore::ShelfStore(const QString& dataDirectory)
    : m_directory(QDir::cleanPath(dataDirectory + QStringLiteral("/Shelf")))
{
    if (const QString error = platform::makePrivateDirectory(dataDirectory); !error.isEmpty())
        throw ShelfError(error);
    if (const QString error = platform::makePrivateDirectory(m_directory); !error.isEmpty())
        throw ShelfError(error);
    // A link in its place would let deletions reach into another folder.
    if (!fileCopy::isRealDirectory(m_directory))
        throw ShelfError(QStringLiteral("%1 is not a folder").arg(m_directory));
}

QString ShelfStore::indexPath() const
{
    return m_directory + QStringLiteral("/index.json");
}

QString ShelfStore::itemDirectory(const ShelfItem& item) const
{
    return m_directory + QLatin1Char('/') + itemFolderName(item);
}

QString ShelfStore::copyPath(const ShelfItem& item) const
{
    return itemDirectory(item) + QLatin1Char('/') + item.name;
}

std::optional<QList<ShelfItem>> ShelfStore::readIndex() const
{
    // Never more than the limit, and never a named pipe or a device in the index's place:
    // opening one would wait for a writer forever.
    const ownFiles::Read read = ownFiles::readFile(indexPath(), shelfIndex::maxIndexBytes);
    if (read.outcome != ownFiles::Read::Outcome::Read) {
        if (read.outcome != ownFiles::Read::Outcome::Missing)
            qCWarning(lcShelf).noquote() << "the shelf index" << indexPath() << "is not read:" << read.problem;
        return std::nullopt;
    }
    return shelfIndex::decode(read.bytes);
}

QList<ShelfItem> ShelfStore::load(bool* recovered)
{
    if (recovered)
        *recovered = false;
    if (!fileCopy::exists(indexPath()))
        return recoverFromFolders();
    std::optional<QList<ShelfItem>> items = readIndex();
    if (!items) {
        keepDamagedIndexAside();
        if (recovered)
            *recovered = true;
        return recoverFromFolders();
    }
    return present(*items);
}

QList<ShelfItem> ShelfStore::present(const QList<ShelfItem>& items) const
{
    QList<ShelfItem> present;
    for (const ShelfItem& item : items) {
        if (fileCopy::exists(copyPath(item)) && fileCopy::isRealDirectory(itemDirectory(item)))
            present.append(item);
    }
    return present;
}

QString ShelfStore::refusalToShelve(const QString& source) const
{
    // A link is shelved as a link, never followed: it cannot copy the shelf.
    const QFileInfo info(source);
    if (!info.exists() || info.isSymLink())
        return {};
    const QString from = info.canonicalFilePath();
    const QString shelf = QFileInfo(m_directory).canonicalFilePath();
    if (from.isEmpty() || shelf.isEmpty())
        return {};
    const QString slash = QStringLiteral("/");
    const QString fromFolder = from.endsWith(slash) ? from : from + slash;
    if (shelf == from || shelf.startsWith(fromFolder))
        return QStringLiteral("cannot shelve '%1': it contains the shelf %2").arg(source, m_directory);
    if (from.startsWith(shelf + slash))
        return QStringLiteral("cannot shelve '%1': it is on the shelf already").arg(source);
    return {};
}

void ShelfStore::keepDamagedIndexAside()
{
    const QString aside = indexPath() + QStringLiteral(".damaged-")
                        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const bool moved = QFile::rename(indexPath(), aside);
    qCWarning(lcShelf).noquote() << "the shelf index" << indexPath() << "is damaged;"
                                 << (moved ? QStringLiteral("kept as %1,").arg(aside) : QStringLiteral("left in place,"))
                                 << "the shelf is rebuilt from its item folders";
}

QList<ShelfItem> ShelfStore::recoverFromFolders() const
{
    QList<ShelfItem> items;
    for (const QString& entry : entriesOf(m_directory)) {
        const std::optional<QUuid> id = shelfItems::parseId(entry);
        const QString folder = m_directory + QLatin1Char('/') + entry;
        if (!id || entry != shelfItems::canonicalId(*id) || !fileCopy::isRealDirectory(folder))
            continue;
        if (const std::optional<QString> name = soleCopyIn(folder))
            items.append(ShelfItem{*id, *name, modifiedAt(folder)});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const ShelfItem& a, const ShelfItem& b) { return a.addedAt > b.addedAt; });
    return items;
}

bool ShelfStore::save(const QList<ShelfItem>& items)
{
    // A new file renamed over the old one: a crash leaves the old index or the new one,
    // and a link in the index's place is replaced, never written through. No fsync: it runs
    // on the main thread and would wait for every other write pending on the disk (a large
    // copy in progress); the file systems in use commit a replacing rename in order.
    const QString error = ownFiles::replaceFile(QFile::encodeName(indexPath()), shelfIndex::encode(items), false);
    if (!error.isEmpty())
        qCWarning(lcShelf).noquote() << error;
    return error.isEmpty();
}

fileCopy::Result ShelfStore::copyFile(const ShelfItem& item, const QString& source, const fileCopy::Control& control)
{
    if (!shelfItems::isValidName(item.name))
        return {fileCopy::Failure::Other, QStringLiteral("'%1' cannot name a file").arg(item.name)};
    const QString folder = itemDirectory(item);
    if (const QString error = platform::makePrivateDirectory(folder); !error.isEmpty())
        return {fileCopy::Failure::Other, error};
    if (!fileCopy::isRealDirectory(folder))
        return {fileCopy::Failure::Other, QStringLiteral("%1 is not a folder").arg(folder)};
    const QString target = copyPath(item);
    if (fileCopy::exists(target))
        return {};
    if (const QString refusal = refusalToShelve(source); !refusal.isEmpty())
        return {fileCopy::Failure::Other, refusal};
    const QString partial = target + partialSuffix;
    fileCopy::removeTree(partial);
    fileCopy::Result result = fileCopy::copyTree(source, partial, control);
    if (result.ok() && ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        result = {fileCopy::Failure::Other, QStringLiteral("cannot rename %1").arg(partial)};
    if (!result.ok())
        fileCopy::removeTree(partial);
    return result;
}

void ShelfStore::removeFiles(const ShelfItem& item)
{
    const QString folder = itemDirectory(item);
    if (fileCopy::isRealDirectory(folder))
        fileCopy::removeTree(folder);
}

void ShelfStore::pruneOrphans(const QList<ShelfItem>& listed)
{
    QSet<QString> names;
    for (const ShelfItem& item : listed) {
        names.insert(itemFolderName(item));
        fileCopy::removeTree(copyPath(item) + partialSuffix);
    }
    for (const QString& entry : entriesOf(m_directory)) {
        const std::optional<QUuid> id = shelfItems::parseId(entry);
        // Only the folders this store makes: upper-case ids, real folders.
        if (!id || entry != shelfItems::canonicalId(*id) || names.contains(entry))
            continue;
        const QString folder = m_directory + QLatin1Char('/') + entry;
        if (fileCopy::isRealDirectory(folder))
            fileCopy::removeTree(folder);
    }
}

} // namespace vantor
