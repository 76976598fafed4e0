#include "panels/PanelKeyboard.h"

#include "common/Log.h"
#include "panels/PanelSessionState.h"
#include "platform/WindowEffects.h"
#include "settings/AppSettings.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <optional>
#include <utility>

namespace vantor {
namespace {

using namespace std::chrono_literals;

// A keyboard grab on a window that is not viewable yet fails: it is tried again until the
// window manager has mapped the window.
constexpr auto retryInterval = 20ms;
constexpr int maxAttempts = 100;

constexpr int leftButton = 1;
constexpr int rightButton = 3;

// Qt's side of NavKey::fromKeyCode: main-row digits 1 to 9, the arrows, Return, keypad
// Enter and Tab, without a shortcut modifier.
std::optional<NavKey> navKeyFor(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const int key = event.key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        if (event.modifiers().testFlag(Qt::KeypadModifier))
            return std::nullopt;
        return NavKey::digitKey(key - Qt::Key_0);
    }
    switch (key) {
    case Qt::Key_Up:
        return NavKey::up();
    case Qt::Key_Down:
        return NavKey::down();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return NavKey::activate();
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return NavKey::switchTab();
    default:
        return std::nullopt;
    }
}

} // namespace

PanelKeyboard::PanelKeyboard(platform::WindowEffects& effects, const AppSettings& settings,
                             const PanelSessionState& session, Owner& owner, QString panelName, QObject* parent)
    : QObject(parent), m_effects(effects), m_settings(settings), m_session(session), m_owner(owner),
      m_panelName(std::move(panelName))
{
    m_retry = new QTimer(this);
    m_retry->setInterval(retryInterval);
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (m_window == nullptr || !m_owner.takesKeys()) {
            m_retry->stop();
        } else if (m_effects.grabKeyboard(*m_window)) {
            m_retry->stop();
            taken();
        } else if (++m_attempts >= maxAttempts) {
            m_retry->stop();
            // Another program holds the keyboard. The panel stays open for the mouse and
            // acts on no key: every key still reaches the application in front, so a Return
            // acted on here would paste and also send the message there.
            qCWarning(lcPanels).noquote() << m_panelName
                                          << "could not take the keyboard; it stays open for the mouse only and "
                                             "leaves every key to the application in front";
            takePointer();
        }
    });
}

void PanelKeyboard::setWindow(QWindow* window)
{
    if (m_window != nullptr) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (window != nullptr) {
        window->installEventFilter(this);
        connect(window, &QWindow::activeChanged, this, &PanelKeyboard::followActivation);
    }
}

void PanelKeyboard::followActivation()
{
    if (!m_keyboardGrabbed || m_window == nullptr || !m_owner.takesKeys())
        return;
    if (m_window->isActive()) {
        m_focused = true;
    } else if (std::exchange(m_focused, false)) {
        Q_EMIT focusLost();
    }
}

void PanelKeyboard::grabWhenMapped()
{
    m_attempts = 0;
    m_retry->start();
}

void PanelKeyboard::taken()
{
    m_keyboardGrabbed = true;
    m_focused = m_window->isActive();
    takePointer();
    Q_EMIT changed();
}

// Without the tap nothing reports clicks into other windows: the pointer grab brings them
// to the panel's window, which closes the panel on a click outside it.
void PanelKeyboard::takePointer()
{
    m_pointerWanted = m_readsOwnKeys;
    updatePointerGrab();
}

void PanelKeyboard::updatePointerGrab()
{
    if (!m_pointerWanted || m_window == nullptr || !m_owner.takesKeys())
        return;
    const bool free = m_owner.leavesPointerFree();
    if (!free && !m_pointerGrabbed)
        m_pointerGrabbed = m_window->setMouseGrabEnabled(true);
    else if (free && m_pointerGrabbed)
        m_pointerGrabbed = !m_window->setMouseGrabEnabled(false);
}

void PanelKeyboard::release()
{
    m_retry->stop();
    if (m_pointerGrabbed && m_window != nullptr)
        m_window->setMouseGrabEnabled(false);
    m_pointerGrabbed = false;
    m_pointerWanted = false;
    m_focused = false;
    // Only a grab of our own: ungrabbing the keyboard otherwise would end a grab that
    // another window of this program holds.
    const bool wasGrabbed = std::exchange(m_keyboardGrabbed, false);
    if (wasGrabbed) {
        if (m_window != nullptr)
            m_effects.releaseKeyboard(*m_window);
        Q_EMIT changed();
    }
}

bool PanelKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.data() || !m_readsOwnKeys || !m_owner.takesKeys())
        return false;
    if (event->type() == QEvent::KeyPress)
        return handleOwnKey(static_cast<const QKeyEvent&>(*event));
    if (event->type() == QEvent::MouseButtonPress) {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        const int button = press.button() == Qt::LeftButton ? leftButton
                         : press.button() == Qt::RightButton ? rightButton
                                                              : 0;
        const QPoint global = press.globalPosition().toPoint();
        if (m_owner.containsInPanel(global))
            return false;
        Q_EMIT clickedElsewhere(button, global);
        // A click that closed the panel is not for its window any more.
        return !m_owner.takesKeys();
    }
    return false;
}

// The keys the tap would bring, read from the panel's window: true when taken.
bool PanelKeyboard::handleOwnKey(const QKeyEvent& event)
{
    if (isTriggerKey(event)) {
        Q_EMIT triggerPressed();
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        Q_EMIT escapePressed();
        return true;
    }
    const std::optional<NavKey> key = navKeyFor(event);
    if (!key || (key->isDigit() && m_session.isSearchFocused()))
        return false;
    Q_EMIT navigationKey(*key);
    return true;
}

bool PanelKeyboard::isTriggerKey(const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers modifiers
        = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (m_settings.hotkey()) {
    case HotkeyChoice::OptionV:
    case HotkeyChoice::DoubleOptionV:
        return event.key() == Qt::Key_V && modifiers.testFlag(Qt::AltModifier);
    case HotkeyChoice::OptionC:
        return event.key() == Qt::Key_C && modifiers.testFlag(Qt::AltModifier);
    case HotkeyChoice::Custom:
        // A recorded trigger is stored by key position, which Qt's key events do not carry
        // portably; the desktop shortcut of such a user is closed by Escape instead.
        return false;
    }
    return false;
}

} // namespace vantor
