#include "KeyboardContract.h"

#include "X11KeyboardTestSupport.h"

#include "platform/x11/X11Backend.h"

#include <QTest>

#include <map>

namespace vantor::test {
namespace {

// The X11 backend's desktop: the user types through XTEST (xdotool) into an ordinary window
// of ours that has the focus.
class X11Desktop {
public:
    X11Desktop() { m_window.showAndFocus(); }

    platform::PlatformBackend& backend() { return m_backend; }

    void press(qint64 keyCode, quint64 modifiers)
    {
        QString combination;
        if (modifiers & platform::ModifierFlag::Control)
            combination += QStringLiteral("ctrl+");
        if (modifiers & platform::ModifierFlag::Alt)
            combination += QStringLiteral("alt+");
        ASSERT_TRUE(xdotool({QStringLiteral("key"), combination + key(keyCode).name}));
    }

    bool waitUntilFocusedWindowReceived(qint64 keyCode) { return m_window.waitForPress(key(keyCode).x); }
    bool focusedWindowReceived(qint64 keyCode) { return m_window.received(key(keyCode).x); }
    void clearFocusedWindow()
    {
        m_window.keys();
        m_window.clear();
    }

    bool waitForPaste(bool terminal)
    {
        if (!m_window.waitForPress(XKey::v))
            return false;
        const uint16_t expected = XCB_MOD_MASK_CONTROL | (terminal ? XCB_MOD_MASK_SHIFT : 0);
        for (const ReceivedKey& received : m_window.keys()) {
            if (received.press && received.keycode == XKey::v)
                return (received.state & 0xff) == expected;
        }
        return false;
    }

private:
    struct Key {
        QString name; // for xdotool
        xcb_keycode_t x = 0;
    };
    static Key key(qint64 keyCode)
    {
        static const std::map<qint64, Key> keys = {
            {ContractKey::a, {QStringLiteral("a"), XKey::a}},
            {ContractKey::v, {QStringLiteral("v"), XKey::v}},
            {ContractKey::escape, {QStringLiteral("Escape"), XKey::escape}},
            {ContractKey::f12, {QStringLiteral("F12"), XKey::f12}},
        };
        return keys.at(keyCode);
    }

    KeyboardReset m_reset;
    TestKeyWindow m_window;
    platform::X11Backend m_backend;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(X11, KeyboardContract, X11Desktop);

} // namespace vantor::test
