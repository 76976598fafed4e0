/*
 * Drives a FloatPanelController on Qt's offscreen platform set up with two screens of different
 * sizes. Its collaborators are fake window effects, a fake workspace, fake reduced-motion settings
 * and a ManualScheduler that runs delayed steps only when advanced. The fixture builds the
 * controller with a stub QML view and a plain content model, and records the text of each
 * activated item. openAt() and closeFully() advance the scheduler so that the view's state follows
 * open() one turn later and the window leaves only after orderOutDelay. The tests cover placement
 * and warm-up, session reset, focus hand-back, navigation and global clicks, settings read at each
 * opening, window shape, level and blur, broken views, and keyboard handling through the tap or
 * the panel's own window.
 */
#include "ManualScheduler.h"
#include "HistoryFixture.h"
#include "BrokenView.h"

#include "panels/FloatPanelController.h"
#include "panels/OverlayWindow.h"
#include "panels/PanelContentModel.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "platform/fake/FakeReducedMotion.h"
#include "platform/fake/FakeWindowEffects.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace std::chrono_literals;

namespace vantor {
namespace {

// Names parameterised cases after their `name` field.
const auto caseName = [](const auto& param) { return std::string(param.param.name); };

// Two screens of different sizes side by side, so that placement on the wrong one shows.
// The platform reads this when the application object is made, after static initialisation.
const bool twoScreens = [] {
    // Runs during static initialisation, before QGuiApplication reads QT_QPA_PLATFORM. If
    // VANTOR_SOURCE_DIR is unset, the config path points nowhere and SetUp's screen-count
    // assertion reports it.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + qgetenv("VANTOR_SOURCE_DIR")
                                   + "/tests/panels/data/two-screens.json");
    // SetUp asserts on this value, so the initialiser's effect is tied to the tests that rely on
    // it.
    return true;
}();

// Budget in milliseconds for waits on real window-system events such as exposure, frames,
// activation and the keyboard grab.
constexpr int waitMs = 5000;
// The application in front when the panel opens. Its pid is not the program's own, so focus may be
// handed back to it.
const platform::RunningApplication editor{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 4242,
                                          {}};
// The editor's active window: the handle expected in activationRequests when the panel gives the
// focus back.
constexpr platform::WindowHandle editorWindow{0x1200007};

class FloatPanelControllerTest : public test::ClipHistoryTest {
protected:
    static void SetUpTestSuite()
    {
        test::ClipHistoryTest::SetUpTestSuite();
        // Must be set before the first QQuickWindow exists; every panel window in the suite then
        // renders with Qt Quick's software backend.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void SetUp() override
    {
        test::ClipHistoryTest::SetUp();
        ASSERT_TRUE(twoScreens);
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "offscreen screen configuration not read";
        m_settingsStore = std::make_unique<SettingsStore>(test::makeTempDir(m_settingsDir));
        m_settings = std::make_unique<AppSettings>(*m_settingsStore);
        // Set before the controller is built and before any opening, because the controller reads
        // the front application and the active window when it opens.
        m_workspace.setFrontmostApplication(editor);
        m_workspace.setActiveWindow(editorWindow);
        // Passing the manual scheduler means nothing delayed happens until a test advances it,
        // which makes timing checks exact.
        m_controller = std::make_unique<FloatPanelController>(m_engine, m_effects, model().history, model().tabs,
                                                              *m_settings, m_workspace,
                                                              m_reducedMotion, &m_scheduler);
        // Uses a stub view from the source tree rather than the module's PanelView.
        // HostsTheModulesContentView checks the default source separately.
        m_controller->setContentSource(
            QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/StubPanelView.qml"))));
        m_controller->setContentModel(&m_contentModel);
        // Collects activated texts in order, so tests can compare the whole sequence.
        QObject::connect(m_controller.get(), &Panel::itemActivated,
                         [this](const ClipItem& item) { m_activated << item.text; });
    }

    // Opens and lets the view's state follow.
    void openAt(QPoint pointer)
    {
        m_controller->open(pointer);
        // Advancing by zero runs the steps due now, including the one that sets the view's state
        // to open.
        m_scheduler.advance(0ms);
    }

    void closeFully()
    {
        m_controller->close();
        // Past orderOutDelay (250 ms, as the timing test shows) the window has left the screen and
        // nothing stays pending.
        m_scheduler.advance(FloatPanelController::orderOutDelay);
    }

    // panel() is null until the first opening or prepare() creates the window.
    bool windowShown() const { return m_controller->panel() != nullptr && m_controller->panel()->isVisible(); }
    QRect windowGeometry() const { return m_controller->panel()->geometry(); }
    QQuickItem* view() const { return m_controller->panel()->rootObject(); }
    QObject* content() const { return view()->property("content").value<QObject*>(); }

    QTemporaryDir m_settingsDir;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<AppSettings> m_settings;
    QQmlEngine m_engine;
    QObject m_contentModel;
    platform::FakeWindowEffects m_effects;
    test::ManualScheduler m_scheduler;
    platform::FakeReducedMotion m_reducedMotion;
    QStringList m_activated;
    // Declared last, so it is destroyed first, before the engine, effects, scheduler and settings
    // it refers to.
    std::unique_ptr<FloatPanelController> m_controller;
};

// `window` is the expected window geometry and `anchor` the expected point the panel grows from,
// as fractions of its size.
struct PlacementCase {
    const char* name;
    QPoint pointer;
    QRect window;
    QPointF anchor;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c)
{
    return out << c.name;
}

class FloatPanelOpeningTest : public FloatPanelControllerTest, public testing::WithParamInterface<PlacementCase> {};

// Placed within the screen under the pointer: left 0,0 1280×800, right 1280,0 1920×1080.
TEST_P(FloatPanelOpeningTest, PlacesTheWindowOnTheScreenUnderThePointer)
{
    const PlacementCase& c = GetParam();
    openAt(c.pointer);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(windowGeometry(), c.window);
    // The window is the panel plus an 80 px margin on each side: a 400×380 panel gives a 560×540
    // window.
    EXPECT_EQ(m_controller->panelRect(), QRectF(c.window).adjusted(80, 80, -80, -80));
    EXPECT_EQ(m_controller->state().size(), QSizeF(400, 380));
    // On the right screen the window starts at 1880, so the panel starts at 1960. The pointer at x
    // 2000 lies 40 px in, giving an anchor x of 40/400 = 0.1. The panel top is at 514, below the
    // pointer's 500, so the anchor y is 0.
    EXPECT_NEAR(m_controller->state().anchor().x(), c.anchor.x(), 1e-9);
    EXPECT_NEAR(m_controller->state().anchor().y(), c.anchor.y(), 1e-9);
    EXPECT_EQ(view()->property("anchor").toPointF(), m_controller->state().anchor());
    EXPECT_EQ(view()->property("panelSize").toSizeF(), QSizeF(400, 380));
}

// Derived from the cases: the panel is kept 12 px inside the left screen's left, right and bottom
// edges (1268 and 788 against 1280×800) and 44 px below its top.
INSTANTIATE_TEST_SUITE_P(
    Screens, FloatPanelOpeningTest,
    testing::Values(PlacementCase{"rightScreen", {2000, 500}, {1880, 434, 560, 540}, {0.1, 0}},
                    // The left screen bounds it (its right edge and its bottom), not the right one.
                    PlacementCase{"leftScreenRightEdge", {1275, 400}, {788, 328, 560, 540}, {1, 0}},
                    // Off every screen: the primary (left) one.
                    PlacementCase{"offScreen", {-500, -500}, {-68, -36, 560, 540}, {0, 0}}),
    caseName);

// A null activeWindow means the window system reports no active window at all.
struct UnknownPointerCase {
    const char* name;
    std::optional<QRect> activeWindow;
    QRect window;
};

std::ostream& operator<<(std::ostream& out, const UnknownPointerCase& c)
{
    return out << c.name;
}

class FloatPanelUnknownPointerTest : public FloatPanelControllerTest,
                                     public testing::WithParamInterface<UnknownPointerCase> {};

// Where the window system does not tell where the pointer is, the panel opens over the middle
// of the active window, inside the margins of the screen that shows it.
TEST_P(FloatPanelUnknownPointerTest, OpensOverTheActiveWindow)
{
    const UnknownPointerCase& c = GetParam();
    m_workspace.setActiveWindowGeometry(c.activeWindow);
    m_controller->open(PanelOpening{std::nullopt, true});
    m_scheduler.advance(0ms);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(windowGeometry(), c.window);
    // Opened over a window rather than at a pointer, the panel grows from its middle.
    EXPECT_EQ(m_controller->state().anchor(), QPointF(0.5, 0.5));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FloatPanelUnknownPointerTest,
    testing::Values(UnknownPointerCase{"rightScreen", QRect(1500, 100, 800, 600), {1620, 130, 560, 540}},
                    // Kept inside the left screen's margins.
                    UnknownPointerCase{"nearTheCorner", QRect(0, 600, 300, 200), {-68, 328, 560, 540}},
                    // Nothing is known: the primary (left) screen.
                    UnknownPointerCase{"noActiveWindow", std::nullopt, {360, 130, 560, 540}},
                    UnknownPointerCase{"activeWindowOffScreen", QRect(-3000, -3000, 100, 100), {360, 130, 560, 540}}),
    caseName);

class FloatPanelWarmUpTest : public FloatPanelControllerTest, public testing::WithParamInterface<bool> {};

// Prepared ahead of the first opening, the window is drawn once out of sight and leaves the
// screen after its first frame, unless the panel was opened meanwhile.
TEST_P(FloatPanelWarmUpTest, DrawsOnceOutOfSightAndLeavesUnlessOpenedMeanwhile)
{
    // True when the panel is opened before the first frame of the out-of-sight drawing arrives.
    const bool openedMeanwhile = GetParam();
    m_controller->prepare();
    ASSERT_TRUE(windowShown());
    // prepare() shows the window through the warm-up path, which the fake effects record.
    EXPECT_EQ(m_effects.warmedUp(), QList<const QWindow*>{m_controller->panel()});
    QSignalSpy warmedUp(m_controller->panel(), &OverlayWindow::warmedUp);
    if (openedMeanwhile)
        openAt({500, 300});
    // Waits for a real frame, so the outcome depends on whether open() came first.
    ASSERT_TRUE(warmedUp.wait(waitMs));
    EXPECT_EQ(windowShown(), openedMeanwhile);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatPanelWarmUpTest, testing::Bool());

TEST_F(FloatPanelControllerTest, OpeningStartsAFreshSessionOnTheWholeHistory)
{
    addText(QStringLiteral("older"));
    PanelSessionState& session = m_controller->session();
    session.setSearchQuery(QStringLiteral("zzz"));
    session.setCategoryFilter(ClipCategory::Url);
    addText(QStringLiteral("copied while closed"));
    session.setActiveTab(PanelSessionState::Tab::Pinned);
    session.setSelectedIndex(std::nullopt);
    session.setKeyboardMode(false);
    session.setSearchFocused(true);
    // Captured before opening to show that each real opening increments it by one.
    const int generation = session.openGeneration();

    openAt({500, 300});
    EXPECT_EQ(session.activeTab(), PanelSessionState::Tab::History);
    EXPECT_EQ(session.selectedIndex(), 0);
    EXPECT_TRUE(session.keyboardMode());
    EXPECT_FALSE(session.isSearchFocused());
    EXPECT_EQ(session.openGeneration(), generation + 1);
    EXPECT_EQ(session.searchQuery(), QString());
    EXPECT_EQ(session.categoryFilter(), std::nullopt);
    // The list includes a clip added while the panel was closed and ignores the old search and
    // category filter, because opening starts over on the whole history, newest first.
    EXPECT_EQ(test::texts(session.navigationItems(model().tabs, PanelSessionState::Tab::History)),
              test::strings({"copied while closed", "older"}));
}

// The view's state follows one turn after open(); the window stays for the closing motion.
TEST_F(FloatPanelControllerTest, OpensOneTurnLaterAndLeavesTheScreenAfterClosing)
{
    m_controller->open({500, 300});
    EXPECT_TRUE(m_controller->isOpen());
    // The controller is open at once, but its published state stays closed until the scheduler
    // turns.
    EXPECT_FALSE(m_controller->state().isOpen());
    EXPECT_TRUE(windowShown());
    EXPECT_FALSE(view()->property("open").toBool());
    m_scheduler.advance(0ms);
    EXPECT_TRUE(m_controller->state().isOpen());
    EXPECT_TRUE(view()->property("open").toBool());

    m_controller->close();
    EXPECT_FALSE(m_controller->isOpen());
    EXPECT_FALSE(m_controller->state().isOpen());
    EXPECT_FALSE(view()->property("open").toBool());
    // 249 ms after close() the window is still shown for the closing motion; the next millisecond
    // orders it out.
    m_scheduler.advance(249ms);
    EXPECT_TRUE(windowShown());
    m_scheduler.advance(1ms);
    EXPECT_FALSE(windowShown());
}

TEST_F(FloatPanelControllerTest, ClosingBeforeTheViewFollowedKeepsItClosed)
{
    m_controller->open({500, 300});
    m_controller->close();
    // The step that would have set the view's state to open must not run after a close that came
    // before it.
    m_scheduler.advance(FloatPanelController::orderOutDelay);
    EXPECT_FALSE(m_controller->state().isOpen());
    EXPECT_FALSE(windowShown());
}

TEST_F(FloatPanelControllerTest, OpeningWhileOpenAndClosingWhileClosedChangeNothing)
{
    m_controller->close();
    EXPECT_EQ(m_controller->panel(), nullptr);
    // Closing a panel that was never opened creates no window and schedules nothing.
    EXPECT_EQ(m_scheduler.pending(), 0u);

    openAt({500, 300});
    const QRect first = windowGeometry();
    const int generation = m_controller->session().openGeneration();
    // Changes the selection so the next check can show that a second opening keeps the session as
    // it is.
    m_controller->session().moveSelection(1, 3);
    // Opening while already open ignores the new pointer: same geometry, same generation, same
    // selection.
    openAt({2500, 900});
    EXPECT_EQ(windowGeometry(), first);
    EXPECT_EQ(m_controller->session().openGeneration(), generation);
    EXPECT_EQ(m_controller->session().selectedIndex(), 1);

    closeFully();
    // A second close after the window has left adds no pending step.
    m_controller->close();
    EXPECT_FALSE(m_controller->state().isOpen());
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(m_scheduler.pending(), 0u);
}

TEST_F(FloatPanelControllerTest, ReopeningWhileClosingKeepsTheWindowAndTheFocus)
{
    openAt({500, 300});
    // Even a panel that took the focus gives no focus back when it opens again meanwhile.
    m_workspace.setActiveWindow(m_workspace.handleOf(*m_controller->panel()));
    m_controller->close();
    // 200 ms is still before orderOutDelay, so the window is on the screen when it reopens.
    m_scheduler.advance(200ms);
    openAt({2000, 500});
    EXPECT_TRUE(m_controller->state().isOpen());
    // Four 100 ms steps pass the old 250 ms deadline, so the order-out scheduled by close() has
    // been cancelled.
    for (int i = 0; i < 4; ++i) {
        m_scheduler.advance(100ms);
        EXPECT_TRUE(windowShown()) << i;
    }
    // The reopened panel is placed again at the new pointer, on the right screen, unlike an
    // opening while open.
    EXPECT_EQ(windowGeometry(), QRect(1880, 434, 560, 540));
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
}

// Which window is active at the moment close() is called.
enum class ActiveAtClose { Unchanged, Panel, AnotherWindow };

struct FocusCase {
    const char* name;
    bool ownApplicationInFront; // when the panel opened
    ActiveAtClose active;
    bool restores;
};

std::ostream& operator<<(std::ostream& out, const FocusCase& c)
{
    return out << c.name;
}

class FloatPanelFocusTest : public FloatPanelControllerTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(FloatPanelFocusTest, GivesTheFocusBackOnlyWhereThePanelTookIt)
{
    const FocusCase& c = GetParam();
    // The front application carries this program's own pid, so there is no other window to return
    // the focus to.
    if (c.ownApplicationInFront)
        m_workspace.setFrontmostApplication(
            platform::RunningApplication{QStringLiteral("vantor"), QStringLiteral("Vantor"), m_workspace.ownPid(), {}});
    openAt({500, 300});
    switch (c.active) {
    case ActiveAtClose::Unchanged:
        break;
    case ActiveAtClose::Panel:
        m_workspace.setActiveWindow(m_workspace.handleOf(*m_controller->panel()));
        break;
    case ActiveAtClose::AnotherWindow:
        m_workspace.setActiveWindow(platform::WindowHandle(0x3400002));
        break;
    }
    m_controller->close();
    // The focus is handed back together with the window leaving at 250 ms, not at close().
    m_scheduler.advance(249ms);
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
    m_scheduler.advance(1ms);
    EXPECT_EQ(m_workspace.activationRequests(),
              c.restores ? QList<platform::WindowHandle>{editorWindow} : QList<platform::WindowHandle>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatPanelFocusTest,
    testing::Values(FocusCase{"frontWindowKeptIt", false, ActiveAtClose::Unchanged, false},
                    FocusCase{"panelTookIt", false, ActiveAtClose::Panel, true},
                    // The user clicked another window: that one keeps the focus.
                    FocusCase{"userChoseAnother", false, ActiveAtClose::AnotherWindow, false},
                    // Opened over this program's own window: nothing to give back.
                    FocusCase{"ownWindowInFront", true, ActiveAtClose::Panel, false}),
    caseName);

TEST_F(FloatPanelControllerTest, NavigatesOnlyWhileOpen)
{
    addText(QStringLiteral("first"));
    addText(QStringLiteral("second"));
    addText(QStringLiteral("third"));
    // While closed, keys are not taken and return false, so they stay with the application in
    // front.
    EXPECT_FALSE(m_controller->handleNavigation(NavKey::down()));
    EXPECT_FALSE(m_controller->handleNavigation(NavKey::digitKey(1)));

    m_controller->open({500, 300});
    // Keys pressed right after the trigger count, before the view has followed.
    EXPECT_TRUE(m_controller->handleNavigation(NavKey::down()));
    EXPECT_EQ(m_controller->session().selectedIndex(), 1);
    m_scheduler.advance(0ms);
    EXPECT_TRUE(m_controller->handleNavigation(NavKey::activate()));
    EXPECT_TRUE(m_controller->handleNavigation(NavKey::digitKey(3)));
    // Rows are newest first (third, second, first). Activate picks index 1, "second", and digit 3
    // picks the third row, "first".
    EXPECT_EQ(m_activated, test::strings({"second", "first"}));
    m_controller->session().setSearchFocused(true);
    // With the search field focused a digit is text for the search, not a shortcut.
    EXPECT_FALSE(m_controller->handleNavigation(NavKey::digitKey(1)));

    closeFully();
    EXPECT_FALSE(m_controller->handleNavigation(NavKey::activate()));
    EXPECT_EQ(m_activated.size(), 2);
}

// Button numbers as the case names use them: 1 left, 2 middle, 3 right, 4 wheel.
struct ClickCase {
    const char* name;
    PanelSessionState::Tab tab;
    int button;
    // From the panel's top-left corner.
    QPoint offset;
    bool closes;
};

std::ostream& operator<<(std::ostream& out, const ClickCase& c)
{
    return out << c.name;
}

class FloatPanelClickTest : public FloatPanelControllerTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(FloatPanelClickTest, ClosesOnClicksOutsideTheDrawnPanel)
{
    const ClickCase& c = GetParam();
    openAt({500, 300});
    m_controller->session().setActiveTab(c.tab);
    // Offsets are relative to the drawn panel, not to the window, which extends 80 px beyond it on
    // each side.
    const QPoint click = m_controller->panelRect().topLeft().toPoint() + c.offset;
    m_controller->handleGlobalMouseDown(c.button, click);
    EXPECT_EQ(m_controller->isOpen(), !c.closes);
    EXPECT_EQ(m_controller->state().isOpen(), !c.closes);
}

using Tab = PanelSessionState::Tab;
// The panel is 400×380 with corner radius 20. (393,373) is 18.4 px from the corner circle's centre
// (380,360), so inside. (1,1) is 26.9 px from (20,20), so outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatPanelClickTest,
    testing::Values(ClickCase{"inside", Tab::History, 1, {200, 190}, false},
                    ClickCase{"insideNearTheLeftEdge", Tab::History, 1, {1, 190}, false},
                    ClickCase{"insideTheBottomRightCurve", Tab::History, 3, {393, 373}, false},
                    ClickCase{"cornerOutsideTheCurve", Tab::History, 1, {1, 1}, true},
                    ClickCase{"margin", Tab::History, 1, {-10, 190}, true},
                    ClickCase{"marginRightButton", Tab::Pinned, 3, {200, 390}, true},
                    ClickCase{"otherScreen", Tab::History, 1, {1800, 300}, true},
                    ClickCase{"middleButton", Tab::History, 2, {-300, 190}, false},
                    ClickCase{"wheel", Tab::History, 4, {-300, 190}, false},
                    // Files are picked elsewhere while the shelf is shown.
                    ClickCase{"shelfOutside", Tab::Shelf, 1, {-300, 190}, false},
                    ClickCase{"shelfMargin", Tab::Shelf, 3, {-10, 190}, false}),
    caseName);

TEST_F(FloatPanelControllerTest, ClicksWhileClosedOrClosingAreIgnored)
{
    // A click while closed must not create the window.
    m_controller->handleGlobalMouseDown(1, {10, 10});
    EXPECT_EQ(m_controller->panel(), nullptr);
    openAt({500, 300});
    m_controller->close();
    // A click during the closing motion must not schedule another order-out; nothing stays pending
    // afterwards.
    m_controller->handleGlobalMouseDown(1, {10, 10});
    m_scheduler.advance(FloatPanelController::orderOutDelay);
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(m_scheduler.pending(), 0u);
}

TEST_F(FloatPanelControllerTest, ReadsSizeAndTransparencyAtEachOpening)
{
    // Sizes and transparency are changed before opening, so these checks show the values are read
    // at each opening and not once at construction.
    ASSERT_TRUE(m_settings->setPanelSize(PanelSize::Large));
    ASSERT_TRUE(m_settings->setCursorExtraHeight(20));
    ASSERT_TRUE(m_settings->setCursorTransparency(0.3));
    openAt({500, 300});
    EXPECT_EQ(m_controller->state().size(), QSizeF(460, 457));
    // The window stays 160 px larger than the panel in each dimension (two 80 px margins).
    EXPECT_EQ(windowGeometry().size(), QSize(620, 617));
    EXPECT_DOUBLE_EQ(view()->property("transparency").toDouble(), 0.3);
    closeFully();

    ASSERT_TRUE(m_settings->setPanelSize(PanelSize::Small));
    ASSERT_TRUE(m_settings->setCursorExtraHeight(0));
    ASSERT_TRUE(m_settings->setCursorTransparency(0));
    openAt({500, 300});
    EXPECT_EQ(m_controller->state().size(), QSizeF(360, 342));
    EXPECT_EQ(view()->property("panelSize").toSizeF(), QSizeF(360, 342));
    EXPECT_DOUBLE_EQ(view()->property("transparency").toDouble(), 0);
    // Zero transparency makes the view solid.
    EXPECT_TRUE(view()->property("solid").toBool());
}

TEST_F(FloatPanelControllerTest, PlaysTheReducedMotionWhenAsked)
{
    m_reducedMotion.on = true;
    openAt({500, 300});
    // The reduced-motion flag is read at opening and again at closing, so the closing motion
    // follows the current setting.
    EXPECT_TRUE(view()->property("reducedMotion").toBool());
    m_reducedMotion.on = false;
    m_controller->close();
    EXPECT_FALSE(view()->property("reducedMotion").toBool());
}

TEST_F(FloatPanelControllerTest, HandsTheModelsToTheContent)
{
    QObject first;
    QObject second;
    m_controller->setContentModel(nullptr);
    openAt({500, 300});
    // Nothing to work through: no content.
    EXPECT_EQ(content(), nullptr);
    m_controller->setContentModel(&first);
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(content()->property("session").value<QObject*>(), &m_controller->session());
    EXPECT_EQ(content()->property("contentModel").value<QObject*>(), &first);
    // The floating panel passes a top inset of 0 to its content.
    EXPECT_EQ(content()->property("topInset").toDouble(), 0.0);

    m_controller->setContentModel(&second);
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(content()->property("contentModel").value<QObject*>(), &second);
    // Cleared before the body ends, because `second` is destroyed there while the controller lives
    // on in the fixture.
    m_controller->setContentModel(nullptr);
}

// The content view of the Vantor module, made once with everything it needs, without a
// single QML warning.
// The content view of the Vantor module is made once everything it needs is there: no
// QML error on the way. Its icons are left out (the application installs their image
// provider): with the software scene graph of Qt 6.4 their textures outlive the test.
TEST_F(FloatPanelControllerTest, HostsTheModulesContentView)
{
    QList<QQmlError> warnings;
    // Collects every QML warning except the image-provider ones, which are expected because the
    // icons' provider is not installed here.
    QObject::connect(&m_engine, &QQmlEngine::warnings, &m_engine, [&](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors) {
            if (!error.description().contains(QStringLiteral("Invalid image provider")))
                warnings << error;
        }
    });
    // A second controller with no content source set, so the default module view is used.
    auto controller = std::make_unique<FloatPanelController>(m_engine, m_effects, model().history, model().tabs,
                                                             *m_settings, m_workspace, m_reducedMotion, &m_scheduler);
    ASSERT_EQ(controller->contentSource(), QUrl(QStringLiteral("qrc:/qt/qml/Vantor/PanelView.qml")));
    addText(QStringLiteral("first"));
    PanelContentModel contentModel(model().history, model().tabs, model().presentation, controller->session());
    controller->setContentModel(&contentModel);
    controller->open({500, 300});
    m_scheduler.advance(0ms);
    QSignalSpy frames(controller->panel(), &QQuickWindow::frameSwapped);
    // Waits for a swapped frame, so the content view was really created and drawn.
    ASSERT_TRUE(frames.wait(waitMs));
    const QObject* hosted = controller->panel()->rootObject()->property("content").value<QObject*>();
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->property("contentModel").value<QObject*>(), &contentModel);
    // Destroyed before the warnings are reported, so warnings raised while tearing the view down
    // are caught too.
    controller.reset();
    for (const QQmlError& warning : std::as_const(warnings))
        ADD_FAILURE() << warning.toString().toStdString();
}

// Builds the expected input region the same way as a polygon from a rounded path, so it compares
// equal to the shape the panel sets.
QRegion rounded(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

// Grown to full size the panel takes clicks on its rounded body only; closing, it shrinks
// towards the pointer's place.
TEST_F(FloatPanelControllerTest, WindowShapeFollowsTheGrowingPanel)
{
    openAt({2000, 500});
    const QRectF full(80, 80, 400, 380);
    // Waits for the growing motion to reach the full panel, 80 px inside the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->property("visibleRect").toRectF() == full; }, waitMs));
    EXPECT_EQ(view()->property("visibleRadius").toReal(), 20.0);
    ASSERT_FALSE(m_effects.inputShapes().isEmpty());
    // Only the latest input shape counts; earlier ones belong to the growing motion.
    EXPECT_EQ(m_effects.inputShapes().last().region, rounded(full, 20));

    m_controller->close();
    // Shrunk by 0.85 towards the pointer: 40 right of the panel's left, above its top edge.
    const QRectF shrunk(80 + 40 * 0.15, 80, 400 * 0.85, 380 * 0.85);
    // With the anchor at (0.1, 0), shrinking by 0.85 moves the left edge by 40 × 0.15 = 6 px, to
    // 86, and keeps the top at 80. The width becomes 340; the height is not compared.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QRectF now = view()->property("visibleRect").toRectF();
            return qAbs(now.x() - shrunk.x()) < 1e-6 && qAbs(now.y() - shrunk.y()) < 1e-6
                   && qAbs(now.width() - shrunk.width()) < 1e-6;
        },
        waitMs));
}

TEST_F(FloatPanelControllerTest, DrawsOpaqueWithoutACompositor)
{
    openAt({500, 300});
    // With the compositor active the view draws translucent.
    EXPECT_TRUE(view()->property("translucent").toBool());
    EXPECT_FALSE(view()->property("solid").toBool());
    closeFully();

    // Without a compositor the next opening draws opaque, because the value is read again at
    // opening.
    m_effects.setCompositorActive(false);
    openAt({500, 300});
    EXPECT_FALSE(view()->property("translucent").toBool());
    EXPECT_TRUE(view()->property("solid").toBool());
}

enum class BrokenPart { Content, Root };

class FloatPanelBrokenViewTest : public FloatPanelControllerTest, public testing::WithParamInterface<BrokenPart> {
protected:
    void SetUp() override
    {
        // The interceptor must be installed before SetUp builds the controller, so that the root
        // view fails to load.
        if (GetParam() == BrokenPart::Root)
            m_engine.addUrlInterceptor(&m_interceptor);
        FloatPanelControllerTest::SetUp();
        // The content case breaks only the hosted view, after a working controller exists.
        if (GetParam() == BrokenPart::Content)
            m_controller->setContentSource(test::brokenView());
    }

    void TearDown() override
    {
        // The controller is destroyed before the interceptor it may still load through is removed
        // from the engine.
        m_controller.reset();
        m_engine.removeUrlInterceptor(&m_interceptor);
        FloatPanelControllerTest::TearDown();
    }

    // Opening does nothing: no window on the screen, no keyboard taken, no state change.
    void expectOpeningDoesNothing()
    {
        QSignalSpy openChanges(m_controller.get(), &Panel::openChanged);
        m_controller->open({500, 300});
        QTest::qWait(100); // the keyboard would be taken within the first tries
        m_scheduler.advance(0ms);
        EXPECT_FALSE(m_controller->isOpen());
        EXPECT_FALSE(m_controller->state().isOpen());
        EXPECT_FALSE(windowShown());
        EXPECT_EQ(m_effects.keyboardGrabber(), nullptr);
        EXPECT_TRUE(openChanges.isEmpty());
        // A failed opening must leave no scheduled step behind.
        EXPECT_EQ(m_scheduler.pending(), 0u);
    }

    // Breaks loading of the URL containing "FloatPanelRoot".
    test::BrokenViewInterceptor m_interceptor{QStringLiteral("FloatPanelRoot")};
};

// A view that does not load leaves no invisible window that takes clicks and keys: the
// panel stays closed, says so once, and the program carries on.
TEST_P(FloatPanelBrokenViewTest, StaysClosedAndSaysSoOnce)
{
    test::PanelLog log;
    // prepare() must not show a window either when the view cannot load.
    m_controller->prepare();
    EXPECT_FALSE(windowShown());
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        expectOpeningDoesNothing();
    }
    // Three failed openings produce a single log line.
    EXPECT_EQ(log.count(QStringLiteral("did not load")), 1);
    // With the view broken, keys are not taken.
    EXPECT_FALSE(m_controller->handleNavigation(NavKey::down()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatPanelBrokenViewTest, testing::Values(BrokenPart::Content, BrokenPart::Root),
                         [](const testing::TestParamInfo<BrokenPart>& param) {
                             // Names the cases "content" and "root".
                             return std::string(param.param == BrokenPart::Content ? "content" : "root");
                         });

// A content view that loads again opens the panel again; one that breaks while the panel is
// open closes it and lets go of the keyboard.
TEST_F(FloatPanelControllerTest, ContentViewThatBreaksClosesThePanel)
{
    const QUrl stub = m_controller->contentSource();
    openAt({500, 300});
    // Waits for the real keyboard grab, so the test can show that it is released below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_effects.keyboardGrabber() != nullptr; }, waitMs));

    test::PanelLog log;
    m_controller->setContentSource(test::brokenView());
    // Breaking the content while open closes the panel at once and releases the keyboard.
    EXPECT_FALSE(m_controller->isOpen());
    EXPECT_EQ(m_effects.keyboardGrabber(), nullptr);
    m_scheduler.advance(FloatPanelController::orderOutDelay);
    EXPECT_FALSE(windowShown());
    // The source stays broken, so another opening fails without logging again.
    m_controller->open({500, 300});
    EXPECT_FALSE(m_controller->isOpen());
    EXPECT_EQ(log.count(QStringLiteral("did not load")), 1);

    // Restoring a loadable source lets the panel open once more.
    m_controller->setContentSource(stub);
    openAt({500, 300});
    EXPECT_TRUE(m_controller->isOpen());
    EXPECT_TRUE(windowShown());
    ASSERT_NE(content(), nullptr);
}

// Above every window, full-screen ones included: the window manager is bypassed.
TEST_F(FloatPanelControllerTest, WindowStaysAboveFullScreenWindows)
{
    openAt({500, 300});
    const std::optional<platform::FakeWindowEffects::Surface> surface = m_effects.surface(*m_controller->panel());
    ASSERT_TRUE(surface.has_value());
    // The panel asks for a level above full-screen windows and a panel role.
    EXPECT_EQ(surface->level, platform::SurfaceLevel::AboveFullScreen);
    EXPECT_EQ(surface->role, platform::SurfaceRole::Panel);
}

// Where the compositor blurs the windows below, the panel asks for it under its body and
// keeps its thin material; elsewhere it covers them thickly enough for its text to stay
// readable, and the less transparent settings stay less see-through than that.
TEST_F(FloatPanelControllerTest, ThinMaterialOnlyOverBlurredWindows)
{
    // Estimates how much of the background shows through, as the product of what the backing
    // layer, the material and the transparency term each let through. The backing is max(1 −
    // transparency, backingMinimum). The function returns that fraction and whether blur was
    // requested.
    const auto seeThrough = [&](double transparency) {
        EXPECT_TRUE(m_settings->setCursorTransparency(transparency));
        openAt({2000, 500});
        const double material = view()->property("materialOpacity").toDouble();
        const double blurred = m_effects.blurBehind(*m_controller->panel()).has_value();
        const double backing = std::max(1 - transparency, view()->property("backingMinimum").toDouble());
        closeFully();
        return std::pair((1 - backing) * (1 - material) * (1 - (1 - transparency) * 0.55), blurred);
    };
    const auto [sharp, sharpBlurred] = seeThrough(1);
    EXPECT_FALSE(sharpBlurred);
    // At transparency 1 the last factor is 1, so about 8 % shows through the backing minimum and
    // the material. Transparency 0.5 lets through less.
    EXPECT_NEAR(sharp, 0.08, 1e-4);
    EXPECT_LT(seeThrough(0.5).first, sharp);

    m_effects.setBlurOffered(true);
    const auto [thin, blurred] = seeThrough(1);
    EXPECT_TRUE(blurred);
    // With blur offered, the thin material lets through 0.85 × 0.45 ≈ 0.38.
    EXPECT_NEAR(thin, 0.85 * 0.45, 1e-4);
    openAt({2000, 500});
    EXPECT_TRUE(view()->property("blurBehind").toBool());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view()->property("visibleRect").toRectF() == QRectF(80, 80, 400, 380); }, waitMs));
    // Blur is requested exactly under the panel's visible region.
    EXPECT_EQ(m_effects.blurBehind(*m_controller->panel()), m_controller->panel()->visibleRegion());
}

// ---- the keyboard grab, and keys read from the panel's own window

TEST_F(FloatPanelControllerTest, WantsKeysFromTheTapOnlyOnceItsWindowHoldsTheKeyboard)
{
    // Keys are taken from the tap here, not read from the panel's own window.
    m_controller->setReadsOwnKeys(false);
    QSignalSpy changes(m_controller.get(), &Panel::keyboardChanged);
    m_effects.setKeyboardGrabRefused(true);
    openAt({500, 300});
    // When the grab is refused, the panel leaves the keys to the front application and emits no
    // keyboardChanged.
    EXPECT_FALSE(m_controller->wantsKeysFromTap()) << "keys still reach the application in front";
    closeFully();
    EXPECT_EQ(changes.count(), 0);

    m_effects.setKeyboardGrabRefused(false);
    openAt({500, 300});
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_controller->holdsKeyboard(); }, waitMs));
    EXPECT_TRUE(m_controller->wantsKeysFromTap());
    // One change on gaining the grab and a second one on close().
    EXPECT_EQ(changes.count(), 1);
    m_controller->close();
    EXPECT_FALSE(m_controller->wantsKeysFromTap());
    EXPECT_EQ(changes.count(), 2);

    // Reading its own keys, it never wants them from the tap.
    m_controller->setReadsOwnKeys(true);
    // Lets the closing finish before the next opening.
    m_scheduler.advance(FloatPanelController::orderOutDelay);
    openAt({500, 300});
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_controller->holdsKeyboard(); }, waitMs));
    EXPECT_FALSE(m_controller->wantsKeysFromTap());
}

// Where the panel takes the focus to get the keys, another window taking it back is the user
// going elsewhere: the panel closes as on a click elsewhere, except on the shelf, which takes
// files the user fetches from other windows.
TEST_F(FloatPanelControllerTest, ClosesWhenAnotherWindowTakesTheFocusExceptOnTheShelf)
{
    m_controller->setReadsOwnKeys(true);
    for (const bool shelf : {false, true}) {
        openAt({500, 300});
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_controller->holdsKeyboard(); }, waitMs));
        // Qt's offscreen platform activates every window it shows.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_controller->panel()->isActive(); }, waitMs));
        if (shelf)
            m_controller->session().setActiveTab(PanelSessionState::Tab::Shelf);
        QWindow other;
        other.setGeometry(100, 100, 200, 100);
        other.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActive(); }, waitMs));
        // Another window taking the focus closes the panel, except while the shelf tab is shown.
        EXPECT_EQ(m_controller->isOpen(), shelf) << "on the shelf: " << shelf;
        closeFully();
    }
}

// `outcome` is the comma-joined list of what the key caused; an empty string means the key was
// ignored.
struct OwnKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool searchFocused;
    const char* outcome;
};

class FloatPanelOwnKeysTest : public FloatPanelControllerTest, public testing::WithParamInterface<OwnKeyCase> {};

// What a key that reaches the panel's window does while the panel reads its own keys: the
// tap's navigation rules, Escape and the trigger, and nothing else.
TEST_P(FloatPanelOwnKeysTest, ReadsTheKeysTheTapWouldBring)
{
    const OwnKeyCase& c = GetParam();
    addText(QStringLiteral("first"));
    addText(QStringLiteral("second"));
    addText(QStringLiteral("third"));
    QStringList outcome;
    QObject::connect(m_controller.get(), &Panel::escapePressed, [&] { outcome << QStringLiteral("escape"); });
    QObject::connect(m_controller.get(), &Panel::triggerPressed, [&] { outcome << QStringLiteral("trigger"); });
    m_controller->setReadsOwnKeys(true);
    openAt({500, 300});
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_controller->holdsKeyboard(); }, waitMs));
    m_controller->session().setSearchFocused(c.searchFocused);

    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    // Delivered straight to the panel's window, as a real key would arrive while the panel holds
    // the keyboard.
    QCoreApplication::sendEvent(m_controller->panel(), &press);
    // Selection 0 is the starting point, so only a move away from it is recorded.
    if (const std::optional<int> selected = m_controller->session().selectedIndex(); selected.value_or(0) != 0)
        outcome << QStringLiteral("selected %1").arg(*selected);
    if (m_controller->session().activeTab() != PanelSessionState::Tab::History)
        outcome << QStringLiteral("tab");
    for (const QString& text : std::as_const(m_activated))
        outcome << QStringLiteral("activated ") + text;
    EXPECT_EQ(outcome.join(QLatin1Char(',')), QString::fromLatin1(c.outcome));
}

// Rows are third, second, first. Return activates index 0, "third", and digit 2 picks "second".
// Keypad digits, Ctrl+Down and a plain V do nothing. Alt+V is the trigger.
INSTANTIATE_TEST_SUITE_P(
    Keys, FloatPanelOwnKeysTest,
    testing::Values(OwnKeyCase{"down", Qt::Key_Down, Qt::NoModifier, false, "selected 1"},
                    OwnKeyCase{"down_in_search", Qt::Key_Down, Qt::NoModifier, true, "selected 1"},
                    OwnKeyCase{"return", Qt::Key_Return, Qt::NoModifier, false, "activated third"},
                    OwnKeyCase{"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, false, "activated third"},
                    OwnKeyCase{"digit", Qt::Key_2, Qt::NoModifier, false, "activated second"},
                    OwnKeyCase{"digit_in_search", Qt::Key_2, Qt::NoModifier, true, ""},
                    OwnKeyCase{"keypad_digit", Qt::Key_2, Qt::KeypadModifier, false, ""},
                    OwnKeyCase{"ctrl_down", Qt::Key_Down, Qt::ControlModifier, false, ""},
                    OwnKeyCase{"tab", Qt::Key_Tab, Qt::NoModifier, false, "tab"},
                    OwnKeyCase{"escape", Qt::Key_Escape, Qt::NoModifier, true, "escape"},
                    OwnKeyCase{"alt_v", Qt::Key_V, Qt::AltModifier, false, "trigger"},
                    OwnKeyCase{"v", Qt::Key_V, Qt::NoModifier, false, ""}),
    caseName);

} // namespace
} // namespace vantor
