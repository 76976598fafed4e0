/*
 * Tests the content model a panel shows, built over the fixture's history, tabs and presentation
 * plus a session state the tests steer. Each test stores clips, sets the session's tab, search,
 * category filter, keyboard mode or selection, then reads rows back through the model's roles or
 * its state and count texts. Incremental updates are checked by comparing the live model's rows
 * with those of a model built afresh, while a model tester and signal spies watch for resets and
 * inconsistent notifications. The two parsing suites need no fixture: they call the clip id and
 * hex colour parsers directly.
 */
#include "HistoryFixture.h"

#include "panels/HexColor.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelSessionState.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

namespace vantor::test {
namespace {

using Tab = PanelSessionState::Tab;
using State = PanelContentModel::ContentState;

// The four roles most tests compare per row; the defaulted equality lets whole row lists be
// compared in one EXPECT_EQ.
struct RowView {
    QString title;
    int flatIndex;
    QString section;
    bool reorderable;
    bool operator==(const RowView&) const = default;
};

// Lets gtest print a mismatching row field by field instead of as raw bytes.
void PrintTo(const RowView& row, std::ostream* out)
{
    *out << "{" << row.title.toStdString() << ", " << row.flatIndex << ", \"" << row.section.toStdString()
         << "\", " << row.reorderable << "}";
}

class PanelContentModelTest : public ClipHistoryTest {
protected:
    // The model is made on first call, through model(), so clips stored before that are in the
    // history it reads; clips stored after it go through refreshClip instead.
    PanelContentModel& content()
    {
        if (!m_content)
            m_content = std::make_unique<PanelContentModel>(model().history, model().tabs, model().presentation, m_session);
        return *m_content;
    }

    // Reads one role of one row, creating the model if needed.
    QVariant role(int row, PanelContentModel::Role r) { return content().data(content().index(row), r); }

    QList<RowView> rows()
    {
        QList<RowView> result;
        for (int i = 0; i < content().rowCount(); ++i)
            result.append({role(i, PanelContentModel::TitleRole).toString(),
                           role(i, PanelContentModel::FlatIndexRole).toInt(),
                           role(i, PanelContentModel::SectionRole).toString(),
                           role(i, PanelContentModel::ReorderableRole).toBool()});
        return result;
    }

    // Every row with what the view shows of it apart from its age, which is phrased against
    // the time of the model's latest change.
    static QStringList rowsIn(const PanelContentModel& model)
    {
        // A role that has no value for a row still adds an empty field, so every row string has
        // the same number of '|'-separated fields.
        QStringList result;
        for (int i = 0; i < model.rowCount(); ++i) {
            QStringList values;
            for (const int r : {PanelContentModel::ClipIdRole, PanelContentModel::FlatIndexRole,
                                PanelContentModel::TitleRole, PanelContentModel::IsPinnedRole,
                                PanelContentModel::ReorderableRole, PanelContentModel::SectionRole,
                                PanelContentModel::SectionStartRole})
                values.append(model.data(model.index(i), r).toString());
            // Booleans come through QVariant::toString as "true" or "false", so pinned and
            // section-start flags stay visible in the joined text.
            result.append(values.join(u'|'));
        }
        return result;
    }

    // The rows a model made now, for this session, would show.
    QStringList rebuiltRows()
    {
        // A second model over the same history, tabs and session; it exists only for this call, so
        // its rows show what a full rebuild would give at this moment.
        const PanelContentModel fresh(model().history, model().tabs, model().presentation, m_session);
        return rowsIn(fresh);
    }

    QStringList titles()
    {
        QStringList result;
        for (const RowView& row : rows())
            result.append(row.title);
        return result;
    }

    // Only meant for clips that carry an id, such as those add() returns from the store;
    // dereferencing an empty id is undefined.
    static QString idOf(const ClipItem& item) { return QString::number(*item.id); }

    // A pinned tab with two pinned clips (b before a) and two frequent ones.
    void addPinnedAndFrequent()
    {
        // Pin orders 1 then 0 put "pinned b" ahead of "pinned a" even though a was stored first.
        addPinned(QStringLiteral("pinned a"), 1);
        addPinned(QStringLiteral("pinned b"), 0);
        // Use counts 3 and 2 make these two the frequent section, in that order; "plain" is left
        // out of it in the expectations.
        addUsed(QStringLiteral("used three times"), 3);
        addUsed(QStringLiteral("used twice"), 2);
        addText(QStringLiteral("plain"));
    }

    PanelSessionState m_session;
    std::unique_ptr<PanelContentModel> m_content;
};

TEST_F(PanelContentModelTest, HistoryRowsAreTheFilteredClipsWithoutSections)
{
    // Stored first, so it is the oldest and ends up last; its leading spaces and line breaks are
    // folded into the title "a b".
    const ClipItem old = addText(QStringLiteral("  a\nb\n"));
    // A file clip's title is the last part of its path.
    addCategory(ClipCategory::File, QStringLiteral("/home/u/report.pdf"));
    addCategory(ClipCategory::Code, QStringLiteral("int main() {}"));
    const QList<RowView> expected = {
        {QStringLiteral("int main() {}"), 0, QString(), false},
        {QStringLiteral("report.pdf"), 1, QString(), false},
        {QStringLiteral("a b"), 2, QString(), false},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(role(0, PanelContentModel::IsCodeRole).toBool());
    EXPECT_FALSE(role(1, PanelContentModel::IsCodeRole).toBool());
    EXPECT_EQ(role(2, PanelContentModel::ClipIdRole).toString(), idOf(old));
    EXPECT_EQ(content().contentState(), State::List);

    // The search narrows the rows and renumbers the flat index, so the one match is row 0.
    m_session.setSearchQuery(QStringLiteral("report"));
    EXPECT_EQ(rows(), (QList<RowView>{{QStringLiteral("report.pdf"), 0, QString(), false}}));
}

TEST_F(PanelContentModelTest, PinnedTabShowsPinnedThenFrequentSections)
{
    addPinnedAndFrequent();
    m_session.setActiveTab(Tab::Pinned);
    // Section labels are looked up through the installed catalogue, so the test stays correct
    // whatever English text it holds.
    const QString pinned = qtTrId("section.pinned");
    const QString frequent = qtTrId("section.frequent");
    const QList<RowView> expected = {
        {QStringLiteral("pinned b"), 0, pinned, true},
        {QStringLiteral("pinned a"), 1, pinned, true},
        {QStringLiteral("used three times"), 2, frequent, false},
        {QStringLiteral("used twice"), 3, frequent, false},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(content().hasPinnedItems());
}

TEST_F(PanelContentModelTest, SearchExcludingEveryPinnedClipHidesThePinnedSection)
{
    addPinnedAndFrequent();
    m_session.setActiveTab(Tab::Pinned);
    m_session.setSearchQuery(QStringLiteral("used"));
    const QString frequent = qtTrId("section.frequent");
    const QList<RowView> expected = {
        {QStringLiteral("used three times"), 0, frequent, false},
        {QStringLiteral("used twice"), 1, frequent, false},
    };
    EXPECT_EQ(rows(), expected);
    // A search that hides every pinned clip also turns off hasPinnedItems, even though pinned
    // clips are still stored.
    EXPECT_FALSE(content().hasPinnedItems()) << "unpin all is disabled";
}

// One content-state case: whether clips are stored, the search text, the tab, and the state
// expected.
struct StateCase {
    const char* name;
    bool withClips;
    const char* search;
    Tab tab;
    State expected;
};

TEST_F(PanelContentModelTest, ContentStateByTabHistoryAndSearch)
{
    // An empty history stays HistoryEmpty while searching, whereas a search with no match on the
    // pinned tab reads as PinnedEmpty rather than NoResults.
    const StateCase cases[] = {
        {"empty history", false, "", Tab::History, State::HistoryEmpty},
        {"empty history, searching", false, "x", Tab::History, State::HistoryEmpty},
        {"clips", true, "", Tab::History, State::List},
        {"no match", true, "zzz", Tab::History, State::NoResults},
        {"no match on pinned", true, "zzz", Tab::Pinned, State::PinnedEmpty},
        {"pinned match", true, "pinned", Tab::Pinned, State::List},
        {"nothing pinned", false, "", Tab::Pinned, State::PinnedEmpty},
        {"shelf", true, "", Tab::Shelf, State::ShelfGrid},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These store calls bypass the history, so the history only sees them after the reload
        // below.
        m_store->clearHistory();
        m_store->unpinAll();
        m_store->clearHistory();
        if (c.withClips)
            addPinnedAndFrequent();
        model().reload();
        m_session.setSearchQuery(QString::fromUtf8(c.search));
        m_session.setActiveTab(c.tab);
        EXPECT_EQ(content().contentState(), c.expected);
        // Rows exist only in the List state; every other state is shown with no rows.
        EXPECT_EQ(content().rowCount() > 0, c.expected == State::List);
    }
}

TEST_F(PanelContentModelTest, AnEmptyHistoryThatCannotBeWrittenSaysWhy)
{
    // Makes the model first, so the write problem set next is seen by a model that already exists.
    content();
    EXPECT_EQ(content().contentState(), State::HistoryEmpty);
    model().history.setWriteProblem(QStringLiteral("database or disk is full"));
    // With a write problem, an empty history turns Unavailable and the problem text is passed on
    // unchanged.
    EXPECT_EQ(content().contentState(), State::Unavailable);
    EXPECT_EQ(content().storeProblem(), QStringLiteral("database or disk is full"));
    addText(QStringLiteral("stored again"));
    model().history.setWriteProblem({});
    // Clearing the problem and reloading brings back the list, since a clip was stored meanwhile.
    model().reload();
    EXPECT_EQ(content().contentState(), State::List);

    // Dropping the clip table makes the reload fail to read, which also shows as Unavailable with
    // a non-empty problem text.
    breakDatabase();
    model().reload();
    EXPECT_EQ(content().contentState(), State::Unavailable) << "a history that cannot be read";
    EXPECT_FALSE(content().storeProblem().isEmpty());
}

TEST_F(PanelContentModelTest, CountTextCountsTheWholeHistory)
{
    content();
    // Zero and one show the plural and singular forms: "0 clips", then "1 clip".
    EXPECT_EQ(content().countText(), QStringLiteral("0 clips"));
    addText(QStringLiteral("one"));
    model().reload();
    EXPECT_EQ(content().countText(), QStringLiteral("1 clip"));
    addText(QStringLiteral("two"));
    addText(QStringLiteral("three"));
    model().reload();
    m_session.setSearchQuery(QStringLiteral("one"));
    EXPECT_EQ(content().countText(), QStringLiteral("3 clips")) << "not the filtered count";
    m_session.setActiveTab(Tab::Pinned);
    EXPECT_EQ(content().countText(), QStringLiteral("3 clips"));
    m_session.setActiveTab(Tab::Shelf);
    // The shelf tab counts shelf items instead of clips, and none are on it here.
    EXPECT_EQ(content().countText(), QStringLiteral("0 items on the shelf"));
}

// What changes the selection, in keyboard mode and without it.
struct ResetCase {
    // inKeyboardMode is the selection expected after the change in keyboard mode, or nullopt when
    // the change leaves no row to select.
    const char* name;
    std::function<void(PanelSessionState&)> change;
    std::optional<int> inKeyboardMode;
};

TEST_F(PanelContentModelTest, NarrowingOrSwitchingSelectsTheFirstRowInKeyboardMode)
{
    addPinnedAndFrequent();
    const ResetCase cases[] = {
        {"typing", [](auto& s) { s.setSearchQuery(QStringLiteral("used")); }, 0},
        {"typing without match", [](auto& s) { s.setSearchQuery(QStringLiteral("zzz")); }, std::nullopt},
        {"chip", [](auto& s) { s.setCategoryFilter(ClipCategory::Text); }, 0},
        {"chip without clips", [](auto& s) { s.setCategoryFilter(ClipCategory::Image); }, std::nullopt},
        {"tab", [](auto& s) { s.setActiveTab(Tab::Pinned); }, 0},
        {"shelf tab", [](auto& s) { s.setActiveTab(Tab::Shelf); }, std::nullopt},
    };
    for (bool keyboard : {true, false}) {
        for (const ResetCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (keyboard ? " (keyboard)" : " (mouse)"));
            // Each case starts from the history tab with no search or filter and row 2 selected.
            m_session.setSearchQuery(QString());
            m_session.setCategoryFilter(std::nullopt);
            m_session.setActiveTab(Tab::History);
            // The model must exist before the change so that it hears the session change and
            // resets the selection.
            content();
            m_session.setKeyboardMode(keyboard);
            m_session.setSelectedIndex(2);
            c.change(m_session);
            // Without keyboard mode, no case touches the selection, so it stays at 2.
            EXPECT_EQ(m_session.selectedIndex(), keyboard ? c.inKeyboardMode : std::optional<int>(2));
        }
    }
}

TEST_F(PanelContentModelTest, DeletingInKeyboardModeSelectsTheFirstRow)
{
    const ClipItem only = addText(QStringLiteral("only"));
    const ClipItem middle = addText(QStringLiteral("middle"));
    addText(QStringLiteral("top"));
    m_session.setKeyboardMode(true);
    // Row 2 is "only", the oldest; deleting "middle" in keyboard mode still moves the selection to
    // row 0.
    m_session.setSelectedIndex(2);
    content().deleteItem(idOf(middle));
    EXPECT_EQ(titles(), strings({"top", "only"}));
    EXPECT_EQ(m_session.selectedIndex(), 0);

    m_session.setKeyboardMode(false);
    m_session.setSelectedIndex(1);
    content().deleteItem(idOf(only));
    EXPECT_EQ(titles(), strings({"top"}));
    // Outside keyboard mode the index stays at 1 even though only one row is left.
    EXPECT_EQ(m_session.selectedIndex(), 1) << "left alone without keyboard mode";

    m_session.setKeyboardMode(true);
    content().deleteItem(role(0, PanelContentModel::ClipIdRole).toString());
    EXPECT_EQ(content().rowCount(), 0);
    // Deleting the last row in keyboard mode clears the selection, as there is no first row.
    EXPECT_EQ(m_session.selectedIndex(), std::nullopt);
}

TEST_F(PanelContentModelTest, RowActionsReachTheStore)
{
    const ClipItem clip = addText(QStringLiteral("clip"));
    QSignalSpy activated(&content(), &PanelContentModel::activateItem);
    content().activate(idOf(clip));
    ASSERT_EQ(activated.count(), 1);
    // The signal carries the whole clip, so its id can be checked against the stored one.
    EXPECT_EQ(activated.at(0).at(0).value<ClipItem>().id, clip.id);
    // An id naming no clip emits nothing.
    content().activate(QStringLiteral("999999"));
    EXPECT_EQ(activated.count(), 1) << "no row, nothing activated";

    content().togglePin(idOf(clip));
    // The pin is checked in the store itself and then in the row's role.
    EXPECT_TRUE(stored(clip).isPinned);
    EXPECT_TRUE(role(0, PanelContentModel::IsPinnedRole).toBool());
    content().unpinAll();
    EXPECT_FALSE(stored(clip).isPinned);
}

TEST_F(PanelContentModelTest, ReloadsChangeRowsInPlace)
{
    addPinned(QStringLiteral("one"), 0);
    addPinned(QStringLiteral("two"), 1);
    const ClipItem three = addPinned(QStringLiteral("three"), 2);
    m_session.setActiveTab(Tab::Pinned);
    content();
    QSignalSpy resets(&content(), &QAbstractItemModel::modelReset);
    // Dropping "three" onto the first pinned row puts it first, ahead of "one" and "two".
    content().dropOnto(idOf(three), role(0, PanelContentModel::ClipIdRole).toString());
    EXPECT_EQ(titles(), strings({"three", "one", "two"}));
    m_session.setActiveTab(Tab::History);
    resets.clear();
    addText(QStringLiteral("new"));
    model().reload();
    // Unpinning "three" on the history tab leaves it in the history, placed by age: newest first
    // gives new, three, two, one.
    content().togglePin(idOf(three));
    EXPECT_EQ(titles(), strings({"new", "three", "two", "one"}));
    EXPECT_EQ(resets.count(), 0) << "a reset would scroll the list back to the top";
}

// Collects what QAbstractItemModelTester finds wrong with a model while it exists.
class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel* model)
        : m_tester(model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        s_problems = &m_problems;
        // The handler is installed after the tester is made and restored before it is destroyed;
        // only one checker should live at a time, since both statics are shared.
        s_previous = qInstallMessageHandler(&collect);
    }
    ~ModelChecker()
    {
        qInstallMessageHandler(s_previous);
        s_problems = nullptr;
    }
    // Copies are forbidden because a copy would share the static pointers and restore the handler
    // twice.
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    QString problems() const { return m_problems.join(u'\n'); }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Debug output from the tester is not a problem and, like every other message, goes on to
        // the previous handler.
        if (s_problems && qstrcmp(context.category, "qt.modeltest") == 0 && type != QtDebugMsg)
            s_problems->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    // Static because a Qt message handler is a plain function with no object to reach the instance
    // through.
    static inline QStringList* s_problems = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QStringList m_problems;
    QAbstractItemModelTester m_tester;
};

// One way a panel may look at the history while it changes.
struct FollowView {
    const char* name;
    Tab tab;
    const char* search;
    std::optional<ClipCategory> category;
};

// Prints only the case name, which is also the name of the instantiated test.
void PrintTo(const FollowView& view, std::ostream* out)
{
    *out << view.name;
}

class ContentFollowTest : public PanelContentModelTest, public testing::WithParamInterface<FollowView> {};

TEST_P(ContentFollowTest, RowsChangeInPlaceIntoWhatARebuildWouldShow)
{
    // Clips that match "keep" and clips that do not, pinned, used and plain, so every view has
    // rows entering and leaving its sections.
    addPinned(QStringLiteral("keep pinned"), 0);
    addPinned(QStringLiteral("other pinned"), 1);
    addUsed(QStringLiteral("keep used"), 3);
    addUsed(QStringLiteral("other used"), 2);
    addText(QStringLiteral("keep a"));
    addCategory(ClipCategory::Url, QStringLiteral("https://keep.example"));
    addText(QStringLiteral("other b"));
    m_session.setActiveTab(GetParam().tab);
    m_session.setSearchQuery(QString::fromLatin1(GetParam().search));
    m_session.setCategoryFilter(GetParam().category);
    ClipHistory& history = model().history;
    ModelChecker checker(&content());
    QSignalSpy resets(&content(), &QAbstractItemModel::modelReset);

    // Each step changes the history through the fixture or the history object directly, never
    // through the content model, so the model must follow the history's own notifications.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a matching clip arrives", [&] { addText(QStringLiteral("keep new")); }},
        {"another clip arrives", [&] { addText(QStringLiteral("other new")); }},
        {"a link arrives", [&] { addCategory(ClipCategory::Url, QStringLiteral("https://keep.example/new")); }},
        {"a clip is copied again", [&] { addText(QStringLiteral("keep a")); }},
        {"a clip is pinned", [&] { history.togglePin(listed("keep new")); }},
        {"pins are reordered", [&] { history.movePin(listed("keep new"), listed("keep pinned")); }},
        {"a clip is unpinned", [&] { history.togglePin(listed("other pinned")); }},
        {"a clip is pasted", [&] { history.recordUse(listed("other used")); }},
        {"a used clip is pasted again", [&] { history.recordUse(listed("keep used")); }},
        {"a clip is deleted", [&] { history.deleteItem(listed("keep a")); }},
        {"everything is unpinned", [&] { history.unpinAll(); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // After every step the live rows must equal a fresh model's, clip ids, flat indices and
        // section starts included.
        EXPECT_EQ(rowsIn(content()), rebuiltRows());
    }
    // Checked once after all steps: no step may reset the model, and the tester must have found
    // nothing.
    EXPECT_EQ(resets.count(), 0) << "a reset would scroll the list back to the top";
    EXPECT_EQ(checker.problems(), QString());
}

// The name field becomes the test name through the last argument.
INSTANTIATE_TEST_SUITE_P(
    Views, ContentFollowTest,
    testing::Values(FollowView{"History", Tab::History, "", std::nullopt},
                    FollowView{"HistorySearched", Tab::History, "keep", std::nullopt},
                    FollowView{"HistoryOfLinks", Tab::History, "", ClipCategory::Url},
                    FollowView{"Pinned", Tab::Pinned, "", std::nullopt},
                    FollowView{"PinnedSearched", Tab::Pinned, "keep", std::nullopt},
                    FollowView{"Shelf", Tab::Shelf, "", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A clip arriving on top is one inserted row; the selection keeps its index (in keyboard mode
// the newest clip is the one to paste), and a clip the search hides changes no row.
TEST_F(PanelContentModelTest, ANewClipIsOneInsertedRow)
{
    addText(QStringLiteral("keep old"));
    addText(QStringLiteral("keep newer"));
    m_session.setSearchQuery(QStringLiteral("keep"));
    m_session.setKeyboardMode(true);
    m_session.setSelectedIndex(1);
    content();
    QSignalSpy inserted(&content(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&content(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&content(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&content(), &QAbstractItemModel::dataChanged);

    // A clip the search hides must send no insert, remove, move or data change signal at all.
    addText(QStringLiteral("hidden by the search"));
    EXPECT_EQ(inserted.count() + removed.count() + moved.count() + changed.count(), 0);

    addText(QStringLiteral("keep newest"));
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted's second and third arguments are the first and last new rows: one row, at row
    // 0.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);
    EXPECT_EQ(removed.count() + moved.count(), 0);
    EXPECT_EQ(titles(), strings({"keep newest", "keep newer", "keep old"}));
    EXPECT_EQ(m_session.selectedIndex(), 1);
}

TEST_F(PanelContentModelTest, OnlyTheFirstRowOfASectionCarriesItsLabel)
{
    addPinned(QStringLiteral("pinned"), 0);
    const ClipItem used = addUsed(QStringLiteral("used"), 3);
    addUsed(QStringLiteral("used too"), 2);
    m_session.setActiveTab(Tab::Pinned);
    // Reads the section-start role of every row.
    const auto starts = [this] {
        QList<bool> result;
        for (int i = 0; i < content().rowCount(); ++i)
            result.append(role(i, PanelContentModel::SectionStartRole).toBool());
        return result;
    };
    // Row 0 starts Pinned and row 1 starts Frequent; "used too" continues Frequent.
    EXPECT_EQ(starts(), (QList<bool>{true, true, false}));
    content().togglePin(idOf(used));
    const QString pinned = qtTrId("section.pinned");
    // Once pinned, "used" is row 1 of the pinned section and can be reordered, so Frequent now
    // starts at row 2.
    EXPECT_EQ(rows()[1], (RowView{QStringLiteral("used"), 1, pinned, true}));
    EXPECT_EQ(starts(), (QList<bool>{true, false, true}));
    m_session.setActiveTab(Tab::History);
    // The history tab has no sections, so no row starts one.
    EXPECT_EQ(starts(), (QList<bool>{false, false, false}));
}

TEST_F(PanelContentModelTest, DroppedTextMovesThePinnedClipItNames)
{
    const ClipItem first = addPinned(QStringLiteral("first"), 0);
    addPinned(QStringLiteral("second"), 1);
    const ClipItem third = addPinned(QStringLiteral("third"), 2);
    addUsed(QStringLiteral("frequent"), 5);
    m_session.setActiveTab(Tab::Pinned);

    // Text that is not a clip id is refused, and so is empty text; neither changes the order.
    EXPECT_FALSE(content().dropOnto(QStringLiteral("first"), idOf(third)));
    EXPECT_FALSE(content().dropOnto(QString(), idOf(third)));
    EXPECT_EQ(titles(), strings({"first", "second", "third", "frequent"}));

    // A leading plus sign still parses as the id; "first" takes the place of "third", which moves
    // up.
    EXPECT_TRUE(content().dropOnto(QStringLiteral("+") + idOf(first), idOf(third)));
    EXPECT_EQ(titles(), strings({"second", "third", "first", "frequent"}));

    // A well-formed number is accepted even though it names no clip.
    EXPECT_TRUE(content().dropOnto(QStringLiteral("987654"), idOf(third))) << "a number, naming no clip";
    const QString frequentId = role(3, PanelContentModel::ClipIdRole).toString();
    // The return value is not checked here; only that the order stays the same is.
    content().dropOnto(idOf(first), frequentId);
    EXPECT_EQ(titles(), strings({"second", "third", "first", "frequent"})) << "frequent rows take no drops";
}

struct ParseCase {
    const char* text;
    std::optional<qint64> expected;
};

TEST(PanelContentModelParsing, DroppedClipIdIsASigned64BitDecimal)
{
    // Only ASCII decimal digits with at most one sign: leading zeros are accepted, whitespace,
    // fractions, hex, exponents and doubled signs are not, and one past the qint64 maximum is
    // rejected rather than wrapped.
    const ParseCase cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-7", -7},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 42", std::nullopt},
        {"42 ", std::nullopt},
        {"42\n", std::nullopt},
        {"4 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"++1", std::nullopt},
        {"\xd9\xa1\xd9\xa2", std::nullopt}, // Arabic-Indic digits
        {"abc", std::nullopt},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(PanelContentModel::parseClipId(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

struct ColorCase {
    const char* text;
    std::optional<QRgb> expected; // AARRGGBB
};

TEST(PanelContentModelParsing, ColorFromHex)
{
    // Three, six or eight hex digits with at most one leading '#', after trimming outer
    // whitespace; eight digits end in the alpha pair, so "#3F8CFF80" gives alpha 0x80 on colour
    // 3F8CFF.
    const ColorCase cases[] = {
        {"#ABC", 0xFFAABBCC},
        {"abc", 0xFFAABBCC},
        {"#f0a", 0xFFFF00AA},
        {"#3F8CFF", 0xFF3F8CFF},
        {"  #3f8cff\n", 0xFF3F8CFF},
        {"#3F8CFF80", 0x803F8CFF},
        {"00000000", 0x00000000},
        {"#ABCDE", std::nullopt},
        {"#GGHHII", std::nullopt},
        {"#12345G", std::nullopt},
        {"##ABC", std::nullopt},
        {"#+12345", std::nullopt},
        {"0x1234", std::nullopt},
        {"#ABCD", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#ABC DEF", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QColor> color = colorFromHex(QString::fromUtf8(c.text));
        // ASSERT stops this case on a mismatch, so the dereference below only runs when a value
        // was expected.
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (color) {
            // Prints the colour actually read in hex, to compare against the AARRGGBB value.
            EXPECT_EQ(color->rgba(), *c.expected) << std::hex << color->rgba();
        }
    }
}

TEST_F(PanelContentModelTest, SwatchRoleOfColourClips)
{
    addCategory(ClipCategory::Color, QStringLiteral("#12345"));
    addCategory(ClipCategory::Color, QStringLiteral("#ABC"));
    // Rows are newest first, so row 0 is "#ABC", whose three digits expand to AA BB CC.
    EXPECT_TRUE(role(0, PanelContentModel::HasSwatchColorRole).toBool());
    EXPECT_EQ(role(0, PanelContentModel::SwatchColorRole).value<QColor>(), QColor(0xAA, 0xBB, 0xCC));
    // "#12345" has five digits, which the parser refuses, so that clip gets no swatch.
    EXPECT_FALSE(role(1, PanelContentModel::HasSwatchColorRole).toBool()) << "drawn grey";
}

TEST_F(PanelContentModelTest, ChipsOnlyWithTwoCategories)
{
    addText(QStringLiteral("text"));
    // With only text clips there is nothing to choose between, so no chips are offered.
    EXPECT_TRUE(content().chips().isEmpty());
    addCategory(ClipCategory::Url, QStringLiteral("https://example.org"));
    model().reload();
    const QVariantList chips = content().chips();
    // Two categories give three chips: "All", with an empty category, then one per category, the
    // link last here.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips.at(0).toMap().value(QStringLiteral("label")).toString(), qtTrId("chip.all"));
    EXPECT_EQ(chips.at(0).toMap().value(QStringLiteral("category")).toString(), QString());
    EXPECT_EQ(chips.at(2).toMap().value(QStringLiteral("category")).toString(), QStringLiteral("url"));
    content().setCategory(QStringLiteral("url"));
    EXPECT_EQ(content().activeCategory(), QStringLiteral("url"));
    // Choosing the link chip by its raw value filters the rows to the one link.
    EXPECT_EQ(titles(), strings({"https://example.org"}));
}

TEST_F(PanelContentModelTest, CategoryChipByRawValue)
{
    struct Case {
        const char* raw;
        std::optional<ClipCategory> expected;
        const char* readBack;
    };
    // Only exact lowercase raw values select a category; empty, differently cased or unknown text
    // clears the filter instead of keeping the previous one.
    const Case cases[] = {
        {"image", ClipCategory::Image, "image"}, {"url", ClipCategory::Url, "url"},
        {"", std::nullopt, ""},                  {"Image", std::nullopt, ""},
        {"pictures", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Code is set before each case so that a cleared filter can be told apart from one left as
        // it was.
        m_session.setCategoryFilter(ClipCategory::Code);
        content().setCategory(QString::fromLatin1(c.raw));
        EXPECT_EQ(m_session.categoryFilter(), c.expected) << c.raw;
        EXPECT_EQ(content().activeCategory(), QLatin1String(c.readBack)) << c.raw;
    }
}

TEST_F(PanelContentModelTest, SelectionScrollsOnlyToRowsThatExist)
{
    addText(QStringLiteral("a"));
    addText(QStringLiteral("b"));
    QSignalSpy scrolls(&content(), &PanelContentModel::scrollToRowRequested);
    // Only index 1 is a row: index 5 is past the two rows and nullopt selects nothing, so one
    // scroll request is sent.
    m_session.setSelectedIndex(1);
    m_session.setSelectedIndex(5);
    m_session.setSelectedIndex(std::nullopt);
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.at(0).at(0).toInt(), 1);
}

} // namespace
} // namespace vantor::test
