/*
 * Checks the top panel in two layers: pure geometry from TopPanelGeometry against a table of
 * screens, then TopPanelController driven through fake workspace, window effects and
 * reduced-motion objects. The fixture builds the settings and the controller, gives it a stub view
 * and a content model, collects every filesDropped list, and calls start() last. Tests act as the
 * platform would: pointerAt plays the pointer tap, handleGlobalMouseDown and handleMouseUp play
 * clicks, and time moves only when a test advances the ManualScheduler. Delayed steps such as
 * ordering the window out or lifting peek suppression therefore happen at exact, checkable
 * moments.
 */
#include "ManualScheduler.h"
#include "HistoryFixture.h"

#include "panels/OverlayWindow.h"
#include "panels/TopPanelController.h"
#include "panels/TopPanelGeometry.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "platform/fake/FakeReducedMotion.h"
#include "platform/fake/FakeWindowEffects.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace std::chrono_literals;

namespace vantor {
namespace {

// Two screens of different sizes side by side: left 0,0 1280×800, right 1280,0 1920×1080.
const bool twoScreens = [] {
    // Set during static initialisation so the offscreen platform finds the two-screen layout once
    // the application object is created; SetUp reads twoScreens and checks the screen count to
    // catch a missing configuration.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + qgetenv("VANTOR_SOURCE_DIR")
                                   + "/tests/panels/data/two-screens.json");
    return true;
}();

// ---- geometry

struct GeometryCase {
    // Used as the parameter's printed name and as the generated test name.
    const char* name;
    QRect screen;
    // Height of the docked top bar; gapFor turns it into the gap that places the strips.
    int topPanelHeight;
    SettingTypes::PanelSize size;
    // Expected hover zone, drop strip and window rectangles, all in global coordinates.
    QRect zone;
    QRect drop;
    QRect window;
};

std::ostream& operator<<(std::ostream& out, const GeometryCase& c)
{
    return out << c.name;
}

class TopPanelGeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(TopPanelGeometryTest, StripsAndWindowFollowTheScreenAndItsTopBar)
{
    const GeometryCase& c = GetParam();
    // The gap height seen in the table is never under 24: heights 0 and 10 both put the zone at y
    // 24, while 40 puts it at y 40.
    const QSizeF gap = TopPanelGeometry::gapFor(c.topPanelHeight);
    EXPECT_EQ(TopPanelGeometry::hoverZone(c.screen, gap), c.zone);
    EXPECT_EQ(TopPanelGeometry::dropStrip(c.screen, gap), c.drop);
    EXPECT_EQ(TopPanelGeometry::window(c.screen, c.size), c.window);
}

// Zone and window are centred on the screen: 640 − 160/2 gives the zone's 560, and on the right
// screen 2240 − 626/2 gives 1927. A window that does not fit, as on the 400×300 screen, takes the
// whole screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, TopPanelGeometryTest,
    testing::Values(
        // No docked panel: a top bar of 24 all the same; a 160 × 18 strip below it.
        GeometryCase{"noBar", {0, 0, 1280, 800}, 0, SettingTypes::PanelSize::Medium, {560, 24, 160, 18},
                     {560, 0, 160, 42}, {360, 0, 560, 486}},
        GeometryCase{"tallBarOnTheRightScreen", {1280, 0, 1920, 1080}, 40, SettingTypes::PanelSize::Large,
                     {2160, 40, 160, 18}, {2160, 0, 160, 46}, {1927, 0, 626, 546}},
        GeometryCase{"tinyScreen", {0, 0, 400, 300}, 10, SettingTypes::PanelSize::Small, {120, 24, 160, 18},
                     {120, 0, 160, 42}, {0, 0, 400, 300}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- controller

const QRect leftScreen(0, 0, 1280, 800);
const QRect rightScreen(1280, 0, 1920, 1080);
// Each point lies inside its screen's hover zone for the default gap, e.g. y 30 falls within
// 24..41 of {560, 24, 160, 18}.
const QPoint leftStrip(640, 30);
const QPoint rightStrip(2240, 30);

// The base fixture supplies the clip history and tabs model passed to the controller.
class TopPanelControllerTest : public test::ClipHistoryTest {
protected:
    static void SetUpTestSuite()
    {
        test::ClipHistoryTest::SetUpTestSuite();
        // Must be set before any Quick window exists, so it sits in the suite setup after the base
        // one.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void SetUp() override
    {
        // Base setup runs first because model() must exist before the controller is built.
        test::ClipHistoryTest::SetUp();
        ASSERT_TRUE(twoScreens);
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "offscreen screen configuration not read";
        // Each test gets a fresh settings directory, held by m_settingsDir.
        m_settingsStore = std::make_unique<SettingsStore>(test::makeTempDir(m_settingsDir));
        m_settings = std::make_unique<AppSettings>(*m_settingsStore);
        // A start point on the left screen that is outside every strip, so nothing peeks until a
        // test moves the pointer.
        m_workspace.setPointerPosition(QPoint(300, 400));
        m_controller = std::make_unique<TopPanelController>(
            m_engine, m_effects, model().history, model().tabs, *m_settings, m_workspace, m_reducedMotion,
            &m_scheduler);
        // A stub view stands in for the real panel content, so tests only exercise controller
        // logic and view properties.
        m_controller->setContentSource(
            QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/StubPanelView.qml"))));
        m_controller->setContentModel(&m_contentModel);
        QObject::connect(m_controller.get(), &TopPanelController::filesDropped,
                         [this](const QList<QUrl>& urls) { m_dropped << urls; });
        // Called after the view, model and signal are wired; pointer zones are expected right
        // after SetUp, as the first test checks.
        m_controller->start();
    }

    // The tap reports the pointer crossing into or out of a zone.
    void pointerAt(QPoint position)
    {
        // The workspace is updated before the controller hears of the crossing, so any pointer
        // position it reads back matches the reported one.
        m_workspace.setPointerPosition(position);
        m_controller->handlePointerZoneChanged(position);
    }

    // No panel yet counts as not shown, since the window is created lazily.
    bool windowShown() const { return m_controller->panel() != nullptr && m_controller->panel()->isVisible(); }
    // Only valid once a panel exists.
    QQuickItem* view() const { return m_controller->panel()->rootObject(); }

    // Declared before the store and settings, so it is destroyed after them and the directory
    // outlives its users.
    QTemporaryDir m_settingsDir;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<AppSettings> m_settings;
    QQmlEngine m_engine;
    QObject m_contentModel;
    platform::FakeWindowEffects m_effects;
    platform::FakeReducedMotion m_reducedMotion;
    test::ManualScheduler m_scheduler;
    QList<QUrl> m_dropped;
    // Declared last so it is destroyed first, before the engine, fakes, scheduler and settings it
    // references.
    std::unique_ptr<TopPanelController> m_controller;
};

TEST_F(TopPanelControllerTest, WatchesTheStripOfEveryScreenOnlyWhileClosed)
{
    const QList<QRect> strips{TopPanelGeometry::hoverZone(leftScreen, {200, 24}),
                              TopPanelGeometry::hoverZone(rightScreen, {200, 24})};
    EXPECT_EQ(m_controller->pointerZones(), strips);
    EXPECT_FALSE(windowShown()) << "closed, nothing is mapped";

    QSignalSpy zones(m_controller.get(), &TopPanelController::pointerZonesChanged);
    m_controller->open({leftScreen.center(), true});
    EXPECT_TRUE(m_controller->pointerZones().isEmpty()) << "an open panel needs no pointer motion";
    m_controller->close();
    EXPECT_EQ(m_controller->pointerZones(), strips);
    // One change on opening (zones cleared) and one on closing (strips back).
    EXPECT_EQ(zones.count(), 2);

    // While inactive no strips are watched, even though the panel is closed.
    m_controller->setActive(false);
    EXPECT_TRUE(m_controller->pointerZones().isEmpty());
}

TEST_F(TopPanelControllerTest, PeeksOnTheStripOfTheScreenUnderThePointerAndLeavesNothingMappedAfter)
{
    pointerAt(rightStrip);
    EXPECT_TRUE(m_controller->state().isPeeking());
    EXPECT_EQ(m_controller->targetScreen()->geometry(), rightScreen);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(m_controller->panel()->geometry().center().x(), rightScreen.center().x());
    EXPECT_EQ(m_controller->panel()->geometry().top(), 0);

    // Leaving the strip ends the peek at once, but the window is ordered out only after
    // orderOutDelay, checked 1 ms before and exactly at it.
    pointerAt({2240, 300});
    EXPECT_FALSE(m_controller->state().isPeeking());
    m_scheduler.advance(TopPanelController::orderOutDelay - 1ms);
    EXPECT_TRUE(windowShown()) << "the shape shrinks back first";
    m_scheduler.advance(1ms);
    EXPECT_FALSE(windowShown());

    pointerAt(leftStrip);
    EXPECT_TRUE(m_controller->state().isPeeking());
    EXPECT_EQ(m_controller->targetScreen()->geometry(), leftScreen);
}

TEST_F(TopPanelControllerTest, AClickOnTheStripOpensAndAClickOutsideCloses)
{
    // Button 1 is the left button; button 3 stands for another one.
    m_controller->handleGlobalMouseDown(1, {640, 300});
    EXPECT_FALSE(m_controller->isOpen()) << "a click elsewhere opens nothing";
    m_controller->handleGlobalMouseDown(3, leftStrip);
    EXPECT_FALSE(m_controller->isOpen()) << "only the left button opens";

    m_controller->handleGlobalMouseDown(1, leftStrip);
    ASSERT_TRUE(m_controller->isOpen());
    EXPECT_FALSE(m_controller->session().keyboardMode()) << "opened by the pointer";
    EXPECT_TRUE(windowShown());

    m_controller->handleGlobalMouseDown(1, {640, 200});
    EXPECT_TRUE(m_controller->isOpen()) << "a click inside the open panel";
    m_controller->session().setActiveTab(PanelSessionState::Tab::Shelf);
    m_controller->handleGlobalMouseDown(1, {100, 700});
    // On the shelf tab an outside click is ignored; on the history tab even a non-left click
    // outside closes, so only opening is limited to the left button.
    EXPECT_TRUE(m_controller->isOpen()) << "the shelf stays open for files picked elsewhere";
    m_controller->session().setActiveTab(PanelSessionState::Tab::History);
    m_controller->handleGlobalMouseDown(3, {100, 700});
    EXPECT_FALSE(m_controller->isOpen());
}

TEST_F(TopPanelControllerTest, NoPeekRightAfterClosingButOnceTheShapeHasShrunk)
{
    pointerAt(leftStrip);
    m_controller->open({leftStrip, false});
    m_controller->close();
    // Closing suppresses peeking; after peekSuppression the peek starts without a new pointer
    // event, because the pointer is still on the strip.
    EXPECT_FALSE(m_controller->state().isPeeking()) << "the shrinking panel passes under the pointer";
    m_scheduler.advance(TopPanelController::peekSuppression);
    EXPECT_TRUE(m_controller->state().isPeeking()) << "the pointer is still on the strip";
}

TEST_F(TopPanelControllerTest, TheTriggerOpensOnTheScreenUnderThePointer)
{
    m_controller->open({rightScreen.center(), true});
    ASSERT_TRUE(m_controller->isOpen());
    // The second member of the open argument comes back as the session's keyboard mode.
    EXPECT_TRUE(m_controller->session().keyboardMode());
    EXPECT_EQ(m_controller->targetScreen()->geometry(), rightScreen);
    // 2020 + 440/2 = 2240, the right screen's centre.
    EXPECT_EQ(m_controller->openRect(), QRectF(2020, 0, 440, 396));
}

// Where the window system does not tell where the pointer is, the trigger opens the panel on
// the screen of the active window.
TEST_F(TopPanelControllerTest, WithoutThePointerTheTriggerOpensOnTheActiveWindowsScreen)
{
    m_workspace.setPointerPosition(std::nullopt);
    // This rectangle starts at x 1500, inside the right screen, which fixes the target screen.
    m_workspace.setActiveWindowGeometry(QRect(1500, 100, 800, 600));
    m_controller->open({std::nullopt, true});
    ASSERT_TRUE(m_controller->isOpen());
    EXPECT_EQ(m_controller->targetScreen()->geometry(), rightScreen);
}

TEST_F(TopPanelControllerTest, TurningItOffStopsEverythingAtOnce)
{
    m_controller->beginDrag();
    pointerAt(leftStrip);
    m_controller->open({leftStrip, true});
    // Deactivation must end opening, peeking and dragging together and drop all pointer zones.
    m_controller->setActive(false);
    EXPECT_FALSE(m_controller->isOpen());
    EXPECT_FALSE(m_controller->state().isPeeking());
    EXPECT_FALSE(m_controller->state().isDragging());
    EXPECT_TRUE(m_controller->pointerZones().isEmpty());
    m_scheduler.advance(TopPanelController::orderOutDelay);
    EXPECT_FALSE(windowShown());

    // While inactive, open, click, drag and pointer crossings all leave the panel closed and
    // unmapped.
    m_controller->open({leftStrip, true});
    m_controller->handleGlobalMouseDown(1, leftStrip);
    m_controller->beginDrag();
    pointerAt(leftStrip);
    EXPECT_FALSE(m_controller->isOpen());
    EXPECT_FALSE(windowShown());
}

TEST_F(TopPanelControllerTest, ADragBringsOutTheDropStripUntilTheButtonIsReleased)
{
    m_workspace.setPointerPosition(QPoint(2000, 500));
    m_controller->beginDrag();
    EXPECT_TRUE(m_controller->state().isDragging());
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(m_controller->targetScreen()->geometry(), rightScreen);
    // While dragging, the drop strips of both screens are watched so the drag can move across.
    EXPECT_TRUE(m_controller->pointerZones().contains(TopPanelGeometry::dropStrip(leftScreen, {200, 24})))
        << "the drop strip of the other screen is watched too";
    // The view's visibleRect is in window coordinates, so the global drop strip is shifted by the
    // window origin before comparing.
    EXPECT_EQ(view()->property("visibleRect").toRectF(), QRectF(TopPanelGeometry::dropStrip(rightScreen, {200, 24}))
                                                             .translated(-m_controller->panel()->geometry().topLeft()))
        << "only the strip takes the drop, no wider";

    m_controller->handleMouseUp(1, {2000, 500});
    EXPECT_FALSE(m_controller->state().isDragging());
    m_scheduler.advance(TopPanelController::orderOutDelay);
    EXPECT_FALSE(windowShown());
}

TEST_F(TopPanelControllerTest, AFileOverTheStripOpensTheShelfAndADropHandsOnLocalFilesOnly)
{
    m_controller->beginDrag();
    m_controller->openForFileDrop();
    ASSERT_TRUE(m_controller->isOpen());
    EXPECT_EQ(m_controller->session().activeTab(), PanelSessionState::Tab::Shelf);

    const QVariantList urls{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl(QStringLiteral("https://x.org/b")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/c d.png"))};
    // Calls the view's filesDropped as QML would; the https URL must be dropped and local paths
    // kept in order, spaces included.
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "filesDropped", Q_ARG(QVariant, QVariant(urls))));
    EXPECT_EQ(m_dropped, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                                      QUrl::fromLocalFile(QStringLiteral("/tmp/c d.png"))}));
    // A drop ends the drag but keeps the shelf open.
    EXPECT_FALSE(m_controller->state().isDragging());
    EXPECT_TRUE(m_controller->isOpen());
}

TEST_F(TopPanelControllerTest, HostsOtherContentInPlaceOfTheClips)
{
    m_controller->open({leftStrip, true});
    m_controller->showHostedContent(QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/Card.qml"))),
                                    {{QStringLiteral("objectName"), QStringLiteral("guide")}}, {400, 560},
                                    QStringLiteral("Guide"));
    // Hosting takes over the window: the panel closes, the title and height follow the content,
    // and pointer zones and opening are turned off until cleared.
    EXPECT_FALSE(m_controller->isOpen()) << "the panel closes for it";
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(m_controller->panel()->title(), QStringLiteral("Guide"));
    EXPECT_GE(m_controller->panel()->height(), 560) << "the window makes room for content taller than the panel";
    // qWaitFor returns false when the condition stays false for the whole 300 ms, so this proves
    // the keyboard is never grabbed in that time.
    EXPECT_FALSE(QTest::qWaitFor([this] { return m_controller->holdsKeyboard(); }, 300))
        << "hosted content is worked with the mouse";
    ASSERT_NE(m_controller->hostedItem(), nullptr);
    EXPECT_EQ(m_controller->hostedItem()->objectName(), QStringLiteral("guide"));
    EXPECT_TRUE(m_controller->pointerZones().isEmpty());
    m_controller->open({leftStrip, true});
    EXPECT_FALSE(m_controller->isOpen()) << "no opening while it hosts";

    // Clearing restores the panel title, orders the window out after the usual delay and lets open
    // work again.
    m_controller->clearHostedContent();
    EXPECT_EQ(m_controller->hostedItem(), nullptr);
    EXPECT_EQ(m_controller->panel()->title(), QStringLiteral("Vantor top panel"));
    m_scheduler.advance(TopPanelController::orderOutDelay);
    EXPECT_FALSE(windowShown());
    m_controller->open({leftStrip, true});
    EXPECT_TRUE(m_controller->isOpen());
}

TEST_F(TopPanelControllerTest, TheTopBarOfEachScreenMovesItsStrip)
{
    // Changing one screen's bar height moves only that screen's zone, without a restart.
    m_workspace.setTopPanelHeight(rightScreen, 40);
    EXPECT_TRUE(m_controller->pointerZones().contains(TopPanelGeometry::hoverZone(rightScreen, {200, 40})));
    EXPECT_TRUE(m_controller->pointerZones().contains(TopPanelGeometry::hoverZone(leftScreen, {200, 24})));
    // With a gap of 40 the right zone spans y 40..57, so y 50 peeks here but would miss the
    // default 24..41 zone.
    pointerAt({2240, 50});
    EXPECT_TRUE(m_controller->state().isPeeking());
    EXPECT_EQ(m_controller->state().gap(), QSizeF(200, 40));
}

} // namespace
} // namespace vantor
