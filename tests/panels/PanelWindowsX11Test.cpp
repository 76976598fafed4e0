/*
 * Shows the toast and a floating overlay window on an X11 display, then checks through X queries
 * and pixel reads where they land, that they leave the active window unchanged, and which of their
 * areas take clicks. PanelWindowsX11Test makes the window below active before each test. Clicks
 * that pass through are counted on m_below. OverlayWindowX11Test also loads Card.qml into a
 * floating OverlayWindow, and that card counts its own clicks. Both suites take a boolean
 * parameter named by compositorMode, and mode() puts it into the screenshot names.
 */
#include "X11PanelTest.h"

#include "panels/OverlayWindow.h"
#include "panels/ToastController.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/Workspace.h"

#include <QQuickItem>

#include <memory>

namespace vantor {
namespace {

using namespace test;

class PanelWindowsX11Test : public X11PanelTest {
protected:
    void SetUp() override
    {
        X11PanelTest::SetUp();
        // The below window is activated only when the base setup succeeded.
        if (!HasFatalFailure())
            activateBelowWindow();
    }
};

TEST_P(PanelWindowsX11Test, ToastShowsUnderThePointerWithoutTakingFocusOrClicks)
{
    platform::ReduceMotionSetting reduceMotion;
    const std::unique_ptr<platform::Workspace> workspace = platform::X11Backend().createWorkspace();
    ToastController toasts(m_engine, *m_effects, *workspace, reduceMotion);
    // The pointer is moved with xdotool, and the test waits until the workspace reports the new
    // position, so the toast is placed after the move.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("1500"), QStringLiteral("700")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->pointerPosition() == QPoint(1500, 700); }, waitMs));

    toasts.show(QStringLiteral("Pasted: Hello from Vantor"));
    const auto toast = xcb_window_t(toasts.panel()->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.isViewable(toast); }, waitMs));
    EXPECT_TRUE(m_x.isOverrideRedirect(toast));
    // The expected frame is 600×80 at y 60, centred on a 1920-wide screen: x = 960 - 300 = 660.
    EXPECT_EQ(m_x.screenGeometry(toast), QRect(1920 / 2 - 300, 60, 600, 80));
    expectActiveUnchanged();

    // Once the plate has slid in it is dark; around it the window below shows, never black.
    QQuickItem* view = toasts.panel()->rootObject();
    const QQuickItem* plateItem = view->childItems().at(0);
    // The slide-in is over once visibleRect reaches y 0 and the first child of the root, taken as
    // the plate, is fully opaque.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("visibleRect").toRectF().y() == 0.0 && plateItem->opacity() == 1.0; }, waitMs));
    const QRectF plateRect = view->property("visibleRect").toRectF();
    // In the padding left of the text.
    const QPoint plate = QPoint(1920 / 2 - 300, 60) + QPoint(int(plateRect.left()) + 8, int(plateRect.center().y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDark(m_x.pixel(plate)); }, waitMs));
    screenshot(QStringLiteral("toast-%1.png").arg(mode()));
    // The first point is 5 px inside the toast's top-left corner, the second 5 px inside its
    // bottom-right corner, and the third 10 px above its bottom centre. All lie outside the plate,
    // so they must show the white below window.
    for (const QPoint around : {QPoint(1920 / 2 - 295, 65), QPoint(1920 / 2 + 295, 135), QPoint(1920 / 2, 130)})
        EXPECT_TRUE(isWhite(m_x.pixel(around))) << around.x() << "," << around.y();

    // A click on the plate reaches the window below.
    const int before = m_below.presses;
    // The press must reach the window below even though it lands on the dark plate.
    ASSERT_TRUE(clickAt(plate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_below.presses == before + 1; }, waitMs));
    expectActiveUnchanged();

    // Gone again 1.8 s + 0.3 s after the show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(toast); }, waitMs));
    // Once the toast is gone, the same spot shows the white window below again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return isWhite(m_x.pixel(plate)); }, waitMs));
}

class OverlayWindowX11Test : public PanelWindowsX11Test {
protected:
    void SetUp() override
    {
        PanelWindowsX11Test::SetUp();
        if (HasFatalFailure())
            return;
        // Each test gets a fresh floating panel showing the test card.
        m_panel = std::make_unique<OverlayWindow>(m_engine, *m_effects, OverlayWindow::Level::Floating);
        ASSERT_TRUE(m_panel->loadSource(QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/Card.qml")))));
    }

    void showAt(QPoint origin)
    {
        // The frame is placed before show, so the window maps at that position.
        m_panel->place(QRect(origin, QSize(400, 200)));
        m_panel->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.isViewable(xcb_window_t(m_panel->winId())); }, waitMs));
        // The fixed wait gives the window manager and the input shape time to settle before any
        // click.
        QTest::qWait(300); // the window manager has placed it and the input shape is set
    }

    // The click count is a property on the root of Card.qml.
    int cardClicks() const { return m_panel->rootObject()->property("clicks").toInt(); }

    std::unique_ptr<OverlayWindow> m_panel;
};

TEST_P(OverlayWindowX11Test, KeepsTheFrameItWasGiven)
{
    // The last origin puts the panel's right edge at x 1920, the screen width used above.
    for (const QPoint origin : {QPoint(300, 0), QPoint(0, 0), QPoint(1520, 880)}) {
        showAt(origin);
        EXPECT_EQ(m_x.screenGeometry(xcb_window_t(m_panel->winId())), QRect(origin, QSize(400, 200)));
        // Hidden before the next round, which places and shows it again.
        m_panel->hide();
    }
}

// The card takes the first click; the margin lets clicks through, also after it was hidden
// and shown again; the front application stays active throughout.
TEST_P(OverlayWindowX11Test, CardTakesClicksMarginPassesThemOn)
{
    const QPoint origin(600, 300);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        showAt(origin);
        const int cardBefore = cardClicks();
        // (200, 100) is the centre of the 400×200 panel and hits the card. (20, 20) lies in its
        // margin.
        ASSERT_TRUE(clickAt(origin + QPoint(200, 100)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return cardClicks() == cardBefore + 1; }, waitMs));
        EXPECT_EQ(m_x.activeWindow(), m_active);

        const int belowBefore = m_below.presses;
        ASSERT_TRUE(clickAt(origin + QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_below.presses == belowBefore + 1; }, waitMs));
        EXPECT_EQ(cardClicks(), cardBefore + 1);
        if (round == 0)
            screenshot(QStringLiteral("panel-%1.png").arg(mode()));
        // The margin shows the window below: see-through or cut away, never black.
        EXPECT_TRUE(isWhite(m_x.pixel(origin + QPoint(20, 20))));
        // The card's pixels may take a frame to appear, so the test waits for them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !isWhite(m_x.pixel(origin + QPoint(200, 100))); }, waitMs));
        expectActiveUnchanged();
        m_panel->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(xcb_window_t(m_panel->winId())); }, waitMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, PanelWindowsX11Test, testing::Bool(), compositorMode);
INSTANTIATE_TEST_SUITE_P(Desktop, OverlayWindowX11Test, testing::Bool(), compositorMode);

} // namespace
} // namespace vantor
