#include "keyboard/HotkeyMonitor.h"
#include "keyboard/KeyCodes.h"
#include "platform/TapRunner.h"
#include "platform/x11/X11KeyboardTap.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include "X11KeyboardTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

// The engine's decisions on the real tap, as the application runs them: the hotkey monitor
// on the X11 device's own thread, the X server's keys. What the engine decides and what the
// focused window gets must agree.
class X11KeyboardTapEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.showAndFocus());
        QObject::connect(&m_monitor, &HotkeyMonitor::trigger, [this] { ++m_triggers; });
        m_monitor.start();
        ASSERT_TRUE(m_monitor.isTriggerActive());
    }

    void choose(HotkeyChoice hotkey)
    {
        m_settings.setHotkey(hotkey);
        m_monitor.reloadTriggerConfiguration();
    }

    KeyboardReset m_reset;
    TestKeyWindow m_window;
    QTemporaryDir m_dir;
    SettingsStore m_store { m_dir.path() };
    AppSettings m_settings { m_store };
    int m_triggers = 0;
    std::shared_ptr<platform::TapRunner> m_tap
        = std::make_shared<platform::TapRunner>(std::make_unique<platform::X11KeyboardTap>());
    HotkeyMonitor m_monitor { m_settings, m_tap, m_tap };
};

TEST_F(X11KeyboardTapEngineTest, altVOpensThePanelAndNeverReachesTheApplication)
{
    ASSERT_TRUE(xdotool(words("keydown Alt_L key v keyup Alt_L key F12")));
    ASSERT_TRUE(m_window.waitForPress(XKey::f12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_triggers == 1; }, keyboardWaitMs));
    EXPECT_FALSE(m_window.received(XKey::v));

    // V alone is typing.
    ASSERT_TRUE(xdotool(words("key v")));
    EXPECT_TRUE(m_window.waitForPress(XKey::v));
    EXPECT_EQ(m_triggers, 1);
}

TEST_F(X11KeyboardTapEngineTest, aRecordedTriggerIsCapturedWithoutTypingIntoTheApplication)
{
    QSignalSpy finished(&m_monitor, &HotkeyMonitor::recordingFinished);
    m_monitor.startRecording();
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, keyboardWaitMs)) << "the tap did not take the keyboard";
    ASSERT_TRUE(xdotool(words("key a key ctrl+alt+k")));
    ASSERT_TRUE(finished.wait(keyboardWaitMs));
    EXPECT_EQ(m_settings.hotkey(), HotkeyChoice::Custom);
    EXPECT_EQ(m_settings.customHotkeyKeyCode(), std::optional(KeyCode::K));
    EXPECT_EQ(m_settings.customHotkeyModifiers(), Modifier::Control | Modifier::Alt);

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
    choose(HotkeyChoice::DoubleOptionV);

    // Two taps of Alt arm the trigger for 1.5 s: V within that time fires and is kept away.
    ASSERT_TRUE(xdotool(words("key Alt_L key Alt_L")));
    QTest::qWait(200);
    ASSERT_TRUE(xdotool(words("key v key F12")));
    ASSERT_TRUE(m_window.waitForPress(XKey::f12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_triggers == 1; }, keyboardWaitMs));
    EXPECT_FALSE(m_window.received(XKey::v));

    // Later than 1.5 s the V is typing again.
    m_window.clear();
    ASSERT_TRUE(xdotool(words("key Alt_L key Alt_L")));
    QTest::qWait(1800);
    ASSERT_TRUE(xdotool(words("key v")));
    EXPECT_TRUE(m_window.waitForPress(XKey::v));
    EXPECT_EQ(m_triggers, 1);
}

} // namespace
