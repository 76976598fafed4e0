#include "KeyboardContract.h"

#include "WaylandClient.h"
#include "WaylandTestDisplay.h"

#include "platform/wayland/WaylandBackend.h"
#include "platform/wayland/WaylandKeyInjector.h"

#include <QTest>

#include <memory>

namespace vantor::test {
namespace {

// The Wayland backend's desktop: a private headless sway with a Qt text field in front that
// reports the combinations it receives. Wayland lets no client type as the user, and the
// backend has neither trigger source nor input observer: only the injector's part applies.
class WaylandDesktop {
public:
    // Without the test compositor the backend connects nowhere (never to the user's session)
    // and makes no injector: the tests skip.
    WaylandDesktop() : m_backend(testCompositor())
    {
        if (testWaylandDisplay().isEmpty())
            return;
        m_userKeyboard = plugInUserKeyboard();
        m_field = std::make_unique<WaylandClient>(WaylandClient::tool(QStringLiteral("vantor-text-field")), QStringList());
        EXPECT_TRUE(m_field->waitForOutput(QStringLiteral("ready"))) << m_field->output().toStdString();
    }

    platform::PlatformBackend& backend() { return m_backend; }

    void press(qint64, quint64) { ADD_FAILURE() << "nothing types as the user on Wayland"; }
    bool waitUntilFocusedWindowReceived(qint64) { return unsupported(); }
    bool focusedWindowReceived(qint64) { return unsupported(); }
    void clearFocusedWindow() { m_seen = m_field->output().size(); }

    bool waitForPaste(bool terminal)
    {
        const QString expected = terminal ? QStringLiteral("key Ctrl+Shift+V\n") : QStringLiteral("key Ctrl+V\n");
        return QTest::qWaitFor([&] { return m_field->output().mid(m_seen).contains(expected); }, waylandWaitMs);
    }

private:
    static QByteArray testCompositor()
    {
        const QByteArray display = testWaylandDisplay();
        return display.isEmpty() ? QByteArrayLiteral("/nonexistent/vantor-test-compositor") : display;
    }

    static bool unsupported()
    {
        ADD_FAILURE() << "nothing types as the user on Wayland";
        return false;
    }

    platform::WaylandBackend m_backend;
    std::unique_ptr<platform::WaylandKeyInjector> m_userKeyboard;
    std::unique_ptr<WaylandClient> m_field;
    qsizetype m_seen = 0;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Wayland, KeyboardContract, WaylandDesktop);

} // namespace vantor::test
