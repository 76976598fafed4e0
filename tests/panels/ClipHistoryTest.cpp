/*
 * Tests the clip history behind the panels: searching, the category filter, the pinned and
 * frequent lists, reordering pins, the signals ClipHistory sends as the store changes, store
 * actions and their failures, and pasting clips back to the pasteboard. Clips are added oldest
 * first through the fixture's helpers, which store them and let the history see them. Most tests
 * are parameterised with case tables whose `name` fields become test names through the INSTANTIATE
 * lambdas and are printed through PrintTo. HistoryFollowTest records every signal in order, then
 * compares both what was announced and what is listed with a fresh read from the store.
 */
#include "HistoryFixture.h"

#include "common/Log.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>

namespace vantor::test {
namespace {

// ---------------------------------------------------------------- search

struct SearchCase {
    const char* name;
    QString query;
    QStringList expected; // texts, newest first
};

// GoogleTest finds this by argument-dependent lookup to print a parameter in failure messages, so
// a failure names the case instead of dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* out)
{
    *out << c.name;
}

class SearchTest : public ClipHistoryTest, public testing::WithParamInterface<SearchCase> {
protected:
    // Five clips, oldest first: an image with an application name, two spellings of "cafe", a
    // two-line text and "Hello World", each from a different application, so the application name
    // can be searched too.
    void SetUp() override
    {
        ClipHistoryTest::SetUp();
        ClipItem image;
        image.category = ClipCategory::Image;
        image.text = QStringLiteral("img:0123456789abcdef01234567");
        image.imageFileName = QStringLiteral("A.png");
        image.sourceAppName = QStringLiteral("GIMP");
        add(image);
        addText(QStringLiteral("Cafe racer"), QStringLiteral("Mail"));
        addText(QStringLiteral("Café au lait"), QStringLiteral("Notes"));
        addText(QStringLiteral("hello\nworld"), QStringLiteral("Terminal"));
        addText(QStringLiteral("Hello World"), QStringLiteral("Firefox"));
    }
};

// Every clip of the fixture, newest first, as an empty or blank query lists them.
const QStringList everything = strings(
    {"Hello World", "hello\nworld", "Café au lait", "Cafe racer", "img:0123456789abcdef01234567"});

// The rules these cases pin down: spaces, tabs and no-break spaces are trimmed from both ends, but
// a newline is not ("world\n" matches nothing while "\n" alone matches the two-line clip); case is
// ignored, accented letters included; accents count, and a decomposed accent in the query matches
// the composed one; application names are searched; image clips match by their text identity.
const SearchCase searchCases[] = {
    {"Empty", QString(), everything},
    {"OnlySpaces", QStringLiteral("   "), everything},
    {"SpacesAndTabs", QStringLiteral(" \t \t"), everything},
    {"NoBreakSpace", QStringLiteral("\u00A0"), everything},
    {"TrimmedAtBothEnds", QStringLiteral("  world\t"), strings({"Hello World", "hello\nworld"})},
    {"CaseIgnored", QStringLiteral("HELLO"), strings({"Hello World", "hello\nworld"})},
    {"InnerSpaceKept", QStringLiteral("hello world"), strings({"Hello World"})},
    {"NewlineNotTrimmed", QStringLiteral("world\n"), {}},
    {"OnlyNewline", QStringLiteral("\n"), strings({"hello\nworld"})},
    {"NewlineMatchedLiterally", QStringLiteral("hello\n"), strings({"hello\nworld"})},
    {"ApplicationName", QStringLiteral("firefox"), strings({"Hello World"})},
    {"ApplicationNamePart", QStringLiteral("term"), strings({"hello\nworld"})},
    {"AccentNotIgnored", QStringLiteral("cafe"), strings({"Cafe racer"})},
    {"AccentRequired", QStringLiteral("café"), strings({"Café au lait"})},
    {"AccentCaseFolded", QStringLiteral("CAFÉ"), strings({"Café au lait"})},
    {"DecomposedAccent", QStringLiteral("cafe\u0301"), strings({"Café au lait"})},
    {"ImageIdentity", QStringLiteral("img:0123"), strings({"img:0123456789abcdef01234567"})},
    {"ImageApplication", QStringLiteral("gimp"), strings({"img:0123456789abcdef01234567"})},
    {"NoMatch", QStringLiteral("zebra"), {}},
};

TEST_P(SearchTest, FiltersByTextAndApplication)
{
    model().setSearchQuery(GetParam().query);
    EXPECT_EQ(texts(model().filtered()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, SearchTest, testing::ValuesIn(searchCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ClipHistoryTest, DecomposedTextInClipKeepsItsAccent)
{
    // The clip itself holds e followed by a combining accent: "cafe " must not match, since a mark
    // rather than a space follows the e, while the composed "café" matches, so clip text is
    // compared in the same normalised form as the query.
    addText(QStringLiteral("Cafe\u0301 noir"));
    model().setSearchQuery(QStringLiteral("cafe "));
    EXPECT_TRUE(model().filtered().isEmpty());
    model().setSearchQuery(QStringLiteral("café"));
    EXPECT_EQ(model().filtered().size(), 1);
}

// ---------------------------------------------------------------- category filter

TEST_F(ClipHistoryTest, CategoryFilterNarrowsListsButNotAvailableCategories)
{
    // The arguments after the text are whether the clip is pinned and its pin position.
    addCategory(ClipCategory::Code, QStringLiteral("int main()"));
    addCategory(ClipCategory::Image, QStringLiteral("img:aaaaaaaaaaaaaaaaaaaaaaaa"), true, 1);
    addCategory(ClipCategory::Text, QStringLiteral("pinned text"), true, 0);
    addCategory(ClipCategory::Image, QStringLiteral("img:bbbbbbbbbbbbbbbbbbbbbbbb"));
    addCategory(ClipCategory::Url, QStringLiteral("https://example.org"));
    addCategory(ClipCategory::Image, QStringLiteral("img:cccccccccccccccccccccccc"), true, 0);

    model().setCategoryFilter(ClipCategory::Image);

    // Filtered images come newest first; pinned images follow pin position, and the pinned text at
    // position 0 is left out by the filter.
    EXPECT_EQ(texts(model().filtered()),
              strings({"img:cccccccccccccccccccccccc", "img:bbbbbbbbbbbbbbbbbbbbbbbb",
                       "img:aaaaaaaaaaaaaaaaaaaaaaaa"}));
    EXPECT_EQ(texts(model().pinnedItems()),
              strings({"img:cccccccccccccccccccccccc", "img:aaaaaaaaaaaaaaaaaaaaaaaa"}));
    // Available categories are listed in the enum's declaration order, not the order added (Code
    // was added first), and neither the filter nor the search below changes them.
    const QList<ClipCategory> declarationOrder = {ClipCategory::Text, ClipCategory::Url,
                                                  ClipCategory::Image, ClipCategory::Code};
    EXPECT_EQ(model().availableCategories(), declarationOrder);

    model().setSearchQuery(QStringLiteral("bbbb"));
    EXPECT_EQ(texts(model().filtered()), strings({"img:bbbbbbbbbbbbbbbbbbbbbbbb"}));
    // Only the unpinned "bbbb" image matches, so the pinned list is now empty.
    EXPECT_TRUE(model().pinnedItems().isEmpty());
    EXPECT_EQ(model().availableCategories(), declarationOrder);
}

TEST_F(ClipHistoryTest, EmptyHistoryHasNoCategories)
{
    EXPECT_TRUE(model().items().isEmpty());
    EXPECT_TRUE(model().availableCategories().isEmpty());
}

// ---------------------------------------------------------------- pinned and frequent lists

TEST_F(ClipHistoryTest, PinnedSortedByPositionStableOnTies)
{
    addPinned(QStringLiteral("second"), 1);
    addPinned(QStringLiteral("tie older"), 0);
    addText(QStringLiteral("not pinned"));
    addPinned(QStringLiteral("tie newer"), 0);
    addPinned(QStringLiteral("last"), 5);
    // Two pins share position 0, and the newer one comes first; after them come positions 1 and 5,
    // and the unpinned clip is not listed.
    EXPECT_EQ(texts(model().pinnedItems()), strings({"tie newer", "tie older", "second", "last"}));
}

TEST_F(ClipHistoryTest, FrequentListRules)
{
    // The third argument is the use count and the fourth pins the clip. The list holds at most
    // four clips, by use count with ties newest first, and leaves out the pinned clip although it
    // is used most.
    addUsed(QStringLiteral("fifth, used twice, oldest"), 2);
    addUsed(QStringLiteral("twice older"), 2);
    addUsed(QStringLiteral("once"), 1);
    addUsed(QStringLiteral("pinned, used often"), 9, true);
    addUsed(QStringLiteral("five times"), 5);
    addUsed(QStringLiteral("never"), 0);
    addUsed(QStringLiteral("twice newer"), 2);
    addUsed(QStringLiteral("three times"), 3);

    EXPECT_EQ(texts(model().frequentItems()),
              strings({"five times", "three times", "twice newer", "twice older"}));

    // Frequent clips come from the filtered list: hiding the busiest lets the fifth in.
    model().setSearchQuery(QStringLiteral("ice"));
    // Only the three "twice" clips contain "ice", so the oldest of them, cut off above, is now
    // listed.
    EXPECT_EQ(texts(model().frequentItems()),
              strings({"twice newer", "twice older", "fifth, used twice, oldest"}));
}

// ---------------------------------------------------------------- reordering pins

struct MoveCase {
    const char* name;
    int from;
    int onto;
    QStringList expected;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class MovePinTest : public ClipHistoryTest, public testing::WithParamInterface<MoveCase> {};

// The clip at `from` takes the place of the clip at `onto`, and the clips between shift by one;
// indexes into {p1, p2, p3, loose}, so 3 is the unpinned clip, and a move from or onto it changes
// nothing.
const MoveCase moveCases[] = {
    {"FirstOntoThird", 0, 2, strings({"p2", "p3", "p1"})},
    {"ThirdOntoFirst", 2, 0, strings({"p3", "p1", "p2"})},
    {"FirstOntoSecond", 0, 1, strings({"p2", "p1", "p3"})},
    {"SecondOntoFirst", 1, 0, strings({"p2", "p1", "p3"})},
    {"SecondOntoThird", 1, 2, strings({"p1", "p3", "p2"})},
    {"OntoItself", 1, 1, strings({"p1", "p2", "p3"})},
    {"UnpinnedItem", 3, 0, strings({"p1", "p2", "p3"})},
    {"OntoUnpinned", 0, 3, strings({"p1", "p2", "p3"})},
};

TEST_P(MovePinTest, ReordersAndStores)
{
    // Positions deliberately not 0..2, and the newest clip first in the history, so that
    // neither the stored numbers nor the history order can stand in for the pinned order.
    const ClipItem p3 = addPinned(QStringLiteral("p3"), 7);
    // Stored oldest first as p3, p2, p1 with positions 7, 4 and 2, so the pinned order is p1 p2
    // p3, the reverse of the order stored.
    const ClipItem p2 = addPinned(QStringLiteral("p2"), 4);
    const ClipItem p1 = addPinned(QStringLiteral("p1"), 2);
    const ClipItem loose = addText(QStringLiteral("loose"));
    const QList<ClipItem> clips = {p1, p2, p3, loose};

    // A search that hides the other clips must not matter: the move works on the history.
    model().setSearchQuery(QStringLiteral("p1"));
    model().movePin(clips[GetParam().from], clips[GetParam().onto]);
    model().setSearchQuery({});

    EXPECT_EQ(texts(model().pinnedItems()), GetParam().expected);
    // A new PanelHistory on the same store reads the order back, showing that the move was written
    // to the store and not just kept in memory.
    PanelHistory fresh(*m_store, *m_monitor, m_pasteboard, m_workspace);
    EXPECT_EQ(texts(fresh.pinnedItems()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovePinTest, testing::ValuesIn(moveCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ClipHistoryTest, MovePinWithoutIdsDoesNothing)
{
    addPinned(QStringLiteral("p1"), 0);
    addPinned(QStringLiteral("p2"), 1);
    // A clip that was never stored has no id, so neither move may reach the store or announce a
    // change.
    ClipItem unsaved;
    unsaved.isPinned = true;
    QSignalSpy itemsSpy(&model().history, &ClipHistory::changed);
    model().movePin(unsaved, unsaved);
    model().movePin(unsaved, model().pinnedItems().first());
    EXPECT_EQ(itemsSpy.count(), 0);
    EXPECT_EQ(texts(model().pinnedItems()), strings({"p1", "p2"}));
}

// ---------------------------------------------------------------- notifications

TEST_F(ClipHistoryTest, NotifiesOnEveryReload)
{
    addText(QStringLiteral("one"));
    ClipHistory& history = model().history;
    QSignalSpy changed(&history, &ClipHistory::changed);

    // Views redraw on every reload, even when the history is the same.
    history.reload();
    // Both reloads must send `changed` although nothing changed in between.
    history.reload();
    EXPECT_EQ(changed.count(), 2);
}

// ---------------------------------------------------------------- following the store

// A history of named clips, oldest first: "old pin" (pinned at position 2), `fillers`
// unpinned clips written straight into the file, "p1" and "p2" (pinned at 0 and 1), "used"
// (used three times), "a", "b" and "c". With 494 fillers or more, "old pin" is not one of
// the newest ClipHistory::fetchLimit clips but listed after them.
struct FollowCase;

// A fixture that builds the history described above, then records each ClipHistory signal as text
// in `seen`. Signals are connected only after the clips are added, so building announces nothing.
class HistoryFollowTest : public ClipHistoryTest, public testing::WithParamInterface<FollowCase> {
public:
    void build(int fillers)
    {
        addPinned(QStringLiteral("old pin"), 2);
        addFillers(fillers);
        addPinned(QStringLiteral("p1"), 0);
        addPinned(QStringLiteral("p2"), 1);
        addUsed(QStringLiteral("used"), 3);
        for (const char* text : {"a", "b", "c"})
            addText(QString::fromLatin1(text));
        ClipHistory& observed = model().history;
        const auto note = [this](const QString& what) { seen.append(what); };
        QObject::connect(&observed, &ClipHistory::changed, [note] { note(QStringLiteral("changed")); });
        QObject::connect(&observed, &ClipHistory::inserted,
                         [note](qsizetype at) { note(QStringLiteral("inserted %1").arg(at)); });
        QObject::connect(&observed, &ClipHistory::moved,
                         [note](qsizetype from, qsizetype to) { note(QStringLiteral("moved %1 %2").arg(from).arg(to)); });
        QObject::connect(&observed, &ClipHistory::updated,
                         [note](qsizetype at) { note(QStringLiteral("updated %1").arg(at)); });
        QObject::connect(&observed, &ClipHistory::removed,
                         [note](qsizetype at, const ClipItem&) { note(QStringLiteral("removed %1").arg(at)); });
    }

    ClipHistory& history() { return model().history; }

    // The clip with this text as it is listed now, found by the fixture's `listed`.
    ClipItem clip(const char* text) { return listed(text); }

    // A copy recorded as the clipboard monitor records it: stored, then the history told.
    void copy(const char* text) { addText(QString::fromLatin1(text)); }
    // Removes a clip in the store only; the history is not told, which is what `refreshClip` is
    // tested against.
    void removeFromStore(const ClipItem& item) { m_store->remove(item); }
    // The time of the clip that this test stored as the `n`-th (from 0).
    QDateTime timeOf(int n) const { return m_base.addSecs(n); }

    QStringList seen;

private:
    void addFillers(int count)
    {
        // Fillers go straight into history.sqlite within one transaction, so hundreds of rows are
        // written quickly and without the history being told; they appear only on later reads.
        // Each takes the next stored time, `m_next` being advanced per filler.
        RawFile file(m_dir.path());
        file.execute("BEGIN");
        for (int i = 0; i < count; ++i)
            file.insertText(QStringLiteral("filler %1").arg(i), formatStoredDate(timeOf(m_next++)));
        file.execute("COMMIT");
    }

    // The history file opened beside the store, to write many clips at once.
    class RawFile {
    public:
        explicit RawFile(const QString& directory)
        {
            // The same history.sqlite file the store uses, in the store's folder.
            const QByteArray path = QDir(directory).filePath(QStringLiteral("history.sqlite")).toUtf8();
            EXPECT_EQ(sqlite3_open(path.constData(), &m_db), SQLITE_OK);
        }
        ~RawFile() { sqlite3_close(m_db); }
        // Each statement must return SQLITE_OK; a failure is recorded without stopping, so COMMIT
        // still runs.
        void execute(const char* sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK); }
        void insertText(const QString& text, const QString& createdAt)
        {
            // Only category, text and creation date are given; the category is written in its
            // stored form, as the store writes it.
            const QByteArray sql = QStringLiteral("INSERT INTO clip (category, text, createdAt) VALUES ('%1', '%2', '%3')")
                                       .arg(rawValue(ClipCategory::Text), text, createdAt)
                                       .toUtf8();
            execute(sql.constData());
        }

    private:
        sqlite3* m_db = nullptr;
    };
};

// `fillers` sets the size of the history, `act` performs the change, and `announced` lists the
// expected signals in order, in the form `build` records them.
struct FollowCase {
    const char* name;
    int fillers;
    std::function<void(HistoryFollowTest&)> act;
    QStringList announced;
};

void PrintTo(const FollowCase& c, std::ostream* out)
{
    *out << c.name;
}

TEST_P(HistoryFollowTest, AnnouncesEachChangeAndListsWhatAFreshReadingWould)
{
    build(GetParam().fillers);
    GetParam().act(*this);
    EXPECT_EQ(seen, GetParam().announced);
    // The listed clips must equal a fresh read of the newest `fetchLimit` clips, first by text for
    // a readable failure, then field by field, so the history's step-by-step updates must match
    // what a reload would show.
    const QList<ClipItem> read = m_store->fetchAll(ClipHistory::fetchLimit);
    EXPECT_EQ(texts(history().items()), texts(read));
    EXPECT_TRUE(history().items() == read) << "the same clips, but not with the same fields";
}

using Follow = HistoryFollowTest;

// A clip with text but no id, i.e. one that was never stored.
ClipItem unsavedClip(const char* text)
{
    ClipItem item;
    item.text = QString::fromLatin1(text);
    return item;
}

// Newest first, the small history lists c b a used p2 p1 "old pin" (0 to 6); the large one
// lists c b a used p2 p1 and 494 fillers as the newest (0 to 499), then "old pin" (500).
const FollowCase followCases[] = {
    {"NewClip", 0, [](Follow& t) { t.copy("d"); }, strings({"inserted 0"})},
    {"CopiedAgainMovesToTheTop", 0, [](Follow& t) { t.copy("a"); }, strings({"moved 2 0"})},
    {"NewestCopiedAgain", 0, [](Follow& t) { t.copy("c"); }, strings({"updated 0"})},
    {"Pin", 0, [](Follow& t) { t.history().togglePin(t.clip("b")); }, strings({"updated 1"})},
    {"Unpin", 0, [](Follow& t) { t.history().togglePin(t.clip("p2")); }, strings({"updated 4"})},
    {"Delete", 0, [](Follow& t) { t.history().deleteItem(t.clip("a")); }, strings({"removed 2"})},
    {"GoneFromTheStore", 0,
     [](Follow& t) {
         // The clip is removed behind the history's back; only `refreshClip` makes the history
         // look and announce the removal at a's index, 2.
         const ClipItem a = t.clip("a");
         t.removeFromStore(a);
         t.history().refreshClip(a);
     },
     strings({"removed 2"})},
    // p2 and p1 trade positions; "old pin" keeps its own.
    {"ReorderPins", 0, [](Follow& t) { t.history().movePin(t.clip("p1"), t.clip("p2")); },
     strings({"updated 4", "updated 5"})},
    {"Paste", 0, [](Follow& t) { t.history().recordUse(t.clip("used")); }, strings({"moved 3 0"})},
    {"PasteOfAnUnsavedClip", 0, [](Follow& t) { t.history().recordUse(unsavedClip("e")); }, strings({"inserted 0"})},
    {"UnpinAll", 0, [](Follow& t) { t.history().unpinAll(); }, strings({"updated 4", "updated 5", "updated 6"})},
    {"Clear", 0, [](Follow& t) { t.history().clearHistory(); }, strings({"changed"})},
    {"PruneOfListedClips", 0, [](Follow& t) { t.history().prune(t.clip("a").createdAt); }, strings({"changed"})},
    {"PruneOfNothing", 0, [](Follow& t) { t.history().prune(t.timeOf(0)); }, {}},
    {"NewClipPushesTheOldestOut", 500, [](Follow& t) { t.copy("d"); }, strings({"inserted 0", "removed 500"})},
    {"PinnedOldestStaysWhenPushedOut", 500,
     [](Follow& t) {
         // Index 499 is the oldest filler among the newest listed clips. Once it is pinned, the
         // new clip d does not push it out: only the insertion is announced, with no removal.
         t.history().togglePin(t.history().items().at(499));
         t.copy("d");
     },
     strings({"updated 499", "inserted 0"})},
    {"DeleteLetsTheNextOlderIn", 500, [](Follow& t) { t.history().deleteItem(t.clip("a")); },
     strings({"removed 2", "inserted 499"})},
    // The next older clip is "old pin", listed already.
    {"DeleteLetsAListedPinIn", 494, [](Follow& t) { t.history().deleteItem(t.clip("a")); }, strings({"removed 2"})},
    {"UnpinBeyondTheNewest", 500, [](Follow& t) { t.history().togglePin(t.clip("old pin")); },
     strings({"removed 500"})},
    {"OldPinCopiedAgain", 500, [](Follow& t) { t.copy("old pin"); }, strings({"moved 500 0", "removed 500"})},
    {"UnpinAllBeyondTheNewest", 500, [](Follow& t) { t.history().unpinAll(); },
     strings({"updated 4", "updated 5", "removed 500"})},
    // Fillers 1 to 6 (by the order stored) are the clips not listed.
    {"PruneBeyondTheList", 500, [](Follow& t) { t.history().prune(t.timeOf(6)); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Changes, HistoryFollowTest, testing::ValuesIn(followCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------- store actions

TEST_F(ClipHistoryTest, StoreActionsReload)
{
    const ClipItem a = addText(QStringLiteral("a"));
    const ClipItem b = addText(QStringLiteral("b"));
    const ClipItem c = addText(QStringLiteral("c"));
    PanelHistory& vm = model();

    // Pinning b and then a lists b before a.
    vm.togglePin(b);
    vm.togglePin(a);
    EXPECT_EQ(texts(vm.pinnedItems()), strings({"b", "a"}));

    // `stored(b)` is b as the store now has it, pinned; the earlier copy would still say unpinned.
    vm.togglePin(stored(b));
    EXPECT_EQ(texts(vm.pinnedItems()), strings({"a"}));

    vm.deleteItem(c);
    EXPECT_EQ(texts(vm.items()), strings({"b", "a"}));

    // Clearing removes the unpinned clip b and keeps the pinned a.
    vm.clearHistory();
    EXPECT_EQ(texts(vm.items()), strings({"a"}));

    vm.unpinAll();
    EXPECT_TRUE(vm.pinnedItems().isEmpty());
    // Unpinning keeps the clip in the history.
    EXPECT_EQ(texts(vm.items()), strings({"a"}));
}

TEST_F(ClipHistoryTest, DeletingAnImageClipRemovesItsFile)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    const ClipItem clip =
        addImage(QStringLiteral("DEL.png"), image, QStringLiteral("img:dddddddddddddddddddddddd"));
    // Deleting an image clip must also delete its file in the image folder.
    model().deleteItem(clip);
    EXPECT_TRUE(model().items().isEmpty());
    EXPECT_FALSE(QFile::exists(imagePath(QStringLiteral("DEL.png"))));
}

// The log sink is a plain function pointer without captures, so the lines are collected in a
// global list.
QStringList g_logLines;
void collectLog(const QString& line)
{
    g_logLines.append(line);
}

TEST_F(ClipHistoryTest, FailedLoadEmptiesListAndLogs)
{
    addText(QStringLiteral("a"));
    PanelHistory& vm = model();
    ASSERT_EQ(vm.items().size(), 1);

    breakDatabase();
    g_logLines.clear();
    // The sink is set just around the reload and reset after it, so that later tests do not log
    // into this list.
    setLogSinkForTesting(&collectLog);
    QSignalSpy items(&vm.history, &ClipHistory::changed);
    vm.reload();
    setLogSinkForTesting(nullptr);

    // A failed load leaves an empty list, sends `changed` once, and logs exactly one line: the
    // prefix followed by the error text, hence longer than the prefix.
    EXPECT_TRUE(vm.items().isEmpty());
    EXPECT_EQ(items.count(), 1);
    ASSERT_EQ(g_logLines.size(), 1);
    const QString prefix = QStringLiteral("Vantor: Verlauf konnte nicht geladen werden: ");
    EXPECT_TRUE(g_logLines.first().startsWith(prefix)) << g_logLines.first().toStdString();
    EXPECT_GT(g_logLines.first().size(), prefix.size());
}

TEST_F(ClipHistoryTest, StoreErrorsOfActionsAreDropped)
{
    const ClipItem a = addPinned(QStringLiteral("a"), 0);
    const ClipItem b = addPinned(QStringLiteral("b"), 1);
    PanelHistory& vm = model();
    // With the database broken, each action below fails in the store; the failure must not come
    // out as an exception.
    breakDatabase();
    setLogSinkForTesting(&collectLog);

    EXPECT_NO_THROW(vm.togglePin(a));
    EXPECT_NO_THROW(vm.deleteItem(a));
    EXPECT_NO_THROW(vm.unpinAll());
    EXPECT_NO_THROW(vm.clearHistory());
    EXPECT_NO_THROW(vm.movePin(a, b));
    // The paste itself succeeds; only the bookkeeping is lost.
    EXPECT_NO_THROW(EXPECT_TRUE(vm.copyToPasteboard(a)));
    setLogSinkForTesting(nullptr);
    // The history ends empty, as after a failed load.
    EXPECT_TRUE(vm.items().isEmpty());
}

// ---------------------------------------------------------------- pasting

TEST_F(ClipHistoryTest, PastingFromHistoryMovesToTopAndCountsUse)
{
    const ClipItem old = addUsed(QStringLiteral("old"), 3);
    addText(QStringLiteral("newer"));
    addText(QStringLiteral("newest"));
    PanelHistory& vm = model();
    QSignalSpy moved(&vm.history, &ClipHistory::moved);

    // A stored clip pasted from the history moves from index 2 to the top with its use count
    // raised from 3 to 4 and its id kept, announced as a single `moved` signal with the indexes as
    // qsizetype.
    ASSERT_TRUE(vm.copyToPasteboard(old));

    EXPECT_TRUE(m_pasteboard.isOwnContent()) << "the monitor recognises our write as ours";
    EXPECT_EQ(texts(vm.items()), strings({"old", "newest", "newer"}));
    EXPECT_EQ(vm.items().first().useCount, 4);
    EXPECT_EQ(vm.items().first().id, old.id);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0), (QVariantList{qsizetype(2), qsizetype(0)}));
}

TEST_F(ClipHistoryTest, PastingUnsavedClipStoresIt)
{
    addText(QStringLiteral("existing"));
    PanelHistory& vm = model();
    ClipItem unsaved;
    unsaved.category = ClipCategory::Url;
    unsaved.text = QStringLiteral("https://example.org/new");
    // A creation date at the epoch, to show that the stored clip gets the time of the paste
    // instead.
    unsaved.createdAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

    // Taken 1 ms early so that a date from the same millisecond still passes the `>=` check.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    ASSERT_TRUE(vm.copyToPasteboard(unsaved));

    ASSERT_EQ(vm.items().size(), 2);
    const ClipItem& top = vm.items().first();
    EXPECT_EQ(top.text, unsaved.text);
    EXPECT_EQ(top.category, ClipCategory::Url);
    EXPECT_TRUE(top.id.has_value());
    EXPECT_GE(top.createdAt, before);
    // The paste stores the clip with an id but counts no use, leaving `useCount` at 0.
    EXPECT_EQ(top.useCount, 0);
}

TEST_F(ClipHistoryTest, PastingWritesOneRepresentationByCategory)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const ClipItem png =
        addImage(QStringLiteral("P.png"), image, QStringLiteral("img:eeeeeeeeeeeeeeeeeeeeeeee"));
    QFile file(imagePath(QStringLiteral("P.png")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The image case must write exactly these file bytes, so they are read after the file is
    // saved.
    const QByteArray pngBytes = file.readAll();

    struct Case {
        ClipItem clip;
        PasteboardWrite expected;
    };
    // Text, URL, colour and code clips are written as their text with spaces and newline kept, a
    // file clip as a file, and an image as its PNG bytes.
    const Case cases[] = {
        {addCategory(ClipCategory::Text, QStringLiteral(" text with spaces \n")),
         textWrite(QStringLiteral(" text with spaces \n"))},
        {addCategory(ClipCategory::Url, QStringLiteral("https://example.org")),
         textWrite(QStringLiteral("https://example.org"))},
        {addCategory(ClipCategory::Color, QStringLiteral("#ff0000")), textWrite(QStringLiteral("#ff0000"))},
        {addCategory(ClipCategory::Code, QStringLiteral("int x;")), textWrite(QStringLiteral("int x;"))},
        {addCategory(ClipCategory::File, QStringLiteral("/tmp/some file.txt")),
         fileWrite(QStringLiteral("/tmp/some file.txt"))},
        {png, pngWrite(pngBytes)},
    };
    for (const Case& c : cases) {
        // Counting writes before and after shows that each paste writes exactly one
        // representation.
        const qsizetype writesBefore = writeCount();
        ASSERT_TRUE(model().copyToPasteboard(c.clip)) << c.clip.text.toStdString();
        EXPECT_TRUE(m_pasteboard.isOwnContent()) << c.clip.text.toStdString();
        EXPECT_EQ(writeCount(), writesBefore + 1) << c.clip.text.toStdString();
        EXPECT_EQ(lastWrite(), c.expected) << c.clip.text.toStdString();
    }
}

struct UnpastableImage {
    enum class Leave { Nothing, EmptyFile, Directory };
    const char* name;
    std::optional<QString> fileName;
    // `fileName` unset means the clip names no image file at all.
    Leave leave = Leave::Nothing; // what the test puts at the name in the image directory
};

void PrintTo(const UnpastableImage& c, std::ostream* out)
{
    *out << c.name;
}

class UnpastableImageTest : public ClipHistoryTest,
                            public testing::WithParamInterface<UnpastableImage> {};

TEST_P(UnpastableImageTest, FailsWithoutTouchingAnything)
{
    // A readable PNG just outside the image directory: a name that climbs out must not reach it.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QDir(m_dir.path()).filePath(QStringLiteral("outside.png"))));
    using Leave = UnpastableImage::Leave;
    if (GetParam().leave == Leave::EmptyFile) {
        QFile empty(imagePath(*GetParam().fileName));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    } else if (GetParam().leave == Leave::Directory) {
        ASSERT_TRUE(QDir(m_store->imagesDirectory()).mkdir(*GetParam().fileName));
    }
    ClipItem item;
    item.category = ClipCategory::Image;
    item.text = QStringLiteral("img:ffffffffffffffffffffffff");
    item.imageFileName = GetParam().fileName;
    // A use count of 1 and a newer clip after it, so that a counted use or a move to the top would
    // show up in the comparison with the store.
    item.useCount = 1;
    const ClipItem clip = add(item);
    addText(QStringLiteral("newer"));
    PanelHistory& vm = model();
    const QList<ClipItem> before = vm.items();
    const qsizetype writesBefore = writeCount();
    QSignalSpy items(&vm.history, &ClipHistory::changed);

    EXPECT_FALSE(vm.copyToPasteboard(clip));

    EXPECT_EQ(writeCount(), writesBefore);
    EXPECT_EQ(items.count(), 0);
    // The store's clips must equal the list from before the paste, use counts and order included.
    EXPECT_EQ(m_store->fetchAll(), before);
    EXPECT_FALSE(vm.thumbnail(clip).has_value());
}

// The cases: no file name, a name without a file, an empty file, a directory under the name, "."
// naming the image folder itself, and a relative name climbing out to the readable outside.png.
const UnpastableImage unpastableImages[] = {
    {"NoFileName", std::nullopt},
    {"MissingFile", QStringLiteral("9A1B6E0C-0000-4000-8000-000000000000.png")},
    {"EmptyFile", QStringLiteral("0B5C8F61-0000-4000-8000-000000000000.png"),
     UnpastableImage::Leave::EmptyFile},
    {"DirectoryInsteadOfFile", QStringLiteral("DIR.png"), UnpastableImage::Leave::Directory},
    {"ImageDirectoryItself", QStringLiteral(".")},
    {"NameLeavesImageDirectory", QStringLiteral("../outside.png")},
};

INSTANTIATE_TEST_SUITE_P(Images, UnpastableImageTest, testing::ValuesIn(unpastableImages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vantor::test
