#pragma once

#include <QList>
#include <QPoint>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

namespace vantor::test {

constexpr int keyboardWaitMs = 5000;

// X key codes of the keys the tests type (evdev + 8, the same on every layout).
namespace XKey {
inline constexpr xcb_keycode_t escape = 9;
inline constexpr xcb_keycode_t a = 38;
inline constexpr xcb_keycode_t v = 55;
inline constexpr xcb_keycode_t controlL = 37;
inline constexpr xcb_keycode_t shiftL = 50;
inline constexpr xcb_keycode_t altL = 64;
inline constexpr xcb_keycode_t f12 = 96;
inline constexpr xcb_keycode_t up = 111;
inline constexpr xcb_keycode_t down = 116;
inline constexpr xcb_keycode_t superL = 133;
} // namespace XKey

// One key event as a window received it.
struct ReceivedKey {
    bool press = true;
    xcb_keycode_t keycode = 0;
    uint16_t state = 0;
};

// An ordinary application window on a connection of its own that the window manager
// maps and focuses, and that records the key events it receives.
class TestKeyWindow {
public:
    TestKeyWindow();
    ~TestKeyWindow();
    TestKeyWindow(const TestKeyWindow&) = delete;
    TestKeyWindow& operator=(const TestKeyWindow&) = delete;

    // False (with a test failure) when the window manager did not focus it in time.
    bool showAndFocus();
    xcb_window_t window() const { return m_window; }
    xcb_connection_t* connection() const { return m_connection; }
    // The middle of the window in root coordinates (where a click lands on it).
    QPoint globalCenter() const;

    // Reads what has arrived so far.
    const QList<ReceivedKey>& keys();
    bool received(xcb_keycode_t keycode, bool press = true);
    // Waits until `keycode` has been pressed in this window.
    bool waitForPress(xcb_keycode_t keycode);
    void clear() { m_keys.clear(); }

private:
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    QList<ReceivedKey> m_keys;
};

// Runs xdotool with `arguments`; it types through XTEST into whatever has the focus.
// True when it ran and finished without error.
bool xdotool(const QStringList& arguments);

// Leaves the keyboard as tests expect to find it: no key held through XTEST, Caps Lock
// and Num Lock off. Runs on destruction too, so a failed test does not leak held keys.
class KeyboardReset {
public:
    KeyboardReset();
    ~KeyboardReset();
    static void reset();
};

// Core modifier state of the keyboard now (QueryPointer mask).
uint16_t currentModifierState();

// Whether the server has `keycode` down now.
bool isKeyDown(xcb_keycode_t keycode);

} // namespace vantor::test
