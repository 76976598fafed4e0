/*
 * Tests PanelSessionState: what reset sets up, how selection moves and clamps within a row count,
 * how handleNavigation switches tabs and activates rows, and which items each tab lists from a
 * shared history. Navigator drives handleNavigation with two callbacks. One builds each tab's rows
 * from plain texts. The other records the text of every activated row, so tests can check what a
 * key press triggered. Most tests call reset first, because reset decides keyboard mode and
 * whether a row starts selected.
 */
#include "panels/PanelSessionState.h"

#include "HistoryFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantor::test {
namespace {

using Tab = PanelSessionState::Tab;

// A panel with fixed rows per tab; activations are recorded by text.
struct Navigator {
    // The state under test; every press goes through its handleNavigation.
    PanelSessionState session;
    // Texts per tab; a tab with no entry gives an empty list through QHash::value, as the Shelf
    // does in these tests.
    QHash<Tab, QStringList> rows;
    // Texts of the activated rows, in the order they were activated.
    QStringList activated;

    // Returns whether the session took the key. The rows are rebuilt from the rows map on each
    // call, so changes made between presses are seen.
    bool press(NavKey key)
    {
        return session.handleNavigation(
            key,
            [this](Tab tab) {
                QList<ClipItem> items;
                for (const QString& text : rows.value(tab)) {
                    ClipItem item;
                    item.text = text;
                    items.append(item);
                }
                return items;
            },
            [this](const ClipItem& item) { activated.append(item.text); });
    }
};

// Each reset adds one to openGeneration and emits openGenerationChanged. Two resets therefore give
// generation 2 and two signals, whatever the flag.
TEST(PanelSessionStateTest, ResetPreparesAFreshOpening)
{
    PanelSessionState session;
    session.setActiveTab(Tab::Shelf);
    session.setSearchFocused(true);
    QSignalSpy generations(&session, &PanelSessionState::openGenerationChanged);

    session.reset(true);
    EXPECT_EQ(session.activeTab(), Tab::History);
    EXPECT_TRUE(session.keyboardMode());
    EXPECT_EQ(session.selectedIndex(), 0);
    EXPECT_FALSE(session.isSearchFocused());
    EXPECT_EQ(session.openGeneration(), 1);

    session.reset(false);
    EXPECT_FALSE(session.keyboardMode());
    EXPECT_EQ(session.selectedIndex(), std::nullopt);
    // selectedIndexOrNone maps the empty selection to -1.
    EXPECT_EQ(session.selectedIndexOrNone(), -1);
    EXPECT_EQ(session.openGeneration(), 2);
    EXPECT_EQ(generations.count(), 2);
}

// One table row: the reset flag, steps applied in order over a list of count rows, then the
// expected selection and keyboard mode.
struct MoveCase {
    const char* name;
    bool keyboardReset;
    std::vector<int> steps;
    int count;
    std::optional<int> expectedIndex;
    bool expectedKeyboardMode;
};

class MoveSelectionTest : public testing::TestWithParam<MoveCase> {};

// Trace of the first case: reset(true) selects row 0, and steps 1, 1, 1 over 3 rows give 1, 2,
// then 2 again. The index stops at the last row instead of wrapping to 0.
TEST_P(MoveSelectionTest, ClampsWithoutWrapping)
{
    const MoveCase& c = GetParam();
    PanelSessionState session;
    session.reset(c.keyboardReset);
    for (const int step : c.steps)
        session.moveSelection(step, c.count);
    EXPECT_EQ(session.selectedIndex(), c.expectedIndex);
    EXPECT_EQ(session.keyboardMode(), c.expectedKeyboardMode);
}

// With no selection, the first move in either direction selects row 0 and turns keyboard mode on.
// With zero rows nothing changes and keyboard mode stays off.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveSelectionTest,
    testing::Values(MoveCase{"DownThriceStopsAtLastRow", true, {1, 1, 1}, 3, 2, true},
                    MoveCase{"UpFromFirstStays", true, {-1}, 3, 0, true},
                    MoveCase{"FirstDownWithoutSelectionSelectsFirst", false, {1}, 3, 0, true},
                    MoveCase{"FirstUpWithoutSelectionSelectsFirst", false, {-1}, 3, 0, true},
                    MoveCase{"EmptyListChangesNothing", false, {1, -1}, 0, std::nullopt, false},
                    MoveCase{"ZeroStepFromNoneLandsOnSecondRowClamped", false, {0}, 1, 0, true}),
    [](const testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST(PanelSessionStateTest, TabCyclesAndSelectsFirstRowOfNonEmptyTabsInKeyboardMode)
{
    Navigator panel;
    panel.rows[Tab::History] = {QStringLiteral("a"), QStringLiteral("b")};
    panel.rows[Tab::Pinned] = {QStringLiteral("p")};
    panel.session.reset(true);
    // Selects the second History row, so the later return to History with row 0 shows that
    // switching tabs resets the selection.
    panel.session.moveSelection(1, 2);

    // Tabs cycle History, Pinned, Shelf, History. A tab with rows gets row 0, and the empty Shelf
    // gets no selection.
    EXPECT_TRUE(panel.press(NavKey::switchTab()));
    EXPECT_EQ(panel.session.activeTab(), Tab::Pinned);
    EXPECT_EQ(panel.session.selectedIndex(), 0);
    EXPECT_TRUE(panel.press(NavKey::switchTab()));
    EXPECT_EQ(panel.session.activeTab(), Tab::Shelf);
    EXPECT_EQ(panel.session.selectedIndex(), std::nullopt);
    EXPECT_TRUE(panel.press(NavKey::switchTab()));
    EXPECT_EQ(panel.session.activeTab(), Tab::History);
    EXPECT_EQ(panel.session.selectedIndex(), 0);

    // Outside keyboard mode a tab switch clears the selection instead of selecting row 0.
    panel.session.setKeyboardMode(false);
    panel.session.setSelectedIndex(1);
    panel.press(NavKey::switchTab());
    EXPECT_EQ(panel.session.selectedIndex(), std::nullopt);
}

TEST(PanelSessionStateTest, ActivationByReturnAndDigits)
{
    Navigator panel;
    panel.rows[Tab::History] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    panel.session.reset(false);

    // Return without a selection activates nothing but is taken.
    EXPECT_TRUE(panel.press(NavKey::activate()));
    EXPECT_TRUE(panel.activated.isEmpty());

    // From no selection the first move selects row 0 and the second selects row 1, so Return
    // activates "b".
    panel.session.moveSelection(1, 3);
    panel.session.moveSelection(1, 3);
    EXPECT_TRUE(panel.press(NavKey::activate()));
    // Digits count rows from 1: digit 3 activates "c" whatever the selection, and digit 4 has no
    // fourth row.
    EXPECT_TRUE(panel.press(NavKey::digitKey(3)));
    // Digit 4 with three rows: nothing to activate, still handled.
    EXPECT_TRUE(panel.press(NavKey::digitKey(4)));
    EXPECT_EQ(panel.activated, strings({"b", "c"}));

    // With the search field focused a digit belongs to the field.
    panel.session.setSearchFocused(true);
    // False leaves the key to the focused field, and nothing more is activated.
    EXPECT_FALSE(panel.press(NavKey::digitKey(2)));
    EXPECT_EQ(panel.activated.size(), 2);
}

TEST(PanelSessionStateTest, UpAndDownOnTheShelfChangeNothing)
{
    Navigator panel;
    panel.session.reset(false);
    panel.session.setActiveTab(Tab::Shelf);
    // On the Shelf, Up and Down are taken but neither turn on keyboard mode nor select a row.
    EXPECT_TRUE(panel.press(NavKey::down()));
    EXPECT_TRUE(panel.press(NavKey::up()));
    EXPECT_FALSE(panel.session.keyboardMode());
    EXPECT_EQ(panel.session.selectedIndex(), std::nullopt);
}

using PanelNavigationItemsTest = ClipHistoryTest;

TEST_F(PanelNavigationItemsTest, PinnedTabListsPinnedThenFrequent)
{
    addUsed(QStringLiteral("often"), 5);
    addPinned(QStringLiteral("second pin"), 2);
    addPinned(QStringLiteral("first pin"), 1);
    addText(QStringLiteral("plain"));

    PanelSessionState session;
    // Pinned clips come ordered by their second addPinned argument, not by the order they were
    // added, and the used clip follows them. The plain clip appears only in History, which holds
    // all four.
    EXPECT_EQ(texts(session.navigationItems(model().tabs, Tab::Pinned)),
              strings({"first pin", "second pin", "often"}));
    EXPECT_EQ(session.navigationItems(model().tabs, Tab::History).size(), 4);
    EXPECT_TRUE(session.navigationItems(model().tabs, Tab::Shelf).isEmpty());
}

TEST_F(PanelNavigationItemsTest, EachPanelNarrowsTheSharedHistoryOnItsOwn)
{
    addText(QStringLiteral("alpha"));
    addCategory(ClipCategory::Url, QStringLiteral("https://beta.example"));
    addText(QStringLiteral("gamma"));

    PanelSessionState floating;
    PanelSessionState top;
    // The query and the filter are kept per session, so two sessions over the same model().tabs
    // narrow it differently.
    floating.setSearchQuery(QStringLiteral("alp"));
    top.setCategoryFilter(ClipCategory::Url);

    EXPECT_EQ(texts(floating.navigationItems(model().tabs, Tab::History)), strings({"alpha"}));
    EXPECT_EQ(texts(top.navigationItems(model().tabs, Tab::History)), strings({"https://beta.example"}));
}

} // namespace
} // namespace vantor::test
