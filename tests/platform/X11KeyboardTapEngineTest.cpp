#include "keyboard/EventTapEngine.h"
#include "keyboard/KeyCodes.h"
#include "platform/x11/X11KeyboardTap.h"

#include "X11KeyboardTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

using namespace vantor;
using namespace vantor::test;

namespace {

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Whether some client holds the whole keyboard: our own attempt to take it is refused.
bool keyboardIsHeldElsewhere()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
        xcb_grab_keyboard_reply(connection,
            xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr),
        &std::free);
    xcb_disconnect(connection); // lets go of the grab if it was ours
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

// The engine on the real tap, as the application runs it: its own thread, the X server's
// keys. What the engine decides and what the focused window gets must agree.
class X11KeyboardTapEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.showAndFocus());
        EventTapEngine::Callbacks callbacks;
        callbacks.onTrigger = [this] { ++m_triggers; };
        callbacks.onRecordingCaptured = [this](qint64 keyCode, quint64 modifiers) {
            std::lock_guard guard(m_lock);
            m_captured = std::pair(keyCode, modifiers);
        };
        m_engine.setCallbacks(std::move(callbacks));
        ASSERT_TRUE(m_engine.start());
    }

    std::optional<std::pair<qint64, quint64>> captured()
    {
        std::lock_guard guard(m_lock);
        return m_captured;
    }

    KeyboardReset m_reset;
    TestKeyWindow m_window;
    // Before the engine: its thread calls back into them until it has ended.
    std::atomic<int> m_triggers { 0 };
    std::mutex m_lock;
    std::optional<std::pair<qint64, quint64>> m_captured;
    EventTapEngine m_engine { std::make_unique<platform::X11KeyboardTap>() };
};

TEST_F(X11KeyboardTapEngineTest, altVOpensThePanelAndNeverReachesTheApplication)
{
    ASSERT_TRUE(xdotool(words("keydown Alt_L key v keyup Alt_L key F12")));
    ASSERT_TRUE(m_window.waitForPress(XKey::f12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_triggers.load() == 1; }, keyboardWaitMs));
    EXPECT_FALSE(m_window.received(XKey::v));

    // V alone is typing.
    ASSERT_TRUE(xdotool(words("key v")));
    EXPECT_TRUE(m_window.waitForPress(XKey::v));
    EXPECT_EQ(m_triggers.load(), 1);
}

TEST_F(X11KeyboardTapEngineTest, aRecordedTriggerIsCapturedWithoutTypingIntoTheApplication)
{
    m_engine.updateConfig([](TapConfig& config) { config.isRecording = true; });
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, keyboardWaitMs)) << "the tap did not take the keyboard";
    ASSERT_TRUE(xdotool(words("key a key ctrl+alt+k")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return captured().has_value(); }, keyboardWaitMs));
    EXPECT_EQ(captured(), std::pair(KeyCode::K, Modifier::Control | Modifier::Alt));

    // Recording has ended: the keyboard is given back.
    ASSERT_TRUE(QTest::qWaitFor([] { return !keyboardIsHeldElsewhere(); }, keyboardWaitMs));
    ASSERT_TRUE(xdotool(words("key F12")));
    ASSERT_TRUE(m_window.waitForPress(XKey::f12));
    EXPECT_FALSE(m_window.received(XKey::a));
    EXPECT_FALSE(m_window.received(45 /* K */));
}

} // namespace

namespace {

TEST_F(X11KeyboardTapEngineTest, doubleAltThenVFiresOnlyWhileArmed)
{
    m_engine.updateConfig([](TapConfig& config) { config.hotkey = HotkeyChoice::DoubleOptionV; });

    // Two taps of Alt arm the trigger for 1.5 s: V within that time fires and is kept away.
    ASSERT_TRUE(xdotool(words("key Alt_L key Alt_L")));
    QTest::qWait(200);
    ASSERT_TRUE(xdotool(words("key v key F12")));
    ASSERT_TRUE(m_window.waitForPress(XKey::f12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_triggers.load() == 1; }, keyboardWaitMs));
    EXPECT_FALSE(m_window.received(XKey::v));

    // Later than 1.5 s the V is typing again.
    m_window.clear();
    ASSERT_TRUE(xdotool(words("key Alt_L key Alt_L")));
    QTest::qWait(1800);
    ASSERT_TRUE(xdotool(words("key v")));
    EXPECT_TRUE(m_window.waitForPress(XKey::v));
    EXPECT_EQ(m_triggers.load(), 1);
}

} // namespace
