/*
 * Gives keyboard tests a real X11 window to type into and read back from, plus helpers that drive
 * and inspect the server's keyboard. TestKeyWindow owns its own xcb connection. showAndFocus maps
 * the window and waits for the window manager to focus it. Then readEvents drains key press and
 * release events into m_keys whenever keys, received or waitForPress is called. xdotool and
 * KeyboardReset inject or release keys through an external process, while currentModifierState and
 * isKeyDown each open a throwaway Probe connection to ask the server.
 */
#include "X11KeyboardTestSupport.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor::test {

namespace {

// xcb replies and events are allocated with malloc, so the unique_ptr must release them with free
// rather than delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// A short-lived connection for one question to the server.
class Probe {
public:
    // xcb_connect hands back a connection object even when it fails, so the destructor disconnects
    // unconditionally; queries on a failed connection get a null reply, which callers turn into 0,
    // false or no window.
    Probe() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Probe() { xcb_disconnect(m_connection); }
    xcb_connection_t* get() const { return m_connection; }

private:
    xcb_connection_t* m_connection;
};

xcb_window_t focusOf(xcb_connection_t* connection)
{
    // A null reply reads as no focus, so the wait in showAndFocus keeps polling until it times
    // out.
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

TestKeyWindow::TestKeyWindow() : m_connection(xcb_connect(nullptr, nullptr))
{
    // On a failed connection m_window stays XCB_WINDOW_NONE, which showAndFocus reports as a
    // missing display; the destructor still disconnects.
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    // Values follow the bit order of the value mask, background pixel before event mask;
    // readEvents keeps only the key events of those selected.
    const uint32_t values[] = { screen->white_pixel,
                                XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE };
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 100, 100, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    static const char title[] = "Vantor key test";
    // sizeof title - 1 leaves out the terminating NUL, so 15 bytes are written.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
}

TestKeyWindow::~TestKeyWindow()
{
    if (m_window != XCB_WINDOW_NONE)
        xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

bool TestKeyWindow::showAndFocus()
{
    if (m_window == XCB_WINDOW_NONE) {
        ADD_FAILURE() << "no X display";
        return false;
    }
    // The flush sends the map request before waiting; qWaitFor spins the Qt event loop and
    // re-queries the focus until it matches or keyboardWaitMs (5000 ms) runs out.
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
    const bool focused = QTest::qWaitFor([&] { return focusOf(m_connection) == m_window; }, keyboardWaitMs);
    EXPECT_TRUE(focused) << "the window manager did not focus the test window";
    // Draining and then clearing drops any key events that arrived before the window had focus, so
    // later checks see only what the test types.
    readEvents();
    m_keys.clear();
    return focused;
}

QPoint TestKeyWindow::globalCenter() const
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // 150, 100 is half of the 300 by 200 window, translated to root coordinates; a failed reply
    // gives a null QPoint.
    Reply<xcb_translate_coordinates_reply_t> translated(xcb_translate_coordinates_reply(m_connection,
        xcb_translate_coordinates(m_connection, m_window, screen->root, 150, 100), nullptr));
    return translated ? QPoint(translated->dst_x, translated->dst_y) : QPoint();
}

void TestKeyWindow::readEvents()
{
    // A round trip first: every event the server generated before it is then read.
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The mask clears the top bit that marks events sent with SendEvent, so such key events
        // are recorded too.
        const int type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            m_keys.append({ type == XCB_KEY_PRESS, key->detail, key->state });
        }
        // Every polled event is freed here, kept or not; the loop ends when the queue is empty.
        std::free(event);
    }
}

// Each call drains the connection first, so the list holds every key the server delivered up to
// this call.
const QList<ReceivedKey>& TestKeyWindow::keys()
{
    readEvents();
    return m_keys;
}

bool TestKeyWindow::received(xcb_keycode_t keycode, bool press)
{
    // Going through keys() makes each call poll the server, which lets waitForPress loop over it.
    for (const ReceivedKey& key : keys()) {
        if (key.keycode == keycode && key.press == press)
            return true;
    }
    return false;
}

bool TestKeyWindow::waitForPress(xcb_keycode_t keycode)
{
    // True as soon as a matching press is recorded, false after keyboardWaitMs.
    return QTest::qWaitFor([&] { return received(keycode); }, keyboardWaitMs);
}

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // On timeout the process is killed and waited for before the QProcess goes out of scope.
    if (!process.waitForFinished(keyboardWaitMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "xdotool did not finish: " << arguments.join(QLatin1Char(' ')).toStdString();
        return false;
    }
    // A crash and a non-zero exit both count as failure and report xdotool's stderr.
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(ok) << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                    << process.readAllStandardError().toStdString();
    return ok;
}

KeyboardReset::KeyboardReset()
{
    reset();
}

// Running reset again on destruction releases keys that a failed assertion left held.
KeyboardReset::~KeyboardReset()
{
    reset();
}

void KeyboardReset::reset()
{
    // Releases of keys that are not down are ignored by the server.
    QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("keyup"), QStringLiteral("v"),
        QStringLiteral("Alt_L"), QStringLiteral("Super_L"), QStringLiteral("Shift_L"), QStringLiteral("Control_L"),
        QStringLiteral("Down"), QStringLiteral("Up") });
    // The state is read only after the keyup, and each lock key found on is typed once to toggle
    // it off; the code takes Mod2 as Num Lock. QProcess::execute results are not checked.
    const uint16_t state = currentModifierState();
    if (state & XCB_MOD_MASK_LOCK)
        QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Caps_Lock") });
    if (state & XCB_MOD_MASK_2)
        QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Num_Lock") });
}

uint16_t currentModifierState()
{
    Probe probe;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(probe.get())).data;
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(probe.get(), xcb_query_pointer(probe.get(), screen->root), nullptr));
    // QueryPointer's mask carries the core modifier bits; a failed reply gives 0, so reset then
    // toggles nothing.
    return pointer ? pointer->mask : 0;
}

bool isKeyDown(xcb_keycode_t keycode)
{
    Probe probe;
    Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(probe.get(), xcb_query_keymap(probe.get()), nullptr));
    // The keymap is a bit vector indexed by keycode: for v (55) that is byte 6, bit 7.
    return keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8)));
}

} // namespace vantor::test
