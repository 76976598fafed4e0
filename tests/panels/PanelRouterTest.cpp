/*
 * Tests PanelRouter by wiring it to two FakePanel instances, one floating and one top, which only
 * record openings, closes, keys and clicks and expose switches for keyboard state. Fixture writes
 * an optional settings.json into a temporary directory, builds the settings over it, puts the fake
 * pointer at (300, 200) and registers the panels with the router. Each test drives the router
 * through handleHotkey, handleEscape, routeNavigationKey, routeMouseDown or the panels' own
 * signals. It then checks which panel is open and what the router emitted. Parameterised suites
 * cover which panel the trigger opens for a given set of settings, and whether a picked clip is
 * pasted or copied.
 */
#include "panels/PanelRouter.h"

#include "TestSupport.h"
#include "panels/Panel.h"
#include "panels/PanelSessionState.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vantor::test {
namespace {

// A panel that only records what the routing asked of it.
class FakePanel final : public Panel {
public:
    bool isOpen() const override { return m_open; }
    // Opening an open fake does nothing, so openings counts only real openings and openChanged
    // fires only on a change.
    void open(const PanelOpening& opening) override
    {
        if (m_open)
            return;
        m_open = true;
        openings.append(opening);
        Q_EMIT openChanged();
    }
    // Likewise closes counts only real closes, and openChanged fires only when the fake was open.
    void close() override
    {
        if (!m_open)
            return;
        m_open = false;
        ++closes;
        Q_EMIT openChanged();
    }
    PanelSessionState& session() override { return m_session; }
    // Records every key and always reports it as handled.
    bool handleNavigation(NavKey key) override
    {
        keys.append(key);
        return true;
    }
    void handleGlobalMouseDown(int button, QPoint) override { clicks.append(button); }
    // Losing focus goes through close(), so it is counted in closes.
    void handleFocusLost() override { close(); }
    // The fake wants keys only while it is open and keysHeld is true. keysHeld starts true, so
    // tests that ignore the keyboard see an open panel as holding it.
    bool wantsKeysFromTap() const override { return m_open && keysHeld; }
    bool readsOwnKeys() const override { return ownKeys; }
    bool isShowingOtherContent() const override { return showsOtherContent; }
    // Emits keyboardChanged on every call, even when the value is unchanged, which is how the
    // router learns it should recompute its published state.
    void setKeysHeld(bool held)
    {
        keysHeld = held;
        Q_EMIT keyboardChanged();
    }

    // Tests set these switches before routing anything.
    bool keysHeld = true;
    bool ownKeys = false;
    bool showsOtherContent = false;

    QList<PanelOpening> openings;
    int closes = 0;
    QList<NavKey> keys;
    QList<int> clicks;

private:
    bool m_open = false;
    PanelSessionState m_session;
};

enum class Which { None, Float, Top };

struct Fixture {
    explicit Fixture(const QByteArray& settingsJson, bool withTop = true)
    {
        if (!settingsJson.isEmpty())
            writeFile(dir.path() + QStringLiteral("/settings.json"), settingsJson);
        store = std::make_unique<SettingsStore>(dir.path());
        settings = std::make_unique<AppSettings>(*store);
        workspace.setPointerPosition(QPoint(300, 200));
        router = std::make_unique<PanelRouter>(*settings, workspace);
        router->setFloatPanel(&floating);
        if (withTop)
            router->setTopPanel(&top);
    }

    // The floating panel is checked first, so Float is reported when both panels are open.
    Which opened() const
    {
        if (floating.isOpen())
            return Which::Float;
        return top.isOpen() ? Which::Top : Which::None;
    }

    // ASSERT_TRUE in a void helper only returns from the helper on failure; the test itself goes
    // on.
    static void writeFile(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Members are destroyed in reverse order. The router, declared last, goes first, before the
    // panels, workspace and settings it was given; the directory goes last, after the store built
    // over it.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppSettings> settings;
    platform::FakeWorkspace workspace;
    FakePanel floating;
    FakePanel top;
    std::unique_ptr<PanelRouter> router;
};

// Each stored setting maps to an object that names its value type; here the position is the string
// "top".
const QByteArray topPosition = R"({"panelPosition": {"string": "top"}})";
// Top position with notchActive false, which keeps the top panel from being chosen.
const QByteArray topButInactive = R"({"panelPosition": {"string": "top"}, "notchActive": {"bool": false}})";

// Which panel the trigger opens, by settings, with nothing open before.
struct OpenCase {
    const char* name;
    QByteArray settings;
    bool withTop;
    Which expected;
    // When true, the top panel claims to show other content, which makes the trigger fall back to
    // the floating panel.
    bool topShowsOtherContent = false;
};

class TriggerOpensTest : public testing::TestWithParam<OpenCase> {};

// Besides which panel opens, checks that there was exactly one opening, that it carries the fake
// pointer (300, 200), and that it is marked as by keyboard.
TEST_P(TriggerOpensTest, OpensThePanelTheSettingsSelect)
{
    Fixture f(GetParam().settings, GetParam().withTop);
    f.top.showsOtherContent = GetParam().topShowsOtherContent;
    f.router->handleHotkey();
    EXPECT_EQ(f.opened(), GetParam().expected);
    const FakePanel& panel = GetParam().expected == Which::Top ? f.top : f.floating;
    ASSERT_EQ(panel.openings.size(), 1);
    EXPECT_EQ(panel.openings[0].pointer, QPoint(300, 200));
    EXPECT_TRUE(panel.openings[0].byKeyboard);
}

// No case expects Which::None, so the test always checks either the top or the floating panel's
// record.
const OpenCase openCases[] = {
    {"NothingStoredOpensAtThePointer", {}, true, Which::Float},
    {"CursorPosition", R"({"panelPosition": {"string": "cursor"}})", true, Which::Float},
    {"TopPosition", topPosition, true, Which::Top},
    {"TopPositionWithTheTopPanelOff", topButInactive, true, Which::Float},
    {"TopPositionWithoutATopPanel", topPosition, false, Which::Float},
    {"TopPositionWhileTheTopPanelShowsSomethingElse", topPosition, true, Which::Float, true},
    {"PositionNotAString", R"({"panelPosition": {"int64": 1}})", true, Which::Float},
};
// The generator names each instance after its case, for example
// Settings/TriggerOpensTest.TopPosition/2.
INSTANTIATE_TEST_SUITE_P(Settings, TriggerOpensTest, testing::ValuesIn(openCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Runs once with default settings (floating panel) and once with top. A total of one opening
// proves the second trigger only closed and did not reopen.
TEST(PanelRouterTest, TheTriggerClosesWhicheverPanelIsOpenAndOpensNothing)
{
    for (const QByteArray& settings : {QByteArray(), topPosition}) {
        Fixture f(settings);
        f.router->handleHotkey();
        ASSERT_NE(f.opened(), Which::None);
        f.router->handleHotkey();
        EXPECT_EQ(f.opened(), Which::None);
        EXPECT_EQ(f.floating.openings.size() + f.top.openings.size(), 1);
    }
}

// The first Escape only clears the query and search focus, and the panel stays open; the second
// closes it.
TEST(PanelRouterTest, EscapeClearsASearchFirstThenCloses)
{
    for (const QByteArray& settings : {QByteArray(), topPosition}) {
        Fixture f(settings);
        EXPECT_FALSE(f.router->handleEscape()) << "nothing open: not taken";
        f.router->handleHotkey();
        FakePanel& open = f.opened() == Which::Top ? f.top : f.floating;
        open.session().setSearchQuery(QStringLiteral("al"));
        open.session().setSearchFocused(true);

        EXPECT_TRUE(f.router->handleEscape());
        EXPECT_TRUE(open.isOpen());
        EXPECT_EQ(open.session().searchQuery(), QString());
        EXPECT_FALSE(open.session().isSearchFocused()) << "the digits pick rows again";

        // A focused but empty field is no reason to stay.
        open.session().setSearchFocused(true);
        EXPECT_TRUE(f.router->handleEscape());
        EXPECT_FALSE(open.isOpen());
    }
}

// With top settings, a click while nothing is open reaches only the top panel; a key reaches
// neither panel.
TEST(PanelRouterTest, KeysGoToTheOpenPanelOnlyAndClicksToTheTopPanelWhileNoneIsOpen)
{
    Fixture f(topPosition);
    f.router->routeNavigationKey(NavKey::down());
    f.router->routeMouseDown(1, {5, 5});
    EXPECT_TRUE(f.floating.keys.isEmpty() && f.top.keys.isEmpty()) << "no panel open: ignored";
    EXPECT_TRUE(f.floating.clicks.isEmpty());
    EXPECT_EQ(f.top.clicks, QList<int>{1}) << "no panel open: the top panel hears it (a click on its strip opens it)";

    // Once the top panel is open, it gets both the key and the click; the floating panel gets
    // neither.
    f.router->handleHotkey();
    f.router->routeNavigationKey(NavKey::down());
    f.router->routeMouseDown(3, {5, 5});
    EXPECT_EQ(f.top.keys.size(), 1);
    EXPECT_EQ(f.top.clicks, (QList<int>{1, 3}));
    EXPECT_TRUE(f.floating.keys.isEmpty());
}

// Both panels are opened directly, bypassing the router. The key reaches only the floating panel,
// and the trigger closes the floating panel while the top one stays open.
TEST(PanelRouterTest, TheFloatingPanelIsAskedFirstWhenBothAreOpen)
{
    Fixture f({});
    f.top.open({});
    f.floating.open({});
    f.router->routeNavigationKey(NavKey::up());
    EXPECT_EQ(f.floating.keys.size(), 1);
    EXPECT_TRUE(f.top.keys.isEmpty());
    f.router->handleHotkey();
    EXPECT_FALSE(f.floating.isOpen());
    EXPECT_TRUE(f.top.isOpen());
}

struct PickCase {
    const char* name;
    Which from;
    bool readsOwnKeys;
    const char* outcome;
    bool pastesAfterOwnFocus = false;
};

class PickTest : public testing::TestWithParam<PickCase> {};

// Every panel closes before a picked clip is handed on. A panel that read its own keys was
// opened by the desktop's shortcut: its pick is only copied, unless the paste waits for the
// front window to come back (Wayland).
TEST_P(PickTest, ClosesEveryPanelThenPastesOrCopies)
{
    const PickCase& c = GetParam();
    Fixture f({});
    f.top.open({});
    f.floating.open({});
    FakePanel& panel = c.from == Which::Float ? f.floating : f.top;
    panel.ownKeys = c.readsOwnKeys;
    f.router->setPastesAfterOwnFocus(c.pastesAfterOwnFocus);
    QStringList outcome;
    // Each handler appends " while open" if any panel is still open when the signal fires. An
    // outcome without that suffix shows every panel was closed before the clip was handed on.
    QObject::connect(f.router.get(), &PanelRouter::pasteRequested, [&](const ClipItem& item) {
        outcome.append(QStringLiteral("paste ") + item.text + (f.opened() == Which::None ? QString() : QStringLiteral(" while open")));
    });
    QObject::connect(f.router.get(), &PanelRouter::copyRequested, [&](const ClipItem& item) {
        outcome.append(QStringLiteral("copy ") + item.text + (f.opened() == Which::None ? QString() : QStringLiteral(" while open")));
    });
    ClipItem item;
    item.text = QStringLiteral("chosen");
    Q_EMIT panel.itemActivated(item);
    EXPECT_EQ(outcome.join(QLatin1Char(',')), QString::fromLatin1(c.outcome));
}

// A panel reading its own keys gets "copy", unless pastesAfterOwnFocus is set, in which case both
// kinds paste.
INSTANTIATE_TEST_SUITE_P(Cases, PickTest,
                         testing::Values(PickCase{"floating", Which::Float, false, "paste chosen"},
                                         PickCase{"top", Which::Top, false, "paste chosen"},
                                         PickCase{"floatingReadingItsKeys", Which::Float, true, "copy chosen"},
                                         PickCase{"topReadingItsKeys", Which::Top, true, "copy chosen"},
                                         PickCase{"readingItsKeysWherePasteWaits", Which::Float, true, "paste chosen", true},
                                         PickCase{"notReadingItsKeysWherePasteWaits", Which::Top, false, "paste chosen", true}),
                         [](const testing::TestParamInfo<PickCase>& param) { return std::string(param.param.name); });

// What a panel asks for or reads from its own window goes where the same from elsewhere goes.
TEST(PanelRouterTest, RoutesWhatAPanelAsksFor)
{
    // A settings request from the top panel closes every panel, including the floating one, before
    // settingsRequested is emitted.
    Fixture f(topPosition);
    QSignalSpy settings(f.router.get(), &PanelRouter::settingsRequested);
    f.floating.open({});
    Q_EMIT f.top.settingsRequested();
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(f.opened(), Which::None) << "closed before the settings window is asked for";

    // A trigger pressed inside the floating panel routes like the hotkey. With nothing open, it
    // opens the top panel the settings select.
    Q_EMIT f.floating.triggerPressed();
    EXPECT_EQ(f.opened(), Which::Top) << "the trigger opens the panel the settings select";
    f.top.session().setSearchQuery(QStringLiteral("x"));
    f.top.session().setSearchFocused(true);
    // Escape from the panel acts as handleEscape does: first it clears the search, then a second
    // press closes.
    Q_EMIT f.top.escapePressed();
    EXPECT_FALSE(f.top.session().isSearchFocused());
    EXPECT_EQ(f.opened(), Which::Top);
    Q_EMIT f.top.escapePressed();
    EXPECT_EQ(f.opened(), Which::None);
}

// The router publishes three states: {true, false} on open, {true, true} once search is focused,
// and {false, false} on close. The repeated focus and the focus on the closed floating panel
// publish nothing.
TEST(PanelRouterTest, PublishesThePanelStateWhenItChanges)
{
    Fixture f(topPosition);
    QSignalSpy published(f.router.get(), &PanelRouter::panelStateChanged);
    f.router->handleHotkey();
    f.top.session().setSearchFocused(true);
    f.top.session().setSearchFocused(true);
    f.floating.session().setSearchFocused(true); // closed: changes nothing the keyboard sees
    f.router->handleHotkey();

    QList<PanelRouter::PanelState> states;
    for (const QList<QVariant>& arguments : published)
        states.append(arguments.at(0).value<PanelRouter::PanelState>());
    const QList<PanelRouter::PanelState> expected = {{true, false}, {true, true}, {false, false}};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(f.router->panelState(), (PanelRouter::PanelState{false, false}));
}

// The keyboard layer hears of an open panel only while its keys reach no other application:
// a panel without the keyboard grab (yet) counts as closed for it.
TEST(PanelRouterTest, AnOpenPanelWithoutTheKeyboardIsPublishedClosedUntilItHoldsIt)
{
    // keysHeld is false before opening, so the open top panel is reported closed and nothing is
    // published.
    Fixture f(topPosition);
    f.top.keysHeld = false;
    QSignalSpy published(f.router.get(), &PanelRouter::panelStateChanged);
    f.router->handleHotkey();
    ASSERT_EQ(f.opened(), Which::Top);
    EXPECT_EQ(f.router->panelState(), (PanelRouter::PanelState{false, false}));
    EXPECT_EQ(published.count(), 0);

    // Each setKeysHeld emits keyboardChanged, giving one publication per change, two in all.
    f.top.setKeysHeld(true);
    EXPECT_EQ(f.router->panelState(), (PanelRouter::PanelState{true, false}));
    f.top.setKeysHeld(false);
    EXPECT_EQ(f.router->panelState(), (PanelRouter::PanelState{false, false}));
    EXPECT_EQ(published.count(), 2);
    // Escape and the trigger still reach it through the routing itself.
    f.router->handleHotkey();
    EXPECT_EQ(f.opened(), Which::None);
}

// While the trigger is diverted (the first-run walkthrough takes it), it opens and closes
// nothing and is told instead; the moment it is not, the trigger works again.
TEST(PanelRouterTest, ADivertedTriggerOpensAndClosesNothing)
{
    // While diverted, each hotkey only emits triggerDiverted, so the count is 2 after two presses.
    // openInSelectedMode still opens the floating panel, and the second diverted hotkey leaves it
    // open.
    Fixture f(QByteArray{});
    QSignalSpy diverted(f.router.get(), &PanelRouter::triggerDiverted);
    f.router->setTriggerDiverted(true);
    f.router->handleHotkey();
    EXPECT_EQ(f.opened(), Which::None);
    f.router->openInSelectedMode();
    f.router->handleHotkey();
    EXPECT_EQ(f.opened(), Which::Float);
    EXPECT_EQ(diverted.count(), 2);
    // Once undiverted, the next hotkey closes the open panel without another triggerDiverted.
    f.router->setTriggerDiverted(false);
    f.router->handleHotkey();
    EXPECT_EQ(f.opened(), Which::None);
    EXPECT_EQ(diverted.count(), 2);
}

} // namespace
} // namespace vantor::test
