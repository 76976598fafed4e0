// The store's operations on a real history file in a temporary directory.

#include "StoreTestSupport.h"

#include "clipboard/ClipStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace vantor::test {
namespace {

// Exercises ClipStore against a real history file in a temporary directory, through a fixture
// whose StoreDirectory supplies the store, the image folder paths and a way to reopen the file.
// Each test inserts clips, then reads them back through fetchAll, list, fetch or fetchNextOlder,
// or compares the raw clip table before and after a call. Image files are created on disk before
// their clips are inserted, so tests can check which files the store deletes alongside rows. Two
// parameterised suites cover the deduplication rule and the two bulk removals, prune and
// clearHistory.
class ClipStoreTest : public testing::Test {
protected:
    ClipStore& store() { return m_dir.store(); }
    // The cap of 500 is above the clip count of every test except the listing test, which stores
    // 600 so the cap decides what is listed.
    QList<ClipItem> all() { return store().fetchAll(500); }
    // Looks in the store's image folder, so a name can also be a subdirectory, as in the orphan
    // test.
    bool imageExists(const QString& name) const { return QFile::exists(m_dir.imagePath(name)); }

    StoreDirectory m_dir;
};

// Covers non-ASCII and emoji text, control characters, a leap day with milliseconds and a time
// given at a non-UTC offset.
TEST_F(ClipStoreTest, InsertedClipReadsBackFieldForField)
{
    ClipItem item = textClip(QStringLiteral("Grüße 👋\n\tzweite Zeile"),
                             QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC));
    // A NUL inside the text checks that the stored text is not cut off at the first terminator.
    item.text.append(QChar(u'\0')).append(QStringLiteral("after a NUL"));
    item.sourceAppBundleID = QStringLiteral("org.gnome.TextEditor");
    item.sourceAppName = QStringLiteral("Text Editor");
    ClipItem image = imageClip(QStringLiteral("img:0123456789abcdef01234567"),
                               QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.png"),
                               QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600));

    const ClipItem storedText = store().insert(item);
    const ClipItem storedImage = store().insert(image);

    ASSERT_TRUE(storedText.id.has_value());
    ASSERT_TRUE(storedImage.id.has_value());
    EXPECT_NE(*storedText.id, *storedImage.id);
    // Reopening before reading means the comparison is made against what came back from the file.
    m_dir.reopen();
    const QList<ClipItem> clips = all();
    ASSERT_EQ(clips.size(), 2);
    EXPECT_EQ(clips[0], storedText); // the later capture comes first
    EXPECT_EQ(clips[1], storedImage);
    // The image time 00:00 at +01:00 is 23:00 UTC, an hour before the text clip, which is why it
    // sorts second; comparing milliseconds since epoch checks the instant whatever zone the store
    // hands back.
    EXPECT_EQ(clips[1].createdAt.toMSecsSinceEpoch(), image.createdAt.toMSecsSinceEpoch());
}

TEST_F(ClipStoreTest, SameContentAgainRefreshesTheFirstClipOnly)
{
    ClipItem first = textClip(QStringLiteral("hello"), minute(0));
    first.sourceAppBundleID = QStringLiteral("firefox");
    first.sourceAppName = QStringLiteral("Firefox");
    const ClipItem stored = store().insert(first);
    store().setPinned(true, stored);
    store().registerUse(stored);

    // A day in the future keeps this time apart from the current time that registerUse may have
    // written, so the check on createdAt shows the refresh took the new capture's time.
    ClipItem second = textClip(QStringLiteral("hello"), QDateTime::currentDateTimeUtc().addDays(1));
    second.sourceAppBundleID = QStringLiteral("org.gnome.Terminal");
    // Same text and category: this is a refresh of the stored row, not a new one.
    const ClipItem refreshed = store().insert(second);

    const QList<ClipItem> clips = all();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0], refreshed);
    EXPECT_EQ(refreshed.id, stored.id);
    EXPECT_EQ(refreshed.createdAt, second.createdAt);
    // The single registerUse gives 1; the refreshing insert leaves the use count as it was.
    EXPECT_EQ(refreshed.useCount, 1);
    EXPECT_TRUE(refreshed.isPinned);
    // Source fields come from the first capture, not the refreshing one.
    EXPECT_EQ(refreshed.sourceAppBundleID, first.sourceAppBundleID);
    EXPECT_EQ(refreshed.sourceAppName, first.sourceAppName);
}

// One deduplication scenario: two texts with their categories and the number of rows expected
// after inserting both.
struct DedupCase {
    const char* name;
    ClipCategory firstCategory;
    QString first;
    ClipCategory secondCategory;
    QString second;
    // 1 when the second insert merged into the first, 2 when it was stored separately.
    int rows;
};

// Lets googletest print a failing parameter by its case name instead of raw bytes.
void PrintTo(const DedupCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeduplicationTest : public ClipStoreTest, public testing::WithParamInterface<DedupCase> {};

TEST_P(DeduplicationTest, OneRowOnlyForSameCategoryAndByteEqualText)
{
    const DedupCase& c = GetParam();
    store().insert(textClip(c.first, minute(0), c.firstCategory));
    // One minute later than the first, so both rows exist unless the store merges them.
    store().insert(textClip(c.second, minute(1), c.secondCategory));
    EXPECT_EQ(all().size(), c.rows);
}

// The long cases differ only after these 70 characters, so they would merge wrongly if equality
// were judged on a leading part alone.
const QString longText = QString(70, QLatin1Char('x'));
// The same with a character outside ASCII, which has a multibyte UTF-8 form.
const QString longUmlauts = QString(70, QChar(u'ü'));

// Each case name becomes the test name; NormalisationDiffers pairs e plus a combining acute with
// the precomposed é, which look alike but differ in code points and so stay apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeduplicationTest,
    testing::Values(
        DedupCase{"SameText", ClipCategory::Text, QStringLiteral("a"), ClipCategory::Text,
                  QStringLiteral("a"), 1},
        DedupCase{"CodeAndText", ClipCategory::Code, QStringLiteral("ls -la"), ClipCategory::Text,
                  QStringLiteral("ls -la"), 2},
        DedupCase{"CaseDiffers", ClipCategory::Text, QStringLiteral("abc"), ClipCategory::Text,
                  QStringLiteral("ABC"), 2},
        DedupCase{"TrailingNewline", ClipCategory::Url, QStringLiteral("https://a.b"),
                  ClipCategory::Url, QStringLiteral("https://a.b\n"), 2},
        DedupCase{"LongEqual", ClipCategory::Text, longText + QStringLiteral("tail"),
                  ClipCategory::Text, longText + QStringLiteral("tail"), 1},
        DedupCase{"LongDiffersAfterPrefix", ClipCategory::Text, longText + QStringLiteral("a"),
                  ClipCategory::Text, longText + QStringLiteral("b"), 2},
        DedupCase{"MultibyteEqual", ClipCategory::Text, longUmlauts, ClipCategory::Text,
                  longUmlauts, 1},
        DedupCase{"MultibyteDiffersAfterPrefix", ClipCategory::Text,
                  longUmlauts + QStringLiteral("1"), ClipCategory::Text,
                  longUmlauts + QStringLiteral("2"), 2},
        DedupCase{"NormalisationDiffers", ClipCategory::Text, QStringLiteral("e\u0301"),
                  ClipCategory::Text, QStringLiteral("\u00e9"), 2}),
    [](const testing::TestParamInfo<DedupCase>& p) { return std::string(p.param.name); });

TEST_F(ClipStoreTest, ImageCapturedTwiceKeepsOneRowAndOneFile)
{
    const QString identity = QStringLiteral("img:00112233445566778899aabb");
    const QString firstFile = QStringLiteral("11111111-1111-1111-1111-111111111111.png");
    // A second file name for the same image identity, as a new capture would produce.
    const QString secondFile = QStringLiteral("22222222-2222-2222-2222-222222222222.png");
    m_dir.createImage(firstFile);
    m_dir.createImage(secondFile);

    store().insert(imageClip(identity, firstFile, minute(0)));
    // The refresh keeps the first file, and the store deletes the second file it was handed, since
    // nothing names it any more.
    const ClipItem refreshed = store().insert(imageClip(identity, secondFile, minute(1)));

    EXPECT_EQ(all().size(), 1);
    EXPECT_EQ(refreshed.imageFileName, firstFile);
    EXPECT_TRUE(imageExists(firstFile));
    EXPECT_FALSE(imageExists(secondFile));

    // The same file handed in again belongs to the stored clip and stays.
    store().insert(imageClip(identity, firstFile, minute(2)));
    EXPECT_TRUE(imageExists(firstFile));
}

// 600 clips one minute apart, with 0, 2, 5 and 599 pinned in that order.
TEST_F(ClipStoreTest, ListIsNewestFirstThenOlderPinnedClips)
{
    QList<ClipItem> stored;
    for (int i = 0; i < 600; ++i)
        stored.append(store().insert(textClip(QString::number(i), minute(i))));
    for (int i : {0, 2, 5})
        store().setPinned(true, stored[i]);
    store().setPinned(true, stored[599]); // pinned and among the newest: listed once

    const QList<ClipItem> clips = all();

    // 500 newest (599 down to 100) plus the older pinned 5, 2 and 0; pinned 599 already sits among
    // the newest and is not repeated.
    ASSERT_EQ(clips.size(), 503);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(clips[i].text, QString::number(599 - i)) << "position " << i;
    EXPECT_EQ(clips[500].text, QStringLiteral("5"));
    EXPECT_EQ(clips[501].text, QStringLiteral("2"));
    EXPECT_EQ(clips[502].text, QStringLiteral("0"));
    EXPECT_TRUE(clips[502].isPinned);
    // With a limit of 10 the newest are 599 to 590, and the three older pinned clips are still
    // appended: 10 + 3 = 13.
    EXPECT_EQ(store().fetchAll(10).size(), 13);
    const ClipStore::Listing listing = store().list(500);
    EXPECT_EQ(listing.clips, clips);
    // newest counts only the clips taken from the newest part, not the appended pinned ones.
    EXPECT_EQ(listing.newest, 500);
    EXPECT_TRUE(listing.hasOlder);
    const ClipStore::Listing everything = store().list(600);
    // A limit of 600 takes every clip, so no pinned clip is left to append.
    EXPECT_EQ(everything.newest, 600);
    EXPECT_EQ(everything.clips.size(), 600) << "no older pinned clips beyond all of them";
    // Asking for more than the 600 stored leaves nothing older.
    EXPECT_FALSE(store().list(601).hasOlder);
    // clips[499] holds "100"; the next older clip is the unpinned "99", which the list omits.
    EXPECT_EQ(store().fetchNextOlder(clips[499]).value_or(ClipItem()).text, QStringLiteral("99"))
        << "the first clip left out";

    // A lookup by id reaches the clips the list leaves out.
    for (int i : {1, 99, 599}) {
        // Clips 1 and 99 are outside the listing, yet fetch by id still finds them, with their own
        // pin state.
        const std::optional<ClipItem> found = store().fetch(*stored[i].id);
        ASSERT_TRUE(found.has_value()) << i;
        EXPECT_EQ(found->text, QString::number(i));
        EXPECT_EQ(found->isPinned, i == 599);
    }
    // Zero, a negative id, one past the newest id and the largest qint64 must all find nothing.
    for (qint64 unknown : {qint64(0), qint64(-1), *stored[599].id + 1, std::numeric_limits<qint64>::max()})
        EXPECT_FALSE(store().fetch(unknown).has_value()) << unknown;
}

// Step by step from the newest clip, every clip comes in the listing's order: newer first,
// the later stored first among clips of the same time.
TEST_F(ClipStoreTest, NextOlderClipFollowsTheListingOrder)
{
    store().insert(textClip(QStringLiteral("a"), minute(0)));
    // Three clips share minute(1), stored in the order b, c, d, so the walk must break the tie by
    // storage order.
    for (const char* text : {"b", "c", "d"})
        store().insert(textClip(QString::fromLatin1(text), minute(1)));
    const ClipItem e = store().insert(textClip(QStringLiteral("e"), minute(2)));

    QStringList chain;
    // Starts at the newest clip and stops when fetchNextOlder returns empty after "a".
    for (std::optional<ClipItem> clip = e; clip; clip = store().fetchNextOlder(*clip))
        chain.append(clip->text);
    EXPECT_EQ(chain, (QStringList{QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"),
                                  QStringLiteral("a")}));
    QStringList listed;
    for (const ClipItem& clip : all())
        listed.append(clip.text);
    EXPECT_EQ(chain, listed);
    // A default ClipItem has no id, so there is no position to step from.
    EXPECT_FALSE(store().fetchNextOlder(ClipItem()).has_value()) << "a clip without id has no place";
}

TEST_F(ClipStoreTest, EveryClipOfAListKeepsItsOwnFields)
{
    // Old pinned clips come from another query than the newest; applications repeat.
    const QStringList apps = {QStringLiteral("firefox"), QStringLiteral("org.gnome.Terminal"),
                              QStringLiteral("code"), QStringLiteral("Ünïcode.app")};
    QList<ClipItem> expected;
    for (int i = 0; i < 40; ++i) {
        // Every fifth clip is an image; the rest are text with a category cycling through i % 6.
        ClipItem item = i % 5 == 0
            ? imageClip(QStringLiteral("img:%1").arg(i), QStringLiteral("%1.png").arg(i), minute(i))
            : textClip(QStringLiteral("clip %1").arg(i), minute(i), ClipCategory(i % 6));
        // Every seventh clip, starting with the first, keeps empty source fields.
        if (i % 7 != 0) {
            item.sourceAppBundleID = apps[i % apps.size()];
            item.sourceAppName = apps[(i + 1) % apps.size()].toUpper();
        }
        ClipItem stored = store().insert(item);
        if (i % 3 == 0) {
            store().setPinned(true, stored);
            stored.isPinned = true;
            // Pins are made in insertion order and each new pin is appended, so the k-th pinned
            // clip (i = 3k) gets pin order k.
            stored.pinOrder = i / 3;
        }
        // Prepending keeps expected newest first, the listing's order.
        expected.prepend(stored);
    }

    const QList<ClipItem> clips = store().fetchAll(10);

    // Pinned clips are 0, 3, …, 39; four of them (39, 36, 33, 30) fall among the ten newest and
    // the other ten are appended.
    ASSERT_EQ(clips.size(), 10 + 10); // the ten newest, then the ten older pinned ones
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(clips[i], expected[i]) << "newest " << i;
    // Taken from the newest-first expected list, so the appended pinned clips are also checked in
    // newest-first order.
    QList<ClipItem> olderPinned;
    for (const ClipItem& clip : expected.mid(10))
        if (clip.isPinned)
            olderPinned.append(clip);
    EXPECT_EQ(clips.mid(10), olderPinned);
}

TEST_F(ClipStoreTest, PinningAppendsToThePinnedList)
{
    const ClipItem a = store().insert(textClip(QStringLiteral("a"), minute(0)));
    const ClipItem b = store().insert(textClip(QStringLiteral("b"), minute(1)));
    // Reads the pin state back from the listing; -99 marks a clip that was not found.
    const auto pinOf = [&](const ClipItem& item) {
        for (const ClipItem& clip : all())
            if (clip.id == item.id)
                return std::make_pair(clip.isPinned, clip.pinOrder);
        return std::make_pair(false, qint64(-99));
    };

    store().setPinned(true, a);
    EXPECT_EQ(pinOf(a), std::make_pair(true, qint64(0)));
    store().setPinned(true, b);
    EXPECT_EQ(pinOf(b), std::make_pair(true, qint64(1)));
    store().setPinned(false, a);
    // Unpinning clears the flag but leaves the order value, here 0.
    EXPECT_EQ(pinOf(a), std::make_pair(false, qint64(0))); // position kept while unpinned
    store().setPinned(true, a);
    // Pinning again appends after b's 1, rather than reusing the old 0.
    EXPECT_EQ(pinOf(a), std::make_pair(true, qint64(2)));

    ClipItem gone = a;
    gone.id = 12345;
    const QStringList before = clipTable(m_dir.databasePath());
    // Neither an unknown id nor a clip never stored may write anything to the table.
    store().setPinned(true, gone);
    store().setPinned(true, textClip(QStringLiteral("never stored"), minute(5)));
    EXPECT_EQ(clipTable(m_dir.databasePath()), before);
}

TEST_F(ClipStoreTest, SavePinOrderWritesListPositionsAndSkipsUnknownClips)
{
    QList<ClipItem> pinned;
    for (int i = 0; i < 3; ++i) {
        pinned.append(store().insert(textClip(QString::number(i), minute(i))));
        store().setPinned(true, pinned.last());
    }
    ClipItem gone = pinned[0];
    gone.id = 999;
    const ClipItem unsaved = textClip(QStringLiteral("unsaved"), minute(9));

    // Positions count every entry of the list, skipped ones included: pinned[2] gets 0, the
    // unsaved and the unknown clip use up 1 and 2, then pinned[0] gets 3 and pinned[1] gets 4.
    store().savePinOrder({pinned[2], unsaved, gone, pinned[0], pinned[1]});

    RawDatabase raw(m_dir.databasePath());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT text, pinOrder FROM clip ORDER BY pinOrder")),
              (QStringList{QStringLiteral("2|0"), QStringLiteral("0|3"), QStringLiteral("1|4")}));
}

TEST_F(ClipStoreTest, UnpinAllClearsPinsAndLeavesAnUnpinnedHistoryAsItWas)
{
    const ClipItem a = store().insert(textClip(QStringLiteral("a"), minute(0)));
    store().insert(textClip(QStringLiteral("b"), minute(1)));
    const QStringList unpinned = clipTable(m_dir.databasePath());
    store().unpinAll();
    // With nothing pinned, unpinAll must leave every column as it was.
    EXPECT_EQ(clipTable(m_dir.databasePath()), unpinned);

    store().setPinned(true, a);
    store().unpinAll();
    // After pinning and unpinning all, the table matches the never-pinned state, so no column
    // keeps a trace of the pin.
    EXPECT_EQ(clipTable(m_dir.databasePath()), unpinned);
}

class RemovalTest : public ClipStoreTest, public testing::WithParamInterface<bool> {};

TEST_P(RemovalTest, PinnedClipsSurviveWhateverTheirAge)
{
    // true runs prune, false runs clearHistory, on the same seven clips.
    const bool prune = GetParam();
    struct Clip {
        int minutes;
        bool pinned;
        bool keptByPrune;
        bool keptByClear;
    };
    // Each clip's time in minutes, whether it is pinned, and whether its row and file survive
    // prune and clearHistory.
    const QList<Clip> clips = {
        {-100000, true, true, true}, {0, true, true, true},    {99, false, false, false},
        {0, false, false, false},    {100, false, true, false}, {500, false, true, false},
        {500, true, true, true},
    };
    for (int i = 0; i < clips.size(); ++i) {
        const QString file = QStringLiteral("%1.png").arg(i);
        m_dir.createImage(file);
        const ClipItem stored = store().insert(
            imageClip(QStringLiteral("img:%1").arg(i), file, minute(clips[i].minutes)));
        if (clips[i].pinned)
            store().setPinned(true, stored);
    }

    // The cutoff is minute 100: the unpinned clip at exactly 100 is kept and the one at 99 is
    // removed, and pinned clips stay at any age, even −100000.
    if (prune)
        store().prune(minute(100));
    else
        store().clearHistory();

    QStringList expected;
    for (int i = 0; i < clips.size(); ++i) {
        const bool kept = prune ? clips[i].keptByPrune : clips[i].keptByClear;
        // Each removed clip must also lose its image file, and each kept clip keep it.
        EXPECT_EQ(imageExists(QStringLiteral("%1.png").arg(i)), kept) << "clip " << i;
        if (kept)
            expected.append(QStringLiteral("img:%1").arg(i));
    }
    QStringList remaining;
    for (const ClipItem& clip : all())
        remaining.append(clip.text);
    // Both lists are sorted because this test is about which clips remain, not their order.
    remaining.sort();
    expected.sort();
    EXPECT_EQ(remaining, expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, RemovalTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Prune" : "ClearHistory");
                         });

TEST_F(ClipStoreTest, RegisterUseCountsAndMovesToTheTop)
{
    const ClipItem old = store().insert(textClip(QStringLiteral("old"), minute(0)));
    store().insert(textClip(QStringLiteral("new"), minute(1)));
    // One millisecond of slack keeps the lower bound below the time registerUse writes.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);

    store().registerUse(old);
    store().registerUse(old);

    const QList<ClipItem> clips = all();
    ASSERT_EQ(clips.size(), 2);
    // The use replaced old's time with the current time, so it now sorts before "new".
    EXPECT_EQ(clips[0].id, old.id);
    EXPECT_EQ(clips[0].useCount, 2);
    EXPECT_GE(clips[0].createdAt, before);
    EXPECT_LE(clips[0].createdAt, QDateTime::currentDateTimeUtc());

    ClipItem gone = old;
    gone.id = 4711;
    const QStringList table = clipTable(m_dir.databasePath());
    store().registerUse(gone);
    // This clip has the same text as a stored one but no id, so it must not touch that row.
    store().registerUse(textClip(QStringLiteral("old"), minute(0)));
    EXPECT_EQ(clipTable(m_dir.databasePath()), table);
}

TEST_F(ClipStoreTest, RemoveDeletesRowAndFileEvenWithoutARow)
{
    const QString file = QStringLiteral("AAAAAAAA-0000-0000-0000-000000000000.png");
    m_dir.createImage(file);
    const ClipItem stored = store().insert(imageClip(QStringLiteral("img:a"), file, minute(0)));
    const ClipItem other = store().insert(textClip(QStringLiteral("other"), minute(1)));

    store().remove(stored);
    // The image row is gone and its file deleted; the other clip is untouched.
    EXPECT_EQ(all(), QList<ClipItem>{other});
    EXPECT_FALSE(imageExists(file));

    m_dir.createImage(file);
    store().remove(stored); // the row is gone already: the file still goes
    EXPECT_FALSE(imageExists(file));

    m_dir.createImage(file);
    ClipItem unsaved = stored;
    unsaved.id.reset();
    store().remove(unsaved); // never stored: nothing happens
    EXPECT_TRUE(imageExists(file));
    // The remove without an id also left the remaining row in place.
    EXPECT_EQ(all().size(), 1);
}

TEST_F(ClipStoreTest, PruneOrphanImagesDeletesOnlyOldImagesOfOurNamingThatNoRowNames)
{
    // Named by a row after the insert below, so it must stay.
    const QString named = QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3.png");
    // Follows the generated naming but no row names it, so it is the one file to be deleted.
    const QString stray = QStringLiteral("11111111-2222-4333-8444-555555555555.png");
    // Written just now, unlike the files createImage makes, and kept though no row names it.
    const QString fresh = QStringLiteral("66666666-7777-4888-9999-AAAAAAAAAAAA.png");
    // Not names this program writes: whatever put them there, they are not ours to delete.
    const QStringList foreign = {
        QStringLiteral("STRAY.png"),
        QStringLiteral(".hidden"),
        QStringLiteral("11111111-2222-4333-8444-555555555555.PNG"),
        QStringLiteral("abcdefab-2222-4333-8444-555555555555.png"),
        QStringLiteral("11111111-2222-4333-8444-555555555555.png.bak"),
        QStringLiteral("x11111111-2222-4333-8444-555555555555.png"),
        QStringLiteral("11111111222243338444555555555555.png"),
    };
    for (const QString& name : QStringList{named, stray} + foreign)
        m_dir.createImage(name);
    writeFile(m_dir.imagePath(fresh), "png"); // its clip may be on the way
    // A subdirectory inside the image folder must be left alone as well.
    ASSERT_TRUE(QDir(m_dir.path() + QStringLiteral("/Images")).mkdir(QStringLiteral("folder")));
    store().insert(imageClip(QStringLiteral("img:n"), named, minute(0)));

    store().pruneOrphanImages();

    EXPECT_TRUE(imageExists(named));
    EXPECT_FALSE(imageExists(stray));
    EXPECT_TRUE(imageExists(fresh));
    EXPECT_TRUE(imageExists(QStringLiteral("folder")));
    for (const QString& name : foreign)
        EXPECT_TRUE(imageExists(name)) << name.toStdString();
}

TEST_F(ClipStoreTest, NewImageFileNamesAreTheOnesPruningRecognises)
{
    // A fresh name must pass the same check pruneOrphanImages applies, or pruning would delete
    // images the store just wrote.
    const QString name = ClipStore::newImageFileName();
    EXPECT_TRUE(ClipStore::isGeneratedImageName(name)) << name.toStdString();
    // Two calls must not produce the same name.
    EXPECT_NE(name, ClipStore::newImageFileName());
}

TEST_F(ClipStoreTest, ClipsWithoutAWritableTimeAreRefused)
{
    // An invalid QDateTime and a year beyond 9999 both raise StoreError on insert.
    EXPECT_THROW(store().insert(textClip(QStringLiteral("x"), QDateTime())), StoreError);
    EXPECT_THROW(store().insert(textClip(QStringLiteral("x"),
                                         QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC))),
                 StoreError);
    // prune with an invalid cutoff raises StoreError too.
    EXPECT_THROW(store().prune(QDateTime()), StoreError);
    // None of the refused calls left a row behind.
    EXPECT_TRUE(all().isEmpty());
}

} // namespace
} // namespace vantor::test
