#include "TestSupport.h"

#include "panels/OverlayWindow.h"
#include "panels/ToastController.h"
#include "platform/x11/X11Backend.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/WindowEffects.h"
#include "platform/Workspace.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRasterWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "XObserver.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace vantor {
namespace {

using test::Freed;
using test::XObserver;

constexpr int waitMs = 5000;

// An ordinary application window below the panels: white, counting the clicks it gets.
class BelowWindow : public QRasterWindow {
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), Qt::white); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

bool clickAt(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

bool isWhite(const QColor& color)
{
    return color.red() > 240 && color.green() > 240 && color.blue() > 240;
}

bool isDark(const QColor& color)
{
    return color.isValid() && color.red() < 70 && color.green() < 70 && color.blue() < 70;
}

// Runs with and without a compositing manager (xcompmgr).
class PanelWindowsX11Test : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.isValid()) << "no X display";
        ASSERT_FALSE(m_x.compositorRuns()) << "a compositor is already running";
        if (GetParam()) {
            m_compositor.start(QStringLiteral("xcompmgr"), {});
            ASSERT_TRUE(m_compositor.waitForStarted()) << "xcompmgr is missing";
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.compositorRuns(); }, waitMs));
        }
        m_effects = platform::X11Backend().createWindowEffects();
        m_below.setGeometry(0, 0, 1920, 1080);
        m_below.show();
        m_below.requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.activeWindow() == xcb_window_t(m_below.winId()); }, waitMs));
        m_active = m_x.activeWindow();
    }

    void TearDown() override
    {
        if (m_compositor.state() != QProcess::NotRunning) {
            m_compositor.terminate();
            m_compositor.waitForFinished();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.compositorRuns(); }, waitMs));
        }
    }

    // The front application keeps the active-window role for a while.
    void expectActiveUnchanged()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300) {
            ASSERT_EQ(m_x.activeWindow(), m_active);
            QTest::qWait(50);
        }
    }

    void screenshot(const QString& name) const
    {
        const QString dir = qEnvironmentVariable("VANTOR_TEST_SCREENSHOTS");
        if (!dir.isEmpty())
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name});
    }

    QString mode() const { return GetParam() ? QStringLiteral("compositor") : QStringLiteral("plain"); }

    XObserver m_x;
    QProcess m_compositor;
    std::unique_ptr<platform::WindowEffects> m_effects;
    BelowWindow m_below;
    xcb_window_t m_active = XCB_WINDOW_NONE;
    QQmlEngine m_engine;
};

TEST_P(PanelWindowsX11Test, ToastShowsUnderThePointerWithoutTakingFocusOrClicks)
{
    platform::ReduceMotionSetting reduceMotion;
    const std::unique_ptr<platform::Workspace> workspace = platform::X11Backend().createWorkspace();
    ToastController toasts(m_engine, *m_effects, *workspace, [&] { return reduceMotion.isOn(); });
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("1500"), QStringLiteral("700")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == QPoint(1500, 700); }, waitMs));

    toasts.show(QStringLiteral("Pasted: Hello from Vantor"));
    const auto toast = xcb_window_t(toasts.panel()->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.isViewable(toast); }, waitMs));
    EXPECT_TRUE(m_x.isOverrideRedirect(toast));
    EXPECT_EQ(m_x.screenGeometry(toast), QRect(1920 / 2 - 300, 60, 600, 80));
    expectActiveUnchanged();

    // Once the plate has slid in it is dark; around it the window below shows, never black.
    QQuickItem* view = toasts.panel()->rootObject();
    const QQuickItem* plateItem = view->childItems().at(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("visibleRect").toRectF().y() == 0.0 && plateItem->opacity() == 1.0; }, waitMs));
    const QRectF plateRect = view->property("visibleRect").toRectF();
    // In the padding left of the text.
    const QPoint plate = QPoint(1920 / 2 - 300, 60) + QPoint(int(plateRect.left()) + 8, int(plateRect.center().y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDark(m_x.pixel(plate)); }, waitMs));
    screenshot(QStringLiteral("toast-%1.png").arg(mode()));
    for (const QPoint around : {QPoint(1920 / 2 - 295, 65), QPoint(1920 / 2 + 295, 135), QPoint(1920 / 2, 130)})
        EXPECT_TRUE(isWhite(m_x.pixel(around))) << around.x() << "," << around.y();

    // A click on the plate reaches the window below.
    const int before = m_below.presses;
    ASSERT_TRUE(clickAt(plate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_below.presses == before + 1; }, waitMs));
    expectActiveUnchanged();

    // Gone again 1.8 s + 0.3 s after the show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(toast); }, waitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isWhite(m_x.pixel(plate)); }, waitMs));
}

class OverlayWindowX11Test : public PanelWindowsX11Test {
protected:
    void SetUp() override
    {
        PanelWindowsX11Test::SetUp();
        if (HasFatalFailure())
            return;
        m_panel = std::make_unique<OverlayWindow>(m_engine, *m_effects, OverlayWindow::Level::Floating);
        ASSERT_TRUE(m_panel->loadSource(QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/Card.qml")))));
    }

    void showAt(QPoint origin)
    {
        m_panel->setGeometry(QRect(origin, QSize(400, 200)));
        m_panel->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.isViewable(xcb_window_t(m_panel->winId())); }, waitMs));
        QTest::qWait(300); // the window manager has placed it and the input shape is set
    }

    int cardClicks() const { return m_panel->rootObject()->property("clicks").toInt(); }

    std::unique_ptr<OverlayWindow> m_panel;
};

TEST_P(OverlayWindowX11Test, KeepsTheFrameItWasGiven)
{
    for (const QPoint origin : {QPoint(300, 0), QPoint(0, 0), QPoint(1520, 880)}) {
        showAt(origin);
        EXPECT_EQ(m_x.screenGeometry(xcb_window_t(m_panel->winId())), QRect(origin, QSize(400, 200)));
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return !isWhite(m_x.pixel(origin + QPoint(200, 100))); }, waitMs));
        expectActiveUnchanged();
        m_panel->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(xcb_window_t(m_panel->winId())); }, waitMs));
    }
}

const auto modeName = [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithCompositor" : "WithoutCompositor");
};
INSTANTIATE_TEST_SUITE_P(Desktop, PanelWindowsX11Test, testing::Bool(), modeName);
INSTANTIATE_TEST_SUITE_P(Desktop, OverlayWindowX11Test, testing::Bool(), modeName);

} // namespace
} // namespace vantor
