/*
 * Tests ShelfStore, which keeps copies of shelved files and folders in item folders named by id
 * inside a private shelf directory, with an index file beside them. save and load round-trip the
 * item list; load leaves out items whose copy is missing, and when the index is unusable it sets
 * the file aside as index.json.damaged-*, rebuilds the list from well-formed item folders and
 * reports this through its out flag. pruneOrphans then removes item folders that are not in the
 * list, and removeFiles deletes one item. copyFile works through a ".partial" path and refuses
 * sources holding the shelf or lying on it; the tests check modes, links, sparse files,
 * cancellation and failures.
 */
#include "shelf/FileCopy.h"
#include "shelf/ShelfIndex.h"
#include "shelf/ShelfStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace vantor {
namespace {

// Two well-formed upper-case ids; item() dereferences parseId's result, so only ids it accepts may
// be passed there.
const QString validId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
const QString otherId = QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7");

// Creates missing parent folders first. An empty permission set is skipped rather than applied,
// since applying it would leave a file with no permission bits.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// A file that cannot be read yields an empty array, which the comparisons then catch.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat reports a link's own mode rather than its target's; the mask keeps the permission, set-id
// and sticky bits and drops the file type. If lstat fails the zeroed struct gives 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class ShelfStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = test::makeTempDir(dir);
        data = root + QStringLiteral("/data");
        // The data folder does not exist yet; the first test shows the store creating the shelf as
        // a 0700 folder.
        store = std::make_unique<ShelfStore>(data);
        shelf = store->directory();
    }

    ShelfItem item(const QString& id, const QString& name) const
    {
        return ShelfItem{*shelfItems::parseId(id), name, QDateTime::currentDateTimeUtc()};
    }

    QTemporaryDir dir;
    QString root;
    QString data;
    QString shelf;
    std::unique_ptr<ShelfStore> store;
};

// Besides the modes, the index holds no spaces, and load on a clean index reports no recovery and
// keeps addedAt to the millisecond.
TEST_F(ShelfStoreTest, CreatesPrivateFoldersAndRoundTripsTheIndex)
{
    EXPECT_EQ(modeOf(shelf), mode_t(0700));
    const ShelfItem a = item(validId, QStringLiteral("a.txt"));
    const ShelfItem b = item(otherId, QStringLiteral("Ordner"));
    writeFile(store->copyPath(a), "a");
    QDir().mkpath(store->copyPath(b));
    ASSERT_TRUE(store->save({a, b}));
    EXPECT_EQ(modeOf(store->indexPath()), mode_t(0600));
    EXPECT_FALSE(readFile(store->indexPath()).contains(' '));

    bool recovered = true;
    const QList<ShelfItem> loaded = store->load(&recovered);
    EXPECT_FALSE(recovered);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0).id, a.id);
    EXPECT_EQ(loaded.at(1).name, QStringLiteral("Ordner"));
    EXPECT_EQ(loaded.at(0).addedAt.toMSecsSinceEpoch(), a.addedAt.toMSecsSinceEpoch());
}

TEST_F(ShelfStoreTest, LoadLeavesOutItemsWhoseCopyIsMissingAndPruneRemovesTheirLeftovers)
{
    const ShelfItem complete = item(validId, QStringLiteral("done.bin"));
    const ShelfItem interrupted = item(otherId, QStringLiteral("big.iso"));
    writeFile(store->copyPath(complete), "x");
    // Only the ".partial" copy exists for this item, as after an interrupted copy.
    writeFile(store->copyPath(interrupted) + QStringLiteral(".partial"), "half");
    store->save({interrupted, complete});

    const QList<ShelfItem> loaded = store->load();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first().id, complete.id);
    // Removes the interrupted item's folder, which load left out, while the complete copy stays.
    store->pruneOrphans(loaded);
    EXPECT_FALSE(QFileInfo::exists(store->itemDirectory(interrupted)));
    EXPECT_TRUE(QFileInfo::exists(store->copyPath(complete)));
}

// Hostile or damaged indexes: none of them may reach outside the shelf, crash, or delete
// anything but an item folder of our own making.
struct HostileIndex {
    // Becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char* label;
    QByteArray content;
};

class HostileIndexTest : public ShelfStoreTest, public ::testing::WithParamInterface<HostileIndex> {};

// Each parameter is a damaged or hostile index. Around it lie a victim folder outside the shelf, a
// link named like an item folder pointing at it, stray files, a lower-case id folder, one genuine
// unindexed item and a half-copied one.
TEST_P(HostileIndexTest, IsKeptAsideAndTheShelfIsRebuiltFromValidFolders)
{
    // Outside the shelf, reachable by "../" names and by a link named like an item folder.
    const QString victim = root + QStringLiteral("/victim");
    writeFile(victim + QStringLiteral("/precious.txt"), "keep me");
    writeFile(data + QStringLiteral("/history.sqlite"), "db");
    const QString linkId = QStringLiteral("11111111-2222-4333-8444-555555555555");
    // The link's name is a well-formed id, so only its being a link keeps it from being treated as
    // an item folder.
    ASSERT_TRUE(QFile::link(victim, shelf + QLatin1Char('/') + linkId));
    // Things in the shelf folder that are not ours.
    writeFile(shelf + QStringLiteral("/notes.txt"), "stray");
    QDir().mkpath(shelf + QStringLiteral("/tmp"));
    writeFile(shelf + QLatin1Char('/') + otherId.toLower() + QStringLiteral("/x"), "lower-case folder");
    // One genuine item without an entry, and a half-copied one.
    writeFile(shelf + QLatin1Char('/') + validId + QStringLiteral("/report.pdf"), "pdf");
    writeFile(shelf + QStringLiteral("/AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE/big.iso.partial"), "half");
    writeFile(store->indexPath(), GetParam().content);

    bool recovered = false;
    const QList<ShelfItem> loaded = store->load(&recovered);
    EXPECT_TRUE(recovered);
    ASSERT_EQ(loaded.size(), 1);
    // Only the genuine folder is rebuilt, and its name comes from the one file inside it.
    EXPECT_EQ(shelfItems::canonicalId(loaded.first().id), validId);
    EXPECT_EQ(loaded.first().name, QStringLiteral("report.pdf"));
    const QStringList aside = QDir(shelf).entryList({QStringLiteral("index.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    // The first 64 bytes of the set-aside file match the damaged index, so it is kept as it was
    // rather than rewritten.
    EXPECT_EQ(readFile(shelf + QLatin1Char('/') + aside.first()).left(64), GetParam().content.left(64));

    // A full cycle: prune, save, then remove every loaded item. Only the half-copied item folder
    // may disappear; the victim, the link, the data file, strays and the lower-case folder all
    // survive.
    store->pruneOrphans(loaded);
    store->save(loaded);
    for (const ShelfItem& shelved : loaded)
        store->removeFiles(shelved);
    EXPECT_EQ(readFile(victim + QStringLiteral("/precious.txt")), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(shelf + QLatin1Char('/') + linkId).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/history.sqlite")));
    EXPECT_TRUE(QFileInfo::exists(shelf + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(shelf + QStringLiteral("/tmp")));
    EXPECT_TRUE(QFileInfo::exists(shelf + QLatin1Char('/') + otherId.toLower() + QStringLiteral("/x")));
    EXPECT_FALSE(QFileInfo::exists(shelf + QStringLiteral("/AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE")));
}

// Builds one index record; the name is inserted raw, so callers pass it quoted for a string or
// unquoted for a number.
QByteArray entry(const QByteArray& id, const QByteArray& name)
{
    return "{\"id\":\"" + id + "\",\"name\":" + name + ",\"addedAt\":1}";
}

const QByteArray linkIdBytes = "11111111-2222-4333-8444-555555555555";

// The cases cover broken JSON, a non-array root, names that climb out or hold a slash, "..", NUL
// or nothing, malformed or duplicate ids, a missing addedAt, a numeric name, and a file 16 bytes
// over shelfIndex::maxIndexBytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileIndexTest,
    ::testing::Values(
        HostileIndex{"invalid_json", "[{\"id\":"},
        HostileIndex{"not_an_array", "{\"id\":\"x\"}"},
        HostileIndex{"name_climbs_out", "[" + entry(linkIdBytes, "\"../../victim\"") + "]"},
        HostileIndex{"name_with_slash", "[" + entry(linkIdBytes, "\"precious/../x\"") + "]"},
        HostileIndex{"name_dot_dot", "[" + entry(linkIdBytes, "\"..\"") + "]"},
        HostileIndex{"name_with_nul", "[" + entry(linkIdBytes, "\"a\\u0000b\"") + "]"},
        HostileIndex{"empty_name", "[" + entry(linkIdBytes, "\"\"") + "]"},
        HostileIndex{"id_with_braces", "[" + entry("{11111111-2222-4333-8444-555555555555}", "\"a\"") + "]"},
        HostileIndex{"id_is_a_path", "[" + entry("../victim", "\"precious.txt\"") + "]"},
        HostileIndex{"id_too_short", "[" + entry("1234", "\"a\"") + "]"},
        HostileIndex{"duplicate_ids", "[" + entry(linkIdBytes, "\"a\"") + "," + entry(linkIdBytes, "\"b\"") + "]"},
        HostileIndex{"missing_added_at", "[{\"id\":\"" + linkIdBytes + "\",\"name\":\"a\"}]"},
        HostileIndex{"name_not_a_string", "[" + entry(linkIdBytes, "42") + "]"},
        HostileIndex{"huge_file", "[" + QByteArray(shelfIndex::maxIndexBytes + 16, ' ') + "]"}),
    [](const ::testing::TestParamInfo<HostileIndex>& param) { return std::string(param.param.label); });

TEST_F(ShelfStoreTest, AnIndexLinkedElsewhereIsReplacedNotWrittenThrough)
{
    const QString outside = root + QStringLiteral("/elsewhere.json");
    writeFile(outside, "[]");
    // The index path is a link to a file outside the shelf.
    ASSERT_TRUE(QFile::link(outside, store->indexPath()));
    ASSERT_TRUE(store->save({}));
    // save replaces the link with a regular file and leaves the outside file's "[]" as it was.
    EXPECT_FALSE(QFileInfo(store->indexPath()).isSymLink());
    EXPECT_EQ(readFile(outside), QByteArray("[]"));
}

TEST_F(ShelfStoreTest, CopiesFoldersPrivatelyKeepingLinksAsLinksAndTheOwnersExecuteBit)
{
    const QString source = root + QStringLiteral("/Projekt");
    // Source modes: run.sh is 0705, data.txt is 0444, and a link in the folder points to a secret
    // folder outside it.
    writeFile(source + QStringLiteral("/run.sh"), "#!/bin/sh\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    writeFile(source + QStringLiteral("/sub/data.txt"), "data", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeFile(root + QStringLiteral("/secret/outside.txt"), "outside");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/secret"), source + QStringLiteral("/link")));

    const ShelfItem folder = item(validId, QStringLiteral("Projekt"));
    ASSERT_TRUE(store->copyFile(folder, source).ok());
    const QString copy = store->copyPath(folder);
    EXPECT_EQ(modeOf(store->itemDirectory(folder)), mode_t(0700));
    EXPECT_EQ(modeOf(copy), mode_t(0700));
    EXPECT_EQ(modeOf(copy + QStringLiteral("/sub")), mode_t(0700));
    // Group and other bits are dropped and the owner gets read and write; the owner's execute bit
    // alone is kept, so 0705 becomes 0700 and 0444 becomes 0600.
    EXPECT_EQ(modeOf(copy + QStringLiteral("/run.sh")), mode_t(0700));
    EXPECT_EQ(modeOf(copy + QStringLiteral("/sub/data.txt")), mode_t(0600));
    EXPECT_EQ(readFile(copy + QStringLiteral("/sub/data.txt")), QByteArray("data"));
    // The link is copied as a link, not followed.
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/link")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".partial")));

    // Removing the item removes the link, never what it points to.
    store->removeFiles(folder);
    // removeFiles deletes the whole item folder, including the copied link.
    EXPECT_FALSE(QFileInfo::exists(store->itemDirectory(folder)));
    EXPECT_EQ(readFile(root + QStringLiteral("/secret/outside.txt")), QByteArray("outside"));
}

TEST_F(ShelfStoreTest, ALeftoverPartialIsReplacedAndAnExistingCopyKept)
{
    const QString source = root + QStringLiteral("/a.txt");
    writeFile(source, "new");
    const ShelfItem file = item(validId, QStringLiteral("a.txt"));
    // A stale ".partial" from an earlier attempt must not block or mix into the new copy.
    writeFile(store->copyPath(file) + QStringLiteral(".partial"), "stale partial");
    ASSERT_TRUE(store->copyFile(file, source).ok());
    EXPECT_EQ(readFile(store->copyPath(file)), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(store->copyPath(file) + QStringLiteral(".partial")));

    writeFile(source, "changed");
    // A copy that already exists is kept: the changed source does not replace "new".
    ASSERT_TRUE(store->copyFile(file, source).ok());
    EXPECT_EQ(readFile(store->copyPath(file)), QByteArray("new"));
}

TEST_F(ShelfStoreTest, AFailedCopyLeavesNoPartialAndSaysWhy)
{
    const QString source = root + QStringLiteral("/locked");
    writeFile(source + QStringLiteral("/ok.txt"), "ok");
    // WriteOwner alone gives mode 0200, so the owner cannot read the file.
    writeFile(source + QStringLiteral("/z-unreadable.txt"), "no", QFile::WriteOwner);
    const ShelfItem folder = item(validId, QStringLiteral("locked"));
    const fileCopy::Result result = store->copyFile(folder, source);
    // root ignores file modes, so the read would succeed and nothing here could be checked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failure, fileCopy::Failure::Other);
    // The message names the file that could not be read.
    EXPECT_TRUE(result.message.contains(QStringLiteral("z-unreadable.txt")));
    EXPECT_FALSE(fileCopy::exists(store->copyPath(folder) + QStringLiteral(".partial")));
    EXPECT_FALSE(fileCopy::exists(store->copyPath(folder)));
}

TEST_F(ShelfStoreTest, ACopyCanBeCancelled)
{
    const QString source = root + QStringLiteral("/big.bin");
    writeFile(source, QByteArray(1024, 'x'));
    // The flag is set before the copy starts, so copyFile must stop at once with Cancelled and
    // leave no copy.
    std::atomic<bool> cancel{true};
    fileCopy::Control control;
    control.cancel = &cancel;
    const ShelfItem file = item(validId, QStringLiteral("big.bin"));
    EXPECT_EQ(store->copyFile(file, source, control).failure, fileCopy::Failure::Cancelled);
    EXPECT_FALSE(fileCopy::exists(store->copyPath(file)));
}

TEST_F(ShelfStoreTest, ANamedPipeInPlaceOfTheIndexIsSetAsideWithoutWaitingForAWriter)
{
    const ShelfItem file = item(validId, QStringLiteral("a.txt"));
    writeFile(store->copyPath(file), "a");
    // Opening a FIFO for reading without O_NONBLOCK blocks until a writer opens it, so a plain
    // open in load would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store->indexPath()).constData(), 0600), 0);

    // Loads on another thread so the test can time out instead of hanging.
    auto loading = std::async(std::launch::async, [this] {
        bool recovered = false;
        const QList<ShelfItem> items = store->load(&recovered);
        return std::make_pair(items, recovered);
    });
    if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Lets the blocked reader go, so that the failure is reported rather than hung.
        const int writer = ::open(QFile::encodeName(store->indexPath()).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        FAIL() << "loading the shelf waits on a named pipe";
    }
    const auto [items, recovered] = loading.get();
    // The pipe counts as a damaged index: recovery is reported and the item comes back from its
    // folder.
    EXPECT_TRUE(recovered);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().id, file.id);
    // readIndex finds no index once the pipe has been set aside.
    EXPECT_EQ(store->readIndex(), std::nullopt);
}

TEST_F(ShelfStoreTest, AFolderThatHoldsTheShelfOrLiesOnItIsRefusedBeforeCopying)
{
    const ShelfItem onShelf = item(otherId, QStringLiteral("a.txt"));
    writeFile(store->copyPath(onShelf), "a");
    const QString linkToData = root + QStringLiteral("/link-to-data");
    ASSERT_TRUE(QFile::link(data, linkToData));
    const QString linkToRoot = dir.path() + QStringLiteral("/link-to-root");
    ASSERT_TRUE(QFile::link(root, linkToRoot));
    const struct {
        const char* what;
        QString source;
        // Pointing at a one-byte empty string means the source may be shelved.
        const char* refusal; // empty: may be shelved
    } cases[] = {
        {"the data folder", data, "contains the shelf"},
        {"a folder above it", root, "contains the shelf"},
        {"the shelf itself", shelf, "contains the shelf"},
        {"the data folder reached through a link", linkToRoot + QStringLiteral("/data"), "contains the shelf"},
        {"an item folder", store->itemDirectory(onShelf), "on the shelf already"},
        {"a shelved copy", store->copyPath(onShelf), "on the shelf already"},
        {"a link to the data folder, shelved as a link", linkToData, ""},
        {"a folder beside it", root + QStringLiteral("/beside"), ""},
    };
    // Created before the loop so refusalToShelve sees an existing folder.
    QDir().mkpath(root + QStringLiteral("/beside"));
    for (const auto& c : cases) {
        const QString refusal = store->refusalToShelve(c.source);
        // Tests the first character, so an empty refusal string means the source is allowed.
        if (*c.refusal == 0) {
            EXPECT_TRUE(refusal.isEmpty()) << c.what << ": " << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << c.what << ": " << refusal.toStdString();
        const ShelfItem copy = item(validId, QStringLiteral("copy"));
        // copyFile must give the same refusal text and leave no ".partial" behind.
        const fileCopy::Result result = store->copyFile(copy, c.source);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.message, refusal) << c.what;
        EXPECT_FALSE(fileCopy::exists(store->copyPath(copy) + QStringLiteral(".partial"))) << c.what;
    }
}

TEST_F(ShelfStoreTest, ASparseFileKeepsItsHoles)
{
    // A 2 GiB file with "middle" at 300 MiB and "end" in its last 3 bytes; the rest is holes.
    constexpr off_t size = off_t(2) * 1024 * 1024 * 1024;
    constexpr off_t dataAt = 300 * 1024 * 1024;
    const QString source = root + QStringLiteral("/disk.img");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.seek(dataAt));
        file.write("middle");
        ASSERT_TRUE(file.seek(size - 3));
        file.write("end");
    }
    const ShelfItem image = item(validId, QStringLiteral("disk.img"));
    ASSERT_TRUE(store->copyFile(image, source).ok());

    struct stat copied {};
    ASSERT_EQ(::stat(QFile::encodeName(store->copyPath(image)).constData(), &copied), 0);
    EXPECT_EQ(copied.st_size, size);
    // Two data blocks, however large the file system's blocks are; never the 2 GiB.
    EXPECT_LT(copied.st_blocks * 512, 4 * 1024 * 1024);
    QFile copy(store->copyPath(image));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.seek(dataAt - 2));
    // The two bytes before the data read back as zeros from the hole.
    EXPECT_EQ(copy.read(8), QByteArray("\0\0middle", 8));
    ASSERT_TRUE(copy.seek(size - 3));
    EXPECT_EQ(copy.read(3), QByteArray("end"));
}

TEST_F(ShelfStoreTest, AShelfFolderThatIsALinkIsRefused)
{
    const QString otherData = root + QStringLiteral("/other");
    QDir().mkpath(otherData);
    QDir().mkpath(root + QStringLiteral("/target"));
    // The shelf folder inside the data folder is a link to another folder.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/target"), otherData + QStringLiteral("/Shelf")));
    // Constructing a store over it throws ShelfError instead of using the linked folder.
    EXPECT_THROW(ShelfStore{otherData}, ShelfError);
}

} // namespace
} // namespace vantor
