#pragma once

// What the X11 tests of the panel windows share: a white application window below the
// panels, with and without a compositing manager.

#include "ProbeWindow.h"
#include "TestSupport.h"
#include "XObserver.h"

#include "platform/WindowEffects.h"
#include "platform/x11/X11Backend.h"

#include <QColor>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor::test {

inline bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

inline bool clickAt(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

inline bool isWhite(const QColor& color)
{
    return color.red() > 240 && color.green() > 240 && color.blue() > 240;
}

inline bool isDark(const QColor& color)
{
    return color.isValid() && color.red() < 70 && color.green() < 70 && color.blue() < 70;
}

// Another program in front: a small window at (40, 500) with a focused text field
// (tests/tools/vantor-text-field).
class FrontTextField {
public:
    FrontTextField() = default;
    ~FrontTextField()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished();
    }
    FrontTextField(const FrontTextField&) = delete;
    FrontTextField& operator=(const FrontTextField&) = delete;

    // Starts it and waits until the window manager names its window active, which may
    // name `below` in between. False when that did not happen in time.
    bool start(const XObserver& x, xcb_window_t below, int waitMs)
    {
        m_process.start(binaryPath(QStringLiteral("tests/tools/vantor-text-field")), {});
        if (!m_process.waitForStarted()
            || !QTest::qWaitFor([&] { return output().contains(QStringLiteral("ready ")); }, waitMs))
            return false;
        return QTest::qWaitFor(
            [&] {
                m_window = x.activeWindow();
                return m_window != XCB_WINDOW_NONE && m_window != below;
            },
            waitMs);
    }

    // Everything it printed so far: "text CONTENT" at each change of the field.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }
    // What the field holds now.
    QString text()
    {
        const QStringList lines = output().split(QLatin1Char('\n'));
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            if (line->startsWith(QStringLiteral("text ")))
                return line->mid(5);
        }
        return {};
    }
    xcb_window_t window() const { return m_window; }

private:
    QProcess m_process;
    QString m_output;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// The names of X11PanelTest's two runs.
inline std::string compositorMode(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithCompositor" : "WithoutCompositor";
}

// Runs each test with (parameter true) and without a compositing manager (xcompmgr), over
// a white window that covers the screen.
class X11PanelTest : public testing::TestWithParam<bool> {
protected:
    static constexpr int waitMs = 5000;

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.isViewable(belowWindow()); }, waitMs));
    }

    void TearDown() override
    {
        if (m_compositor.state() != QProcess::NotRunning) {
            m_compositor.terminate();
            m_compositor.waitForFinished();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.compositorRuns(); }, waitMs));
        }
    }

    // The window below becomes the application in front.
    void activateBelowWindow()
    {
        m_below.requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.activeWindow() == belowWindow(); }, waitMs));
        m_active = m_x.activeWindow();
    }

    // The application in front (m_active) keeps the active-window role for a while.
    void expectActiveUnchanged()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300) {
            ASSERT_EQ(m_x.activeWindow(), m_active);
            QTest::qWait(50);
        }
    }

    // Kept where VANTOR_TEST_SCREENSHOTS names a folder, for looking at.
    static void screenshot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VANTOR_TEST_SCREENSHOTS");
        if (!dir.isEmpty())
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name});
    }

    QString mode() const { return GetParam() ? QStringLiteral("compositor") : QStringLiteral("plain"); }
    xcb_window_t belowWindow() const { return xcb_window_t(m_below.winId()); }

    XObserver m_x;
    QProcess m_compositor;
    std::unique_ptr<platform::WindowEffects> m_effects;
    ProbeWindow m_below;
    xcb_window_t m_active = XCB_WINDOW_NONE;
    QQmlEngine m_engine;
};

} // namespace vantor::test
