/*
 * Implements the shelf subcommands. Listing reads the shelf index directly. Add, remove and clear
 * first ask a running Vantor through callRunning, and only when none is running do they change the
 * shelf folder and its index themselves while holding the shelf lock. Adding checks every path and
 * asks the store for a refusal before anything is copied, so a bad argument leaves the shelf
 * untouched. On the direct paths the index and the copies stay in step: copies are deleted again
 * when a later copy or the index write fails, and item files are deleted only after the index no
 * longer lists them.
 */
#include "cli/ShelfCommand.h"

#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/ListCommand.h"
#include "platform/Locations.h"
#include "shelf/FileCopy.h"
#include "shelf/ShelfStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace vantor::cli {

namespace {

// A copy of gigabytes may take minutes; the running Vantor answers when it is done.
constexpr int addTimeoutMs = std::numeric_limits<int>::max();

QString shelfFolder()
{
    // The listing's JSON paths are built from this same folder, so they point at the copies
    // themselves.
    return platform::dataDirectory() + QStringLiteral("/Shelf");
}

} // namespace

std::optional<QList<ShelfItem>> listedShelfItems(std::FILE* err)
{
    // Listing creates nothing: no shelf folder is an empty shelf.
    if (!fileCopy::isRealDirectory(shelfFolder()))
        return QList<ShelfItem>();
    try {
        const ShelfStore store(platform::dataDirectory());
        // A folder without an index file also counts as an empty shelf, not an error.
        if (!fileCopy::exists(store.indexPath()))
            return QList<ShelfItem>();
        const std::optional<QList<ShelfItem>> items = store.readIndex();
        // readIndex gives nullopt when the index cannot be read as a list. The command then fails
        // and leaves rebuilding the index to the application.
        if (!items) {
            print(err, QStringLiteral("vantor: the shelf index %1 is damaged; Vantor rebuilds it when it starts\n")
                           .arg(store.indexPath()));
            return std::nullopt;
        }
        // The same items the application shows: an item folder replaced by a link is not one.
        return store.present(*items);
    } catch (const ShelfError& error) {
        print(err, QStringLiteral("vantor: cannot read the shelf: %1\n").arg(error.message()));
        return std::nullopt;
    }
}

namespace {

int listShelf(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    bool json = false;
    for (const QString& argument : arguments) {
        // Only --json is accepted, and repeating it does nothing more; any other argument gives a
        // usage error before the shelf is read.
        if (argument != QLatin1String("--json"))
            return usageError(err, QStringLiteral("shelf list: unknown option '%1'").arg(argument));
        json = true;
    }
    const std::optional<QList<ShelfItem>> items = listedShelfItems(err);
    if (!items)
        return Failure;
    const QString folder = shelfFolder();
    if (json) {
        QJsonArray array;
        for (const ShelfItem& item : *items) {
            // The canonical id serves both as the listed id and as the item's folder name, so path
            // is the Shelf folder, then the id, then the item's name.
            const QString id = shelfItems::canonicalId(item.id);
            array.append(QJsonObject{
                {QStringLiteral("id"), id},
                {QStringLiteral("name"), item.name},
                {QStringLiteral("addedAt"), item.addedAt.toUTC().toString(Qt::ISODateWithMs)},
                {QStringLiteral("path"), QString(folder + QLatin1Char('/') + id + QLatin1Char('/') + item.name)},
            });
        }
        print(out, QJsonDocument(array).toJson(QJsonDocument::Indented));
        return Success;
    }
    QByteArray text;
    for (const ShelfItem& item : *items) {
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(shelfItems::canonicalId(item.id),
                         item.addedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                         terminalPreview(item.name, 100))
                    .toUtf8();
    }
    print(out, text);
    return Success;
}

// Adds to the shelf of a Vantor that is not running, under the shelf lock.
int addDirectly(const QStringList& paths, std::FILE* out, std::FILE* err)
{
    ShelfStore store(platform::dataDirectory());
    // The lock lives until the function returns, so it covers the load, every copy and the save.
    const ShelfLock lock(store.directory(), true);
    // Read before copying: a shelf rebuilt from its folders would count the new copies twice.
    const QList<ShelfItem> shelved = store.load();
    QList<ShelfItem> added;
    for (const QString& path : paths) {
        // Each path gets a fresh UUID and keeps its own file name as the item name.
        const ShelfItem item{QUuid::createUuid(), QFileInfo(path).fileName(), QDateTime::currentDateTimeUtc()};
        const fileCopy::Result result = store.copyFile(item, path);
        if (!result.ok()) {
            // Deletes the failed item's partial copy and every copy made earlier in this call, so
            // the folder holds no copies the index does not list.
            store.removeFiles(item);
            for (const ShelfItem& done : std::as_const(added))
                store.removeFiles(done);
            print(err, QStringLiteral("vantor: could not copy to the shelf: %1\n").arg(result.message));
            return Failure;
        }
        added.append(item);
    }
    // New items are placed ahead of those already shelved: for paths a and b the index becomes a,
    // b, then the older items in their previous order.
    if (!store.save(added + shelved)) {
        for (const ShelfItem& done : std::as_const(added))
            store.removeFiles(done);
        print(err, QStringLiteral("vantor: cannot write the shelf index %1\n").arg(store.indexPath()));
        return Failure;
    }
    // Ids are printed only after the index is saved, so every printed id names an item the index
    // lists.
    for (const ShelfItem& item : std::as_const(added))
        print(out, shelfItems::canonicalId(item.id) + QLatin1Char('\n'));
    return Success;
}

int addToShelf(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("shelf add needs at least one file or folder"));
    QStringList paths;
    for (const QString& argument : arguments) {
        // Relative paths are made absolute and cleaned, so "photos/" given from /work becomes
        // /work/photos and its name is "photos" instead of empty.
        const QString path = QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        // Arguments are checked in order, and the first one that is missing or has an unacceptable
        // name ends the command with nothing copied.
        if (!fileCopy::exists(path)) {
            print(err, QStringLiteral("vantor: shelf add: '%1' does not exist\n").arg(argument));
            return Failure;
        }
        if (!shelfItems::isValidName(QFileInfo(path).fileName())) {
            print(err, QStringLiteral("vantor: shelf add: '%1' cannot be shelved\n").arg(argument));
            return Failure;
        }
        paths.append(path);
    }
    // Refused before anything is copied, whether the running application or this process
    // would copy.
    const ShelfStore store(platform::dataDirectory());
    // Refusals are asked for only once every path exists and has a valid name; the first non-empty
    // refusal is printed as the reason.
    for (const QString& path : std::as_const(paths)) {
        if (const QString refusal = store.refusalToShelve(path); !refusal.isEmpty()) {
            print(err, QStringLiteral("vantor: shelf add: %1\n").arg(refusal));
            return Failure;
        }
    }
    // The timeout is unbounded because the application answers only after copying. notRunning
    // selects the direct path, and any other call without a reply counts as a failure.
    const RunningCall call = callRunning(QStringLiteral("shelfAdd"), {paths}, err, addTimeoutMs, true);
    if (call.notRunning)
        return addDirectly(paths, out, err);
    if (!call.reply)
        return Failure;
    // The reply carries the new ids as a string list in its first argument, printed one per line
    // as the direct path prints them.
    const QStringList ids = call.reply->arguments().value(0).toStringList();
    for (const QString& id : ids)
        print(out, id + QLatin1Char('\n'));
    return Success;
}

int removeDirectly(const QUuid& id, std::FILE* err)
{
    ShelfStore store(platform::dataDirectory());
    const ShelfLock lock(store.directory(), true);
    QList<ShelfItem> items = store.load();
    // Items are matched by UUID, so any spelling of the id that parseId accepted finds the same
    // item.
    const auto found = std::find_if(items.begin(), items.end(), [&](const ShelfItem& item) { return item.id == id; });
    if (found == items.end()) {
        print(err, QStringLiteral("vantor: there is no shelf item with id %1\n").arg(shelfItems::canonicalId(id)));
        return Failure;
    }
    const ShelfItem item = *found;
    items.erase(found);
    // The index is saved before the files are deleted. If the save fails, the item and its files
    // both stay, and the index never lists an item whose files are gone.
    if (!store.save(items)) {
        print(err, QStringLiteral("vantor: cannot write the shelf index %1\n").arg(store.indexPath()));
        return Failure;
    }
    store.removeFiles(item);
    return Success;
}

int removeFromShelf(const QStringList& arguments, std::FILE* err)
{
    if (arguments.size() != 1)
        return usageError(err, QStringLiteral("shelf remove needs exactly one item id"));
    // An id that does not parse fails here, before any call. The application always receives the
    // canonical form of the id.
    const std::optional<QUuid> id = shelfItems::parseId(arguments.first());
    if (!id)
        return usageError(err, QStringLiteral("shelf remove: '%1' is not a shelf item id").arg(arguments.first()));
    const RunningCall call = callRunning(QStringLiteral("shelfRemove"), {shelfItems::canonicalId(*id)}, err, 5000, true);
    if (call.notRunning)
        return removeDirectly(*id, err);
    return call.reply ? Success : Failure;
}

int clearDirectly(std::FILE* err)
{
    ShelfStore store(platform::dataDirectory());
    const ShelfLock lock(store.directory(), true);
    const QList<ShelfItem> items = store.load();
    // Same order as removal: the index is emptied first, and the files of the items loaded before
    // are deleted only after that write succeeded.
    if (!store.save({})) {
        print(err, QStringLiteral("vantor: cannot write the shelf index %1\n").arg(store.indexPath()));
        return Failure;
    }
    for (const ShelfItem& item : items)
        store.removeFiles(item);
    return Success;
}

int clearShelf(const QStringList& arguments, std::FILE* err)
{
    if (!arguments.isEmpty())
        return usageError(err, QStringLiteral("shelf clear takes no arguments"));
    // Remove and clear wait at most 5000 ms for the application, unlike add.
    const RunningCall call = callRunning(QStringLiteral("shelfClear"), {}, err, 5000, true);
    if (call.notRunning)
        return clearDirectly(err);
    return call.reply ? Success : Failure;
}

} // namespace

int shelfCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    // value(0) gives an empty string when there are no arguments, and that falls through to the
    // usage message below.
    const QString sub = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    try {
        if (sub == QLatin1String("add"))
            return addToShelf(rest, out, err);
        if (sub == QLatin1String("list"))
            return listShelf(rest, out, err);
        if (sub == QLatin1String("remove"))
            return removeFromShelf(rest, err);
        if (sub == QLatin1String("clear"))
            return clearShelf(rest, err);
    } catch (const ShelfError& error) {
        print(err, QStringLiteral("vantor: cannot open the shelf: %1\n").arg(error.message()));
        return Failure;
    }
    // Reached only when sub matched none of the four commands.
    if (sub.isEmpty())
        return usageError(err, QStringLiteral("shelf needs a command: add, list, remove or clear"));
    return usageError(err, QStringLiteral("shelf: unknown command '%1'").arg(sub));
}

} // namespace vantor::cli
