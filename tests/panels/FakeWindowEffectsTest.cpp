#include "WindowEffectsContract.h"

#include "platform/fake/FakeWindowEffects.h"

#include <QGuiApplication>
#include <QTest>

namespace vantor::test {
namespace {

// The fake's desktop: a click lands on the newest shown surface whose input shape holds it,
// else on the window in front or the one below. The focus stays in front unless a surface
// that may take it is shown (Qt's offscreen platform activates every window it shows); keys
// go to the window that holds the keyboard, else to the focused one.
class FakeDesktop {
public:
    bool prepare()
    {
        m_below.setGeometry(0, 0, 3200, 1080);
        m_below.show();
        m_front.setGeometry(40, 500, 420, 80);
        m_front.show();
        return QTest::qWaitForWindowExposed(&m_front);
    }

    platform::WindowEffects& effects() { return m_effects; }
    bool waitUntilShown(QWindow& window) const { return QTest::qWaitForWindowExposed(&window); }
    QRect shownGeometry(const QWindow& window) const { return window.geometry(); }
    bool isActive(const QWindow& window) { return focused() == &window; }
    bool frontIsActive() { return isActive(m_front); }
    QString typedInFront() const { return m_front.typed; }
    int clicksBelow() const { return m_below.presses; }

    void click(QPoint at)
    {
        QWindow* target = surfaceAt(at);
        if (target == nullptr)
            target = m_front.geometry().contains(at) ? static_cast<QWindow*>(&m_front) : &m_below;
        QTest::mouseClick(target, Qt::LeftButton, {}, at - target->position());
    }

    void type(const QString& text)
    {
        QWindow* target = m_effects.keyboardGrabber();
        if (target == nullptr)
            target = focused();
        for (const QChar character : text)
            QTest::keyClick(target, character.toLatin1());
    }

private:
    QWindow* focused()
    {
        const QList<platform::FakeWindowEffects::Surface>& surfaces = m_effects.surfaces();
        for (auto it = surfaces.crbegin(); it != surfaces.crend(); ++it) {
            QWindow* window = it->window;
            if (window != nullptr && window->isVisible() && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
                return window;
        }
        return &m_front;
    }

    QWindow* surfaceAt(QPoint at) const
    {
        const QList<platform::FakeWindowEffects::Surface>& surfaces = m_effects.surfaces();
        for (auto it = surfaces.crbegin(); it != surfaces.crend(); ++it) {
            QWindow* window = it->window;
            if (window == nullptr || !window->isVisible() || !window->geometry().contains(at))
                continue;
            const std::optional<QRegion> shape = m_effects.inputShape(*window);
            if (!shape || shape->contains(at - window->position()))
                return window;
        }
        return nullptr;
    }

    platform::FakeWindowEffects m_effects;
    ProbeWindow m_below;
    ProbeWindow m_front;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, WindowEffectsContract, FakeDesktop);

} // namespace
} // namespace vantor::test
