/*
 * Runs the window-effects contract against the test run's X server by giving it `X11Desktop`,
 * which is built from an `XObserver` that reads server state as an outside client would, the X11
 * backend's effects, a `ProbeWindow` covering 1920×1080 below the surfaces, and the
 * vantor-text-field program in front. `prepare` must run before anything else: it shows the window
 * below, waits until it is viewable, and only then starts the front program. Clicks and typing are
 * sent through xdotool, so they reach whichever window the server routes them to.
 */
#include "WindowEffectsContract.h"
#include "X11PanelTest.h"

#include "platform/x11/X11Backend.h"

namespace vantor::test {
namespace {

// The X server of the test run with its window manager; another program's text field in
// front, over a white window of this one.
class X11Desktop {
public:
    static constexpr int waitMs = 5000;

    bool prepare()
    {
        // Without a display there is nothing to test, so the backend's effects are never created.
        if (!m_x.isValid())
            return false;
        m_effects = platform::X11Backend().createWindowEffects();
        m_below.setGeometry(0, 0, 1920, 1080);
        m_below.show();
        if (!QTest::qWaitFor([&] { return m_x.isViewable(xcb_window_t(m_below.winId())); }, waitMs))
            return false;
        // The window below is passed in because the window manager may report it as active first;
        // `start` keeps waiting until some other window is active.
        return m_front.start(m_x, xcb_window_t(m_below.winId()), waitMs);
    }

    platform::WindowEffects& effects() { return *m_effects; }
    bool waitUntilShown(const QWindow& window) const
    {
        return QTest::qWaitFor([&] { return m_x.isViewable(xcb_window_t(window.winId())); }, waitMs);
    }
    QRect shownGeometry(const QWindow& window) const { return m_x.screenGeometry(xcb_window_t(window.winId())); }
    // Active means named by the root's _NET_ACTIVE_WINDOW property, not Qt's own idea of focus.
    bool isActive(const QWindow& window) const { return m_x.activeWindow() == xcb_window_t(window.winId()); }
    bool frontIsActive() const { return m_x.activeWindow() == m_front.window(); }
    QString typedInFront() { return m_front.text(); }
    int clicksBelow() const { return m_below.presses; }
    void click(QPoint at) { EXPECT_TRUE(clickAt(at)); }
    void type(const QString& text) { EXPECT_TRUE(xdotool({QStringLiteral("type"), text})); }

private:
    XObserver m_x;
    std::unique_ptr<platform::WindowEffects> m_effects;
    ProbeWindow m_below;
    FrontTextField m_front;
};

// The "X11" prefix names this instance in the test list.
INSTANTIATE_TYPED_TEST_SUITE_P(X11, WindowEffectsContract, X11Desktop);

} // namespace
} // namespace vantor::test
