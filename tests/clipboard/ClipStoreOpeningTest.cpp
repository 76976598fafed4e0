// Opening history files: migrations from an old file, files the store must refuse,
// file modes, folders and links that are not the store's, and sharing the file with
// another process.

#include "StoreTestSupport.h"

#include "TestSupport.h"
#include "clipboard/ClipStore.h"
#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

namespace vantor::test {
namespace {

// The identifiers in the order a fully migrated file records them. recordedMigrations joins them
// the same way for a direct comparison.
const QString allMigrations =
    QStringLiteral("v1,v2-useCount,v3-pinOrder,v4-lookupIndexes,v5-searchIndex");

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros cannot be used in a
// function that returns a value. The mode is then set to 0644, so the copy never carries whatever
// mode the fixture has in the source tree.
QString copyFixture(const QTemporaryDir& dir)
{
    const QString target = dir.path() + QStringLiteral("/history.sqlite");
    const QString fixture = sourcePath(QStringLiteral("clipboard/data/history-v1.sqlite"));
    EXPECT_TRUE(QFile::copy(fixture, target)) << fixture.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::ReadOther);
    return target;
}

// Rowid order is the order the migrations were recorded in.
QString recordedMigrations(RawDatabase& raw)
{
    return raw.rows(QStringLiteral("SELECT identifier FROM vantor_migrations ORDER BY rowid"))
        .join(QLatin1Char(','));
}

TEST(ClipStoreMigrationTest, FileWithOnlyTheFirstMigrationIsBroughtUpToDate)
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir);
    {
        // Scoped so the store closes before the raw connection inspects the file.
        ClipStore store(dir.path());
        const QList<ClipItem> clips = store.fetchAll(500);
        ASSERT_EQ(clips.size(), 6);
        const ClipItem& image = clips[1];
        EXPECT_EQ(image.category, ClipCategory::Image);
        // Name, byte count and a creation time with milliseconds in UTC must all survive migration
        // from the first schema.
        EXPECT_EQ(image.imageFileName, QStringLiteral("C0FFEE00-1234-4ABC-8DEF-0123456789AB.png"));
        EXPECT_EQ(image.byteCount, 2048);
        EXPECT_EQ(image.createdAt,
                  QDateTime(QDate(2024, 3, 6), QTime(12, 30, 45, 999), Qt::UTC));
        EXPECT_EQ(clips[0].sourceAppName, QStringLiteral("Visual Studio Code"));
    }
    RawDatabase raw(path);
    EXPECT_EQ(recordedMigrations(raw), allMigrations);
    // Pinned clips are numbered newest first; every use count starts at 0.
    EXPECT_EQ(raw.rows(QStringLiteral(
                  "SELECT id, isPinned, useCount, pinOrder FROM clip ORDER BY id")),
              (QStringList{QStringLiteral("1|1|0|1"), QStringLiteral("2|0|0|0"),
                           QStringLiteral("3|1|0|2"), QStringLiteral("4|0|0|0"),
                           QStringLiteral("5|1|0|0"), QStringLiteral("6|0|0|0")}));
    // Only indexes named clip_% are listed, sorted by name, so the three lookup indexes compare as
    // one string.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM "
                                       "sqlite_schema WHERE type = 'index' AND name LIKE "
                                       "'clip_%' ORDER BY name)")),
              QStringLiteral("clip_on_category_textPrefix,clip_on_createdAt,"
                             "clip_pinned_on_createdAt"));
}

TEST(ClipStoreMigrationTest, MigrationsRunOncePerFile)
{
    QTemporaryDir dir;
    copyFixture(dir);
    {
        ClipStore store(dir.path());
        QList<ClipItem> pinned;
        // Prepending reverses the listed order of the pinned clips.
        for (const ClipItem& clip : store.fetchAll(500))
            if (clip.isPinned)
                pinned.prepend(clip);
        store.savePinOrder(pinned); // oldest first now
    }
    ClipStore reopened(dir.path());
    RawDatabase raw(reopened.directory() + QStringLiteral("/history.sqlite"));
    // The migration numbered the pinned clips 5, 1, 3. The saved reversal gives 3, 1, 5. A second
    // run of "v3-pinOrder" on reopening would have put back 5, 1, 3.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT id FROM clip WHERE isPinned ORDER BY pinOrder")),
              (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(recordedMigrations(raw), allMigrations);
}

TEST(ClipStoreMigrationTest, FailingMigrationKeepsTheCompletedOnes)
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir);
    {
        // A column in the way of "v3-pinOrder" makes that migration fail.
        RawDatabase raw(path);
        // "v3-pinOrder" adds a column with this name, so adding it a second time fails.
        raw.execute(QStringLiteral("ALTER TABLE clip ADD COLUMN pinOrder TEXT"));
    }
    EXPECT_THROW(ClipStore store(dir.path()), StoreError);
    RawDatabase raw(path);
    // v1 and v2 stay recorded and v3 is missing, so each migration commits on its own rather than
    // all of them in one transaction.
    EXPECT_EQ(recordedMigrations(raw), QStringLiteral("v1,v2-useCount"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('clip') "
                                       "WHERE name = 'useCount'")),
              QStringLiteral("1"));
}

// Each case prepares "history.sqlite" in the directory; opening must refuse it unchanged.
struct RefusedFile {
    const char* name;
    std::function<void(const QString& directory)> prepare;
    // Text that the StoreError message must contain.
    QString messagePart;
};

void PrintTo(const RefusedFile& file, std::ostream* out)
{
    *out << file.name;
}

// A valid SQLite file that holds none of the store's tables.
void makeOtherProgramsDatabase(const QString& directory)
{
    RawDatabase raw(directory + QStringLiteral("/history.sqlite"));
    raw.execute(QStringLiteral("CREATE TABLE visits (url TEXT); INSERT INTO visits VALUES ('x')"));
}

// Creates a complete, current history first, so the unknown migration identifier is the only
// reason left to refuse it.
void makeNewerDatabase(const QString& directory)
{
    { ClipStore store(directory); }
    RawDatabase raw(directory + QStringLiteral("/history.sqlite"));
    raw.execute(QStringLiteral("INSERT INTO vantor_migrations VALUES ('v9-fromTheFuture')"));
}

class RefusedFileTest : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFileTest, OpeningThrowsAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/history.sqlite");
    GetParam().prepare(dir.path());
    const bool isDirectory = QFileInfo(path).isDir();
    // A directory has no bytes to compare, so it gets an empty array.
    const QByteArray before = isDirectory ? QByteArray() : readFile(path);
    const int modeBefore = fileMode(path);

    try {
        ClipStore store(dir.path());
        FAIL() << "opened a file it must refuse";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.message().contains(GetParam().messagePart)) << error.what();
    }

    EXPECT_EQ(QFileInfo(path).isDir(), isDirectory);
    if (!isDirectory) {
        EXPECT_EQ(readFile(path), before);
    }
    EXPECT_EQ(fileMode(path), modeBefore);
    // Opening must not switch a refused file to write-ahead logging or write anything beside it.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    testing::Values(
        RefusedFile{"NotADatabase",
                    [](const QString& d) {
                        // 300 copies of a 17-byte line make 5100 bytes of text with no database
                        // header.
                        writeFile(d + QStringLiteral("/history.sqlite"),
                                  QByteArray("my shopping list\n").repeated(300));
                    },
                    QStringLiteral("not a SQLite database")},
        RefusedFile{"Directory",
                    [](const QString& d) { QDir(d).mkdir(QStringLiteral("history.sqlite")); },
                    QStringLiteral("is a directory")},
        RefusedFile{"OtherProgramsDatabase", makeOtherProgramsDatabase,
                    QStringLiteral("not a Vantor history database")},
        RefusedFile{"WrittenByNewerVersion", makeNewerDatabase,
                    QStringLiteral("newer version of Vantor "
                                   "(unknown migration \"v9-fromTheFuture\")")}),
    [](const testing::TestParamInfo<RefusedFile>& p) { return std::string(p.param.name); });

// Restores the process's umask and an environment variable at the end of a test.
class ProcessState {
public:
    // umask only works by setting a value, so the current one is read by setting 0. Until a test
    // sets its own, the process runs with umask 0.
    ProcessState()
        : m_umask(umask(0))
        , m_dataDir(qgetenv("VANTOR_DATA_DIR"))
    {
    }
    ~ProcessState()
    {
        umask(m_umask);
        qputenv("VANTOR_DATA_DIR", m_dataDir);
    }

private:
    mode_t m_umask;
    QByteArray m_dataDir;
};

class ClipStoreUmaskTest : public testing::TestWithParam<mode_t> {};

// Run with umask 0 and 022. The store must set its modes itself rather than depend on the umask.
TEST_P(ClipStoreUmaskTest, HistoryIsPrivateToTheUserWhateverTheUmask)
{
    ProcessState restore;
    umask(GetParam()); // with 0, every mode below must be set on purpose
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/share/Vantor");
    // Points the store's default data directory at a folder that does not exist yet, so the store
    // creates it.
    qputenv("VANTOR_DATA_DIR", data.toUtf8());

    ASSERT_EQ(ClipStore::defaultDirectory(), data);
    ClipStore store(data);
    store.insert(textClip(QStringLiteral("secret"), minute(0)));

    EXPECT_EQ(fileMode(data), 0700);
    EXPECT_EQ(fileMode(store.imagesDirectory()), 0700);
    // The -wal and -shm files exist only after a write, which is why a clip was inserted first.
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(fileMode(data + QStringLiteral("/history.sqlite") + QLatin1String(suffix)), 0600)
            << suffix;
}

// std::to_string prints decimal, so umask 022 (18) gives the name "Umask018" and 0 gives
// "Umask00".
INSTANTIATE_TEST_SUITE_P(Umasks, ClipStoreUmaskTest, testing::Values(mode_t(0), mode_t(022)),
                         [](const testing::TestParamInfo<mode_t>& p) {
                             return "Umask0" + std::to_string(p.param);
                         });

TEST(ClipStoreFilesTest, OpenNewPrivateFileIsPrivateBeforeTheFirstByte)
{
    ProcessState restore;
    // Under this umask an ordinarily created file would get 0644. The new file must still be 0600.
    umask(022);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/new.png");
    QFile file(path);
    ASSERT_TRUE(platform::openNewPrivateFile(file));
    EXPECT_EQ(fileMode(path), 0600);

    // Something already there is neither reused nor followed.
    const QString target = dir.path() + QStringLiteral("/target");
    writeFile(target, "keep");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(QFile::link(target, dir.path() + QStringLiteral("/link.png")));
    for (const char* name : {"/target", "/link.png"}) {
        QFile existing(dir.path() + QLatin1String(name));
        // An existing file and a link to it must both be refused rather than opened.
        EXPECT_FALSE(platform::openNewPrivateFile(existing)) << name;
    }
    EXPECT_EQ(readFile(target), QByteArray("keep"));
    // 0604 is the mode set above. Neither file was touched through the link.
    EXPECT_EQ(fileMode(target), 0604);
}

// The user's own modes stay: a history made read-only, or shared on purpose.
class ExistingHistoryModeTest : public testing::TestWithParam<int> {};

TEST_P(ExistingHistoryModeTest, OpeningKeepsTheModeOfAnExistingHistory)
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir);
    // The history's mode is set to the parameter. 0400 makes migration impossible.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(GetParam())), 0);
    const int directoryMode = fileMode(dir.path());
    // Whether opening succeeds or throws, only the modes are checked.
    try {
        ClipStore store(dir.path());
    } catch (const StoreError&) {
        // A read-only file cannot be brought up to date; that is the user's choice.
    }
    EXPECT_EQ(fileMode(path), GetParam());
    EXPECT_EQ(fileMode(dir.path()), directoryMode);
}

INSTANTIATE_TEST_SUITE_P(Modes, ExistingHistoryModeTest, testing::Values(0644, 0640, 0400),
                         [](const testing::TestParamInfo<int>& p) {
                             // The octal digits are taken one at a time: 0640 is 416, and 416/64 =
                             // 6, 416/8%8 = 4, 416%8 = 0, giving "Mode0640".
                             return "Mode0" + std::to_string(p.param / 64)
                                 + std::to_string(p.param / 8 % 8) + std::to_string(p.param % 8);
                         });

// A 0755 data folder draws one warning on opening and is then left with its mode unchanged.
TEST(ClipStoreFilesTest, DataFolderReadableByOthersIsReportedOnceAndLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    {
        WarningCounter warnings;
        ClipStore store(dir.path());
        EXPECT_EQ(warnings.count(), 1);
    }
    EXPECT_EQ(fileMode(dir.path()), 0755);

    // A fresh temporary folder is created private to the user, so opening a store in it must warn
    // nothing.
    QTemporaryDir privateDir;
    WarningCounter warnings;
    ClipStore store(privateDir.path());
    EXPECT_EQ(warnings.count(), 0);
}

// A data folder that the user pointed Vantor at, with an "Images" folder of their own.
TEST(ClipStoreFilesTest, ForeignImagesFolderIsNeitherPrunedNorRestricted)
{
    QTemporaryDir dir;
    const QString images = dir.path() + QStringLiteral("/Images");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Images")));
    ASSERT_EQ(::chmod(QFile::encodeName(images).constData(), 0755), 0);
    // The last name is shaped like the store's image names, so being shaped like one is not enough
    // to count as the store's.
    const QStringList names = {QStringLiteral("holiday.jpg"), QStringLiteral("tax return.pdf"),
                               QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3.png")};
    for (const QString& name : names) {
        writeFile(images + QLatin1Char('/') + name, "the user's");
        ASSERT_EQ(::chmod(QFile::encodeName(images + QLatin1Char('/') + name).constData(), 0644), 0);
        // Ageing the files by a day keeps them from being spared as too recent to prune.
        ageFile(images + QLatin1Char('/') + name, 24 * 3600);
    }

    {
        ClipStore store(dir.path());
        store.pruneOrphanImages();
    }
    // A second opening must not take the folder over either. A folder not adopted at first stays
    // the user's.
    ClipStore reopened(dir.path());
    reopened.pruneOrphanImages();

    EXPECT_EQ(fileMode(images), 0755);
    for (const QString& name : names)
        EXPECT_EQ(fileMode(images + QLatin1Char('/') + name), 0644) << name.toStdString();
    EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              names.size());
}

// "Images" folders found without our marker: earlier versions made them and kept only their
// own images there, so such a folder is taken on; anything else makes it the user's.
struct FoundImagesFolder {
    const char* name;
    std::function<void(const QString& images)> prepare;
    // When true, the store treats the folder as its own, so pruneOrphanImages removes the stray
    // file. When false, nothing in the folder is touched.
    bool adopted;
};

void PrintTo(const FoundImagesFolder& folder, std::ostream* out)
{
    *out << folder.name;
}

class FoundImagesFolderTest : public testing::TestWithParam<FoundImagesFolder> {};

TEST_P(FoundImagesFolderTest, StrayImagesArePrunedOnlyInAFolderOfOurs)
{
    QTemporaryDir dir;
    const QString images = dir.path() + QStringLiteral("/Images");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Images")));
    ASSERT_EQ(::chmod(QFile::encodeName(images).constData(), 0755), 0);
    // Named like a store image, referenced by no clip, and a day old, so it is an orphan if the
    // folder is the store's.
    const QString stray = images + QStringLiteral("/11111111-2222-4333-8444-555555555555.png");
    writeFile(stray, "png");
    ageFile(stray, 24 * 3600);
    GetParam().prepare(images);

    ClipStore store(dir.path());
    store.pruneOrphanImages();

    // Whether or not the folder is adopted, its mode is kept.
    EXPECT_EQ(QFile::exists(stray), !GetParam().adopted);
    EXPECT_EQ(fileMode(images), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundImagesFolderTest,
    testing::Values(
        FoundImagesFolder{"OnlyOurImages", [](const QString&) {}, true},
        FoundImagesFolder{"MoreOfOurImages",
                          [](const QString& images) {
                              writeFile(images + QStringLiteral(
                                                     "/66666666-7777-4888-9999-AAAAAAAAAAAA.png"),
                                        "png");
                          },
                          true},
        FoundImagesFolder{"AnotherFile",
                          [](const QString& images) {
                              writeFile(images + QStringLiteral("/holiday.jpg"), "jpg");
                          },
                          false},
        FoundImagesFolder{"ASubfolder",
                          [](const QString& images) { QDir(images).mkdir(QStringLiteral("2023")); },
                          false},
        FoundImagesFolder{"ALinkWithOurNaming",
                          [](const QString& images) {
                              // The target is absolute and does not exist. A link disqualifies the
                              // folder even with a matching name.
                              QFile::link(images + QStringLiteral("/../elsewhere"),
                                          images + QStringLiteral(
                                                       "/66666666-7777-4888-9999-AAAAAAAAAAAA.png"));
                          },
                          false}),
    [](const testing::TestParamInfo<FoundImagesFolder>& p) { return std::string(p.param.name); });

TEST(ClipStoreFilesTest, FolderTakenOnOnceStaysOursWhenTheUserAddsAFile)
{
    QTemporaryDir dir;
    { ClipStore store(dir.path()); }
    const QString images = dir.path() + QStringLiteral("/Images");
    const QString stray = images + QStringLiteral("/11111111-2222-4333-8444-555555555555.png");
    // A file that would disqualify a found folder does not undo a folder already marked.
    writeFile(images + QStringLiteral("/readme.txt"), "mine");
    writeFile(stray, "png");
    ageFile(stray, 24 * 3600);

    ClipStore store(dir.path());
    store.pruneOrphanImages();
    EXPECT_FALSE(QFile::exists(stray));
    EXPECT_TRUE(QFile::exists(images + QStringLiteral("/readme.txt")));
}

// Each case puts a symbolic link among the store's files in `data`; `outside` is a folder
// beside it with a database of the user's.
struct LinkedFile {
    const char* name;
    const char* link;
    // The link is made with an absolute path built from the parent folder.
    const char* target; // relative to the folder holding both
};

void PrintTo(const LinkedFile& file, std::ostream* out)
{
    *out << file.name;
}

class RefusedLinkTest : public testing::TestWithParam<LinkedFile> {};

TEST_P(RefusedLinkTest, OpeningThrowsAndLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    const QString outside = dir.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/Images")));
    {
        RawDatabase raw(outside + QStringLiteral("/theirs.sqlite"));
        raw.execute(QStringLiteral("CREATE TABLE notes (text TEXT)"));
    }
    // 0644 is set so that a chmod through the link would show up.
    ASSERT_EQ(::chmod(QFile::encodeName(outside + QStringLiteral("/theirs.sqlite")).constData(), 0644), 0);
    const QStringList outsideBefore = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray databaseBefore = readFile(outside + QStringLiteral("/theirs.sqlite"));
    ASSERT_TRUE(QFile::link(dir.path() + QLatin1Char('/') + QLatin1String(GetParam().target),
                            data + QLatin1Char('/') + QLatin1String(GetParam().link)));

    try {
        ClipStore store(data);
        FAIL() << "followed a link out of the data folder";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("symbolic link"))) << error.what();
    }

    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
    EXPECT_EQ(readFile(outside + QStringLiteral("/theirs.sqlite")), databaseBefore);
    EXPECT_EQ(fileMode(outside + QStringLiteral("/theirs.sqlite")), 0644);
    // The store must create nothing in the outside "Images", for example when a link leads there.
    EXPECT_TRUE(QDir(outside + QStringLiteral("/Images")).isEmpty());
}

// The dangling case checks that the store does not create a database at the link's target. The
// last case loops "Images" back to the data folder itself, which is still refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLinkTest,
    testing::Values(LinkedFile{"Database", "history.sqlite", "outside/theirs.sqlite"},
                    LinkedFile{"DanglingDatabase", "history.sqlite", "outside/none.sqlite"},
                    LinkedFile{"WriteAheadLog", "history.sqlite-wal", "outside/theirs.sqlite"},
                    LinkedFile{"SharedMemory", "history.sqlite-shm", "outside/theirs.sqlite"},
                    LinkedFile{"Images", "Images", "outside/Images"},
                    LinkedFile{"ImagesIsTheDataFolder", "Images", "data"}),
    [](const testing::TestParamInfo<LinkedFile>& p) { return std::string(p.param.name); });

TEST(ClipStoreFilesTest, LinksThatStayInsideTheDataFolderAreFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kept/pictures")));
    // An empty file, which SQLite opens as an empty database, so the store creates its schema
    // inside it.
    writeFile(dir.path() + QStringLiteral("/kept/history.sqlite"), "");
    // A relative target resolves against the folder holding the link, so both links stay inside
    // the data folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("kept/history.sqlite"),
                            dir.path() + QStringLiteral("/history.sqlite")));
    ASSERT_TRUE(QFile::link(QStringLiteral("kept/pictures"), dir.path() + QStringLiteral("/Images")));

    ClipStore store(dir.path());
    store.insert(textClip(QStringLiteral("kept"), minute(0)));

    EXPECT_EQ(store.fetchAll(500).size(), 1);
    // The write-ahead log appears beside the link's target, showing that the link was followed.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/kept/history.sqlite-wal")));
    // The link must not be replaced by a regular file.
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/history.sqlite")).isSymLink());
}

TEST(ClipStoreFilesTest, DefaultDirectoryFailsWhenAFileIsInTheWay)
{
    ProcessState restore;
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/Vantor");
    // A regular file at the data path blocks creating the directory there.
    writeFile(data, "not a directory");
    qputenv("VANTOR_DATA_DIR", data.toUtf8());
    EXPECT_THROW(ClipStore::defaultDirectory(), StoreError);
}

TEST(ClipStoreSharingTest, AnotherProcessReadsWhileAWriteIsOpen)
{
    StoreDirectory app;
    app.store().insert(textClip(QStringLiteral("committed"), minute(0)));
    RawDatabase writer(app.databasePath());
    // The store leaves the file in WAL mode. That mode persists in the file, so a raw connection
    // sees it too.
    EXPECT_EQ(writer.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // Takes the write lock and leaves an uncommitted change open while another store reads.
    writer.execute(QStringLiteral("BEGIN IMMEDIATE; UPDATE clip SET text = 'uncommitted'"));

    // What `vantor list` does: open its own store on the same directory and read.
    ClipStore reader(app.path());
    const QList<ClipItem> clips = reader.fetchAll(500);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].text, QStringLiteral("committed"));
    writer.execute(QStringLiteral("ROLLBACK"));
}

TEST(ClipStoreSharingTest, WriterWaitsForAnotherProcessToFinish)
{
    StoreDirectory app;
    RawDatabase other(app.databasePath());
    other.execute(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO clip (category, text, createdAt) "
                                 "VALUES ('text', 'from elsewhere', '2024-01-01 00:00:00.000')"));
    // Commits after 300 ms, so the store's insert has to wait out the lock rather than fail at
    // once.
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.execute(QStringLiteral("COMMIT"));
    });

    EXPECT_NO_THROW(app.store().insert(textClip(QStringLiteral("mine"), minute(0))));
    finisher.join();
    // The other process's row plus "mine".
    EXPECT_EQ(app.store().fetchAll(500).size(), 2);
}

// What `vantor list` opens: it reads what is committed while the app writes, and whatever
// it is asked to change, nothing on disk changes.
TEST(ClipStoreSharingTest, ReadOnlyStoreReadsAlongsideAWriterAndChangesNothing)
{
    StoreDirectory app;
    const ClipItem pinned = app.store().insert(textClip(QStringLiteral("committed"), minute(0)));
    app.store().setPinned(true, pinned);
    // An image file that no clip references, which pruning would delete in a writable store.
    app.createImage(QStringLiteral("orphan.png"));
    RawDatabase writer(app.databasePath());
    writer.execute(QStringLiteral("BEGIN IMMEDIATE; UPDATE clip SET text = 'uncommitted'"));

    ClipStore reader(app.path(), ClipStore::Access::ReadOnly);
    const QList<ClipItem> clips = reader.fetchAll(500);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].text, QStringLiteral("committed"));
    writer.execute(QStringLiteral("ROLLBACK"));

    const QStringList table = clipTable(app.databasePath());
    // Every kind of write must throw on a read-only store, even savePinOrder and unpinAll given
    // valid clips.
    const std::function<void()> writes[] = {
        [&] { reader.insert(textClip(QStringLiteral("new"), minute(1))); },
        [&] { reader.registerUse(clips[0]); },
        [&] { reader.remove(clips[0]); },
        [&] { reader.clearHistory(); },
        [&] { reader.prune(minute(60)); },
        [&] { reader.setPinned(false, clips[0]); },
        [&] { reader.savePinOrder(clips); },
        [&] { reader.unpinAll(); },
    };
    for (const auto& write : writes)
        EXPECT_THROW(write(), StoreError);
    // Pruning does not throw here. The checks below show it deleted nothing.
    reader.pruneOrphanImages();
    EXPECT_EQ(clipTable(app.databasePath()), table);
    EXPECT_TRUE(QFileInfo::exists(app.imagePath(QStringLiteral("orphan.png"))));
}

} // namespace
} // namespace vantor::test
