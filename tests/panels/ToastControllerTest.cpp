#include "BrokenView.h"
#include "ManualScheduler.h"
#include "TestSupport.h"

#include "panels/OverlayWindow.h"
#include "panels/ToastController.h"
#include "platform/fake/FakeReducedMotion.h"
#include "platform/fake/FakeWindowEffects.h"
#include "platform/fake/FakeWorkspace.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QSGRendererInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

using namespace std::chrono_literals;

namespace vantor {
namespace {

// Two screens of different sizes side by side, so that placement on the wrong one shows.
// The platform reads this when the application object is made, after static initialisation.
const bool twoScreens = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + qgetenv("VANTOR_SOURCE_DIR")
                                   + "/tests/panels/data/two-screens.json");
    return true;
}();

class ToastControllerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(twoScreens);
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "offscreen screen configuration not read";
        m_workspace.setPointerPosition(QPoint(100, 100));
        m_controller = std::make_unique<ToastController>(m_engine, m_effects, m_workspace, m_reducedMotion,
                                                         &m_scheduler);
    }

    QQuickItem* view() const { return m_controller->panel()->rootObject(); }
    bool windowShown() const { return m_controller->panel() != nullptr && m_controller->panel()->isVisible(); }
    // What the view does when its plate is clicked.
    void clickAction() const
    {
        QMetaObject::invokeMethod(view()->property("toastState").value<QObject*>(), "triggerAction");
    }

    QQmlEngine m_engine;
    platform::FakeWindowEffects m_effects;
    platform::FakeWorkspace m_workspace;
    test::ManualScheduler m_scheduler;
    platform::FakeReducedMotion m_reducedMotion;
    std::unique_ptr<ToastController> m_controller;
};

// One step of a timeline: optionally a show at that moment, then what must hold.
struct Step {
    int atMs;
    const char* show; // nullptr: no call
    bool visible; // ToastState::isVisible (the view's "shown")
    bool windowShown; // ordered in
    const char* message; // nullptr: not checked
};

struct Timeline {
    const char* name;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const Timeline& c)
{
    return out << c.name;
}

class ToastTimelineTest : public ToastControllerTest, public testing::WithParamInterface<Timeline> {};

TEST_P(ToastTimelineTest, FollowsTheSchedule)
{
    OverlayWindow* firstPanel = nullptr;
    for (const Step& step : GetParam().steps) {
        m_scheduler.advance(std::chrono::milliseconds(step.atMs) - m_scheduler.now());
        if (step.show != nullptr) {
            m_controller->show(QString::fromUtf8(step.show));
            if (firstPanel == nullptr)
                firstPanel = m_controller->panel();
            EXPECT_EQ(m_controller->panel(), firstPanel) << "the toast window is made once";
        }
        SCOPED_TRACE(testing::Message() << "at " << step.atMs << " ms");
        EXPECT_EQ(m_controller->state().isVisible(), step.visible);
        EXPECT_EQ(windowShown(), step.windowShown);
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->property("shown").toBool(), step.visible);
        if (step.message != nullptr) {
            EXPECT_EQ(m_controller->state().message(), QString::fromUtf8(step.message));
            EXPECT_EQ(view()->property("message").toString(), QString::fromUtf8(step.message));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Toasts, ToastTimelineTest,
    testing::Values(
        Timeline{"OneShow",
                 {{0, "Pasted", true, true, "Pasted"},
                  {1799, nullptr, true, true, nullptr},
                  {1800, nullptr, false, true, "Pasted"},
                  {2099, nullptr, false, true, nullptr},
                  {2100, nullptr, false, false, nullptr}}},
        // The visible period restarts: the toast goes 1.8 s after the latest call.
        Timeline{"SecondShowOneSecondLater",
                 {{0, "first", true, true, "first"},
                  {1000, "second", true, true, "second"},
                  {2799, nullptr, true, true, "second"},
                  {2800, nullptr, false, true, nullptr},
                  {3100, nullptr, false, false, nullptr}}},
        // A show while fading cancels the pending order-out and fades in again.
        Timeline{"ShowDuringFadeOut",
                 {{0, "first", true, true, "first"},
                  {1900, nullptr, false, true, "first"},
                  {1900, "second", true, true, "second"},
                  {2100, nullptr, true, true, nullptr},
                  {3699, nullptr, true, true, nullptr},
                  {3700, nullptr, false, true, nullptr},
                  {4000, nullptr, false, false, nullptr}}},
        Timeline{"ShowAfterHidden",
                 {{0, "first", true, true, "first"},
                  {2100, nullptr, false, false, nullptr},
                  {2500, "again", true, true, "again"},
                  {4300, nullptr, false, true, nullptr},
                  {4600, nullptr, false, false, nullptr}}},
        Timeline{"EmptyMessage",
                 {{0, "", true, true, ""},
                  {1800, nullptr, false, true, nullptr},
                  {2100, nullptr, false, false, nullptr}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct MotionCase {
    bool reduceAtShow;
    bool reduceAtFade;
};

class ToastMotionTest : public ToastControllerTest, public testing::WithParamInterface<MotionCase> {};

// The setting is read at each change, and the view plays the change with the motion of
// that moment.
TEST_P(ToastMotionTest, ReducedMotionIsReadAtEachChange)
{
    m_reducedMotion.on = GetParam().reduceAtShow;
    m_controller->show(QStringLiteral("x"));
    EXPECT_EQ(m_controller->state().reducedMotion(), GetParam().reduceAtShow);
    EXPECT_EQ(view()->property("reducedMotion").toBool(), GetParam().reduceAtShow);

    m_reducedMotion.on = GetParam().reduceAtFade;
    m_scheduler.advance(ToastController::visibleTime);
    ASSERT_FALSE(m_controller->state().isVisible());
    EXPECT_EQ(m_controller->state().reducedMotion(), GetParam().reduceAtFade);
    EXPECT_EQ(view()->property("reducedMotion").toBool(), GetParam().reduceAtFade);
}

INSTANTIATE_TEST_SUITE_P(Toasts, ToastMotionTest,
                         testing::Values(MotionCase{false, false}, MotionCase{true, true}, MotionCase{false, true},
                                         MotionCase{true, false}));

struct PlacementCase {
    QPoint pointer;
    int screen;
    QPoint windowOrigin;
};

class ToastPlacementTest : public ToastControllerTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(ToastPlacementTest, CentredAtTheTopOfTheScreenUnderThePointer)
{
    m_workspace.setPointerPosition(GetParam().pointer);
    m_controller->show(QStringLiteral("placed"));
    OverlayWindow* panel = m_controller->panel();
    EXPECT_EQ(m_controller->activeScreen(), QGuiApplication::screens().at(GetParam().screen));
    EXPECT_EQ(panel->geometry(), QRect(GetParam().windowOrigin, ToastController::windowSize));
}

INSTANTIATE_TEST_SUITE_P(
    Toasts, ToastPlacementTest,
    testing::Values(PlacementCase{{100, 100}, 0, {1280 / 2 - 300, 60}},
                    PlacementCase{{1279, 799}, 0, {1280 / 2 - 300, 60}},
                    PlacementCase{{1280, 0}, 1, {1280 + 1920 / 2 - 300, 60}},
                    PlacementCase{{3000, 1000}, 1, {1280 + 1920 / 2 - 300, 60}},
                    // Between screens (below the smaller one): the primary screen.
                    PlacementCase{{200, 900}, 0, {1280 / 2 - 300, 60}}));

// Where the pointer is not known: the screen of the active window, else the primary one.
TEST_F(ToastControllerTest, WithoutThePointerTheActiveWindowsScreen)
{
    m_workspace.setPointerPosition(std::nullopt);
    m_workspace.setActiveWindowGeometry(QRect(1500, 100, 800, 600));
    m_controller->show(QStringLiteral("right"));
    EXPECT_EQ(m_controller->panel()->geometry().topLeft(), QPoint(1280 + 1920 / 2 - 300, 60));
    m_workspace.setActiveWindowGeometry(std::nullopt);
    m_controller->show(QStringLiteral("primary"));
    EXPECT_EQ(m_controller->panel()->geometry().topLeft(), QPoint(1280 / 2 - 300, 60));
}

TEST_F(ToastControllerTest, FollowsThePointerFromShowToShow)
{
    m_controller->show(QStringLiteral("left"));
    m_workspace.setPointerPosition(QPoint(2000, 500));
    m_controller->show(QStringLiteral("right"));
    EXPECT_EQ(m_controller->panel()->geometry().topLeft(), QPoint(1280 + 1920 / 2 - 300, 60));
    EXPECT_TRUE(m_controller->panel()->isVisible());
}

TEST_F(ToastControllerTest, WindowNeverTakesFocusOrClicks)
{
    m_controller->show(QStringLiteral("quiet"));
    OverlayWindow* panel = m_controller->panel();
    const std::optional<platform::FakeWindowEffects::Surface> surface = m_effects.surface(*panel);
    ASSERT_TRUE(surface.has_value());
    EXPECT_EQ(surface->role, platform::SurfaceRole::Notice);
    EXPECT_EQ(surface->level, platform::SurfaceLevel::AboveFullScreen);
    EXPECT_TRUE(panel->ignoresMouseEvents());
    // Input shapes are set at the show and again after the first frame: all of them empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_effects.inputShapes().size() >= 2; }));
    for (const auto& shape : m_effects.inputShapes()) {
        EXPECT_EQ(shape.window, panel);
        EXPECT_TRUE(shape.region.isEmpty()) << "the toast took clicks somewhere";
    }
}

class ToastCompositorTest : public ToastControllerTest, public testing::WithParamInterface<bool> {};

// Without a compositor translucent pixels would show black: the window is then cut to the
// plate.
TEST_P(ToastCompositorTest, SeeThroughOnlyWithACompositor)
{
    const bool compositor = GetParam();
    m_effects.setCompositorActive(compositor);
    m_controller->show(QStringLiteral("look"));
    OverlayWindow* panel = m_controller->panel();
    EXPECT_EQ(panel->isTranslucent(), compositor);
    if (compositor) {
        EXPECT_TRUE(panel->mask().isEmpty());
        return;
    }
    // The mask follows the plate as it slides in, and ends on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->property("visibleRect").toRectF().y() == 0.0; }));
    const QRegion plate = panel->visibleRegion();
    EXPECT_FALSE(plate.isEmpty());
    EXPECT_EQ(panel->mask(), plate);
    EXPECT_TRUE(QRegion(QRect(QPoint(0, 0), ToastController::windowSize)).contains(plate.boundingRect()));
}

INSTANTIATE_TEST_SUITE_P(Toasts, ToastCompositorTest, testing::Bool());

struct PlateCase {
    const char* name;
    QString message;
};

std::ostream& operator<<(std::ostream& out, const PlateCase& c)
{
    return out << c.name;
}

class ToastPlateTest : public ToastControllerTest, public testing::WithParamInterface<PlateCase> {};

// The plate hangs at the top centre of the window and is one line high, whatever the text.
TEST_P(ToastPlateTest, OneLineAtTheTopCentre)
{
    m_controller->show(GetParam().message);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->property("visibleRect").toRectF().y() == 0.0; }));
    const QRectF plate = view()->property("visibleRect").toRectF();
    EXPECT_NEAR(plate.center().x(), ToastController::windowSize.width() / 2.0, 0.5);
    EXPECT_LE(plate.width(), ToastController::windowSize.width());
    EXPECT_GE(plate.width(), 2 * 18);
    // 13 px text on one line plus 9 px above and below.
    EXPECT_GT(plate.height(), 13 + 2 * 9 - 1);
    EXPECT_LT(plate.height(), 2 * 13 + 2 * 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->childItems().at(0)->opacity() == 1.0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Toasts, ToastPlateTest,
    testing::Values(PlateCase{"Short", QStringLiteral("Pasted: hello")}, PlateCase{"Empty", QString()},
                    PlateCase{"VeryLong", QString(400, QLatin1Char('w'))},
                    PlateCase{"MultiLine", QStringLiteral("first line\nsecond line\nthird line")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ToastControllerTest, PendingHideIsDroppedWithTheController)
{
    m_controller->show(QStringLiteral("bye"));
    EXPECT_EQ(m_scheduler.pending(), 1u);
    m_controller.reset();
    EXPECT_EQ(m_scheduler.pending(), 0u);
}

// A toast with an action takes clicks while it is shown, and its action is taken at most
// once: not after the toast was replaced or began to fade.
TEST_F(ToastControllerTest, AnActionIsTakenOnceWhileItsToastIsShown)
{
    QSignalSpy taken(m_controller.get(), &ToastController::actionTriggered);
    m_controller->show(QStringLiteral("Not saved"), QStringLiteral("Save anyway"));
    EXPECT_FALSE(m_controller->panel()->ignoresMouseEvents());
    EXPECT_EQ(view()->property("actionLabel").toString(), QStringLiteral("Save anyway"));
    m_scheduler.advance(ToastController::visibleTime);
    EXPECT_TRUE(m_controller->state().isVisible()) << "an action stays longer to be clicked";

    clickAction();
    clickAction();
    EXPECT_EQ(taken.size(), 1);
    EXPECT_FALSE(m_controller->state().isVisible());
    EXPECT_TRUE(m_controller->panel()->ignoresMouseEvents());

    m_controller->show(QStringLiteral("Not saved"), QStringLiteral("Save anyway"));
    m_controller->show(QStringLiteral("Copied"));
    clickAction();
    m_controller->show(QStringLiteral("Not saved"), QStringLiteral("Save anyway"));
    m_scheduler.advance(ToastController::actionVisibleTime);
    clickAction();
    EXPECT_EQ(taken.size(), 1);
}

// A toast view that does not load shows no window at all, and it is said once.
TEST_F(ToastControllerTest, ShowsNothingWithoutItsView)
{
    test::BrokenViewInterceptor interceptor(QStringLiteral("Toast"));
    m_engine.addUrlInterceptor(&interceptor);
    test::PanelLog log;
    m_controller->show(QStringLiteral("first"));
    m_controller->show(QStringLiteral("second"));
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(m_scheduler.pending(), 0u);
    EXPECT_EQ(log.count(QStringLiteral("toast view did not load")), 1);
    m_controller.reset();
    m_engine.removeUrlInterceptor(&interceptor);
}

} // namespace
} // namespace vantor
