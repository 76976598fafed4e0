// The store under failures and hostile input: failing writes, rows it did not write,
// image names that point elsewhere, and callers on several threads.

#include "StoreTestSupport.h"

#include "clipboard/ClipStore.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace vantor::test {
namespace {

// A trigger installed by another connection makes one statement of an operation fail.
// With "ROLLBACK" SQLite itself ends the transaction; with "ABORT" and "FAIL" the store must.
struct FailingWrite {
    // Shows up in failure output through PrintTo and as the first part of each generated test
    // name, so every entry needs a different one.
    const char* name;
    // Before this setup the store holds three pinned clips a, b, c (ids 1, 2, 3, with
    // image files) and one unpinned clip d (id 4, with an image file).
    const char* trigger; // %1 = ABORT, FAIL or ROLLBACK
    // Gets the store and the four clips from SetUp in insertion order (a, b, c, d). It must run a
    // write that the installed trigger refuses, and the test expects StoreError to come out of it.
    std::function<void(ClipStore&, const QList<ClipItem>&)> operation;
};

// Lets gtest print a parameter by its name instead of dumping the bytes of the struct, which hold
// pointers and a std::function.
void PrintTo(const FailingWrite& write, std::ostream* out)
{
    *out << write.name;
}

// Every failing write is paired with every RAISE kind, giving nine writes times three kinds, so 27
// cases.
class FailingWriteTest
    : public testing::TestWithParam<std::tuple<FailingWrite, const char*>> {
protected:
    // Creates 0.png to 3.png and inserts one image clip per file at minutes 0 to 3. In a fresh
    // table these clips get ids 1 to 4, and the triggers below rely on those ids.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            const QString file = QStringLiteral("%1.png").arg(i);
            m_dir.createImage(file);
            m_clips.append(m_dir.store().insert(
                imageClip(QStringLiteral("img:%1").arg(i), file, minute(i))));
            // Clip d at index 3 stays unpinned, so it is what prune, remove, registerUse and
            // setPinned can act on.
            if (i < 3)
                m_dir.store().setPinned(true, m_clips.last());
        }
    }

    // Returns the indexes of the image files still on disk, so a test can compare against "0" to
    // "3" and see at once which file a failed operation deleted.
    QStringList images() const
    {
        QStringList present;
        for (int i = 0; i < 4; ++i)
            if (QFile::exists(m_dir.imagePath(QStringLiteral("%1.png").arg(i))))
                present.append(QString::number(i));
        return present;
    }

    StoreDirectory m_dir;
    // The clips exactly as the store returned them, with their ids, in insertion order a, b, c, d.
    QList<ClipItem> m_clips;
};

TEST_P(FailingWriteTest, FailedOperationLeavesTableAndFilesAsTheyWere)
{
    const auto& [write, raise] = GetParam();
    // Taken before the trigger exists, so any change the failed operation leaves behind shows up
    // as a difference.
    const QStringList tableBefore = clipTable(m_dir.databasePath());
    // A second connection installs the trigger, so the store learns of it only when one of its
    // statements fails.
    RawDatabase raw(m_dir.databasePath());
    // Each trigger is named "refuse", so one DROP TRIGGER afterwards removes it whatever the case
    // was.
    raw.execute(QString::fromLatin1(write.trigger).arg(QLatin1String(raise)));

    EXPECT_THROW(write.operation(m_dir.store(), m_clips), StoreError);

    // Operations that write several rows must not keep the ones written before the refusal.
    EXPECT_EQ(clipTable(m_dir.databasePath()), tableBefore);
    // Remove, prune, clearHistory and the duplicate insert would each delete an image file on
    // success. After a failure all four files must still exist.
    EXPECT_EQ(images(), (QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                     QStringLiteral("2"), QStringLiteral("3")}));
    // The connection is usable afterwards: no transaction was left open.
    raw.execute(QStringLiteral("DROP TRIGGER refuse"));
    // If a transaction had been left open, this insert would land inside it. Reopening closes the
    // connection, which would lose the insert, so "afterwards" would not come back first.
    m_dir.store().insert(textClip(QStringLiteral("afterwards"), minute(10)));
    m_dir.reopen();
    EXPECT_EQ(m_dir.store().fetchAll(500).first().text, QStringLiteral("afterwards"));
}

// Nine writes, each refused by a trigger on the kind of statement that write issues. A trigger
// that fires on UPDATE shows that the operation changes an existing row rather than inserting.
const FailingWrite failingWrites[] = {
    {"InsertNew",
     "CREATE TRIGGER refuse BEFORE INSERT ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>&) {
         // "new" matches no stored text, so the write is a plain INSERT, which the BEFORE INSERT
         // trigger refuses.
         store.insert(textClip(QStringLiteral("new"), minute(5)));
     }},
    {"InsertDuplicateImage",
     "CREATE TRIGGER refuse BEFORE UPDATE ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>&) {
         // A superseded file may only go once the write has succeeded.
         store.insert(imageClip(QStringLiteral("img:3"), QStringLiteral("2.png"), minute(5)));
     }},
    {"SavePinOrderFailingOnTheLastClip",
     "CREATE TRIGGER refuse BEFORE UPDATE ON clip WHEN NEW.id = 1 "
     "BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>& clips) {
         // The list is c, b, a, and the trigger refuses only clip a (id 1), which comes last. The
         // updates for c and b may already have run when the refusal comes, and the table check
         // requires them undone.
         store.savePinOrder({clips[2], clips[1], clips[0]});
     }},
    {"ClearHistory",
     "CREATE TRIGGER refuse BEFORE DELETE ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>&) { store.clearHistory(); }},
    {"Prune",
     "CREATE TRIGGER refuse BEFORE DELETE ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>&) { store.prune(minute(100)); }},
    {"Remove",
     "CREATE TRIGGER refuse BEFORE DELETE ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>& clips) { store.remove(clips[3]); }},
    {"UnpinAllFailingOnTheLastClip",
     "CREATE TRIGGER refuse BEFORE UPDATE ON clip WHEN OLD.id = 3 "
     "BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>&) { store.unpinAll(); }},
    {"RegisterUse",
     "CREATE TRIGGER refuse BEFORE UPDATE ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>& clips) { store.registerUse(clips[3]); }},
    {"SetPinned",
     "CREATE TRIGGER refuse BEFORE UPDATE ON clip BEGIN SELECT RAISE(%1, 'refused'); END",
     [](ClipStore& store, const QList<ClipItem>& clips) { store.setPinned(true, clips[3]); }},
};

// The name builder joins the write and the RAISE kind, for example "Prune_FAIL".
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingWriteTest,
    testing::Combine(testing::ValuesIn(failingWrites),
                     testing::Values("ABORT", "FAIL", "ROLLBACK")),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param);
    });

// Rows another program wrote into "clip" that cannot be clips of this one.
struct ForeignRow {
    // Used by PrintTo and as the generated test name.
    const char* name;
    const char* values; // category, text, createdAt, isPinned, useCount, pinOrder, imageFileName
};

void PrintTo(const ForeignRow& row, std::ostream* out)
{
    *out << row.name;
}

// Each row breaks one thing the store expects of a row: category spelling, date format, column
// types, a pin flag other than 0 or 1, or a blob where text belongs. The last row is also pinned
// and dated in 2020.
const ForeignRow foreignRows[] = {
    {"UnknownCategory", "'note', 'x', '2024-05-01 12:00:00.000', 0, 0, 0, NULL"},
    {"CategoryInCapitals", "'Text', 'x', '2024-05-01 12:00:00.000', 0, 0, 0, NULL"},
    {"IsoDate", "'text', 'x', '2024-05-01T12:00:00Z', 0, 0, 0, NULL"},
    {"DateWithoutMilliseconds", "'text', 'x', '2024-05-01 12:00:00', 0, 0, 0, NULL"},
    {"ImpossibleDate", "'text', 'x', '2024-02-30 12:00:00.000', 0, 0, 0, NULL"},
    {"UnixTime", "'text', 'x', 1714564800, 0, 0, 0, NULL"},
    {"UseCountText", "'text', 'x', '2024-05-01 12:00:00.000', 0, 'many', 0, NULL"},
    {"PinnedTwo", "'text', 'x', '2024-05-01 12:00:00.000', 2, 0, 0, NULL"},
    {"BlobText", "'text', X'68690a', '2024-05-01 12:00:00.000', 0, 0, 0, NULL"},
    {"BlobImageName", "'image', 'img:1', '2024-05-01 12:00:00.000', 0, 0, 0, X'41'"},
    {"PinnedUnknownCategory", "'note', 'x', '2020-01-01 00:00:00.000', 1, 0, 0, NULL"},
};

class ForeignRowTest : public testing::TestWithParam<ForeignRow> {};

TEST_P(ForeignRowTest, ListingSkipsItWithOneWarningAndLoadsTheRest)
{
    StoreDirectory dir;
    // With "old" at minute -10 and "pinned" at minute -20, these two get ids 1 and 2.
    dir.store().insert(textClip(QStringLiteral("old"), minute(-10)));
    const ClipItem pinned = dir.store().insert(textClip(QStringLiteral("pinned"), minute(-20)));
    dir.store().setPinned(true, pinned);
    RawDatabase raw(dir.databasePath());
    // Two copies get ids 3 and 4. Two bad rows with a single warning shows that the warning is not
    // raised once per row.
    for (int copy = 0; copy < 2; ++copy)
        raw.execute(QStringLiteral("INSERT INTO clip (category, text, createdAt, isPinned, "
                                   "useCount, pinOrder, imageFileName) VALUES (%1)")
                        .arg(QLatin1String(GetParam().values)));
    // Inserted after the foreign rows, so its id is 5, above theirs.
    dir.store().insert(textClip(QStringLiteral("new"), minute(10)));

    QList<ClipItem> clips;
    // Created after all inserts, so only warnings raised while listing are counted.
    WarningCounter warnings;
    clips = dir.store().fetchAll(500);

    EXPECT_EQ(warnings.count(), 1);
    QStringList texts;
    for (const ClipItem& clip : clips)
        texts.append(clip.text);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("new"), QStringLiteral("old"),
                                  QStringLiteral("pinned")}));
    // Stepping from clip to clip passes over it the same way, wherever its time sorts it.
    QStringList steps;
    // Walks from the first listed clip until fetchNextOlder returns nothing. It must visit the
    // same clips in the same order, skipping the foreign rows without stopping at them.
    for (std::optional<ClipItem> clip = clips.first(); clip; clip = dir.store().fetchNextOlder(*clip))
        steps.append(clip->text);
    EXPECT_EQ(steps, texts);
    // Operations by id treat it as absent rather than rewriting it.
    ClipItem foreign = clips.first();
    // A copy of "new" pointed at the first foreign row. registerUse and setPinned on it must leave
    // row 3 untouched rather than overwrite it with valid values.
    foreign.id = 3;
    const QStringList table = clipTable(dir.databasePath());
    dir.store().registerUse(foreign);
    dir.store().setPinned(true, foreign);
    EXPECT_EQ(clipTable(dir.databasePath()), table);
    EXPECT_FALSE(dir.store().fetch(3).has_value()) << "a lookup by id must not hand it out either";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignRowTest, testing::ValuesIn(foreignRows),
    [](const testing::TestParamInfo<ForeignRow>& p) { return std::string(p.param.name); });

TEST(ForeignTableTest, RowsWithNullsFromALooserTableAreSkipped)
{
    // Another tool recreated the table without its NOT NULL constraints.
    QTemporaryDir dir;
    {
        // Recording v1 to v4 makes the store treat the file as its own history. The clip table
        // lacks the NOT NULL constraints the store's own schema would have.
        RawDatabase raw(dir.path() + QStringLiteral("/history.sqlite"));
        // Besides the one good row, six rows each leave a different column NULL.
        raw.execute(QStringLiteral(
            "CREATE TABLE vantor_migrations (identifier TEXT NOT NULL PRIMARY KEY);"
            "INSERT INTO vantor_migrations VALUES ('v1'), ('v2-useCount'), ('v3-pinOrder'), "
            "('v4-lookupIndexes');"
            "CREATE TABLE clip (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, text TEXT, "
            "imageFileName TEXT, byteCount INTEGER, sourceAppBundleID TEXT, sourceAppName TEXT, "
            "createdAt DATETIME, isPinned BOOLEAN, useCount INTEGER, pinOrder INTEGER);"
            "INSERT INTO clip (category, text, createdAt, isPinned, useCount, pinOrder) VALUES "
            "('text', 'good', '2024-05-01 12:00:00.000', 0, 0, 0),"
            "(NULL, 'x', '2024-05-01 12:00:00.000', 0, 0, 0),"
            "('text', NULL, '2024-05-01 12:00:00.000', 0, 0, 0),"
            "('text', 'x', NULL, 0, 0, 0),"
            "('text', 'x', '2024-05-01 12:00:00.000', NULL, 0, 0),"
            "('text', 'x', '2024-05-01 12:00:00.000', 1, NULL, 0),"
            "('text', 'x', '2024-05-01 12:00:00.000', 1, 0, NULL)"));
    }
    ClipStore store(dir.path());
    // Created after opening, so any warnings from opening and migrating are left out.
    WarningCounter warnings;
    const QList<ClipItem> clips = store.fetchAll(500);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].text, QStringLiteral("good"));
    // Six skipped rows still produce only one warning.
    EXPECT_EQ(warnings.count(), 1);
}

// Image names from a row or a caller that would lead a deletion out of "Images".
class OutsideImageTest
    : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(OutsideImageTest, NothingOutsideTheImageDirectoryIsDeleted)
{
    StoreDirectory dir;
    // Placed in the data folder, one level above "Images", where the "../victim.png" names lead.
    const QString victim = dir.path() + QStringLiteral("/victim.png");
    writeFile(victim, "keep me");
    // "$DIR" becomes the absolute data path, so one case names the victim by a full path. The
    // "..", "." and "" cases name the data folder, "Images" itself, or nothing at all.
    const QString name = QString::fromUtf8(std::get<0>(GetParam()))
                             .replace(QStringLiteral("$DIR"), dir.path());
    const QString operation = QString::fromLatin1(std::get<1>(GetParam()));
    ClipStore& store = dir.store();
    // The row is written as another program would: the store never gets to check it.
    RawDatabase raw(dir.databasePath());
    // Doubles single quotes so that a name containing one stays a single SQL literal. The date
    // goes through formatStoredDate so the store reads the row as valid instead of skipping it as
    // foreign.
    const auto insertRow = [&](int minutes) {
        raw.execute(QStringLiteral("INSERT INTO clip (category, text, imageFileName, createdAt) "
                                   "VALUES ('image', 'img:v', '%1', '%2')")
                        .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")),
                             formatStoredDate(minute(minutes))));
    };

    // No row is written. The bad name reaches remove only from the caller, with id 1 pointing at a
    // clip that does not exist in the empty table.
    if (operation == QLatin1String("remove")) {
        ClipItem item = imageClip(QStringLiteral("img:v"), name, minute(0));
        item.id = 1;
        store.remove(item);
    } else if (operation == QLatin1String("insertDuplicate")) {
        // An image-category clip with the same text and no file. The next insert repeats its text,
        // so it takes the path for a clip copied again, the path that handles a replaced image
        // file.
        store.insert(textClip(QStringLiteral("img:v"), minute(0), ClipCategory::Image));
        store.insert(imageClip(QStringLiteral("img:v"), name, minute(1)));
    } else if (operation == QLatin1String("clearHistory")) {
        insertRow(0);
        store.clearHistory();
    } else {
        insertRow(0);
        // The row is dated minute 0, before the minute-1 cutoff, so prune reaches it.
        store.prune(minute(1));
    }

    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
    // With "." or "", a deletion resolved carelessly would remove the "Images" folder itself.
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/Images")).isDir());
}

// Six names times four operations, so 24 cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideImageTest,
    testing::Combine(testing::Values("../victim.png", "sub/../../victim.png", "$DIR/victim.png",
                                     "..", ".", ""),
                     testing::Values("remove", "insertDuplicate", "clearHistory", "prune")));

TEST(ClipStoreThreadTest, CallersOnSeveralThreadsAreServedOneAtATime)
{
    StoreDirectory dir;
    constexpr int threads = 4;
    constexpr int perThread = 60;
    // Counts StoreErrors from every thread. Any error fails the test, because callers must be
    // served one at a time rather than refused.
    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop variable changes while the threads run.
        writers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                try {
                    // Every thread captures the shared texts too: each must end up once.
                    dir.store().insert(textClip(QStringLiteral("shared %1").arg(i), minute(i)));
                    dir.store().insert(
                        textClip(QStringLiteral("thread %1 clip %2").arg(t).arg(i), minute(i)));
                } catch (const StoreError&) {
                    ++failures;
                }
            }
        });
    }
    // Lists clips again and again while the writers run, so reads interleave with the inserts.
    std::thread reader([&] {
        while (writing) {
            try {
                dir.store().fetchAll(50);
            } catch (const StoreError&) {
                ++failures;
            }
        }
    });
    for (std::thread& writer : writers)
        writer.join();
    // Set only after every writer has finished, so the reader overlaps all of the writing before
    // its loop ends.
    writing = false;
    reader.join();

    EXPECT_EQ(failures, 0);
    // 60 shared clips plus 4 × 60 thread clips makes 300.
    EXPECT_EQ(dir.store().fetchAll(1000).size(), perThread + threads * perThread);
}

} // namespace
} // namespace vantor::test
