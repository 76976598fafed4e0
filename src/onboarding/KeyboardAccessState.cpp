#include "onboarding/KeyboardAccessState.h"

#include "keyboard/HotkeyMonitor.h"
#include "platform/ShortcutSettings.h"

namespace vantor {

using OnboardingTypes::KeyboardAccess;
using platform::TapObstacle;

KeyboardAccess keyboardAccessFrom(bool tapRunning, bool triggerHeld, TapObstacle obstacle)
{
    if (tapRunning)
        return triggerHeld ? KeyboardAccess::Ready : KeyboardAccess::TriggerTaken;
    switch (obstacle) {
    case TapObstacle::WaylandSession:
        return KeyboardAccess::WaylandSession;
    case TapObstacle::MissingRecord:
        return KeyboardAccess::MissingRecord;
    case TapObstacle::MissingXTest:
        return KeyboardAccess::MissingXTest;
    case TapObstacle::None:
    case TapObstacle::NoDisplay:
        break;
    }
    return KeyboardAccess::Unavailable;
}

KeyboardAccess keyboardAccessOf(HotkeyMonitor& monitor)
{
    const bool running = monitor.isTapRunning();
    const TapObstacle obstacle = running ? TapObstacle::None : monitor.obstacle();
    return keyboardAccessFrom(running, monitor.isTriggerActive(), obstacle);
}

void MonitorKeyboardAccess::attach(HotkeyMonitor* monitor)
{
    m_monitor = monitor;
}

KeyboardAccess MonitorKeyboardAccess::keyboardAccess() const
{
    return m_monitor ? keyboardAccessOf(*m_monitor) : KeyboardAccess::Unavailable;
}

void MonitorKeyboardAccess::retryKeyboardAccess()
{
    if (m_monitor && !m_monitor->isTapRunning())
        m_monitor->requestAccessibility();
}

bool MonitorKeyboardAccess::canOpenShortcutSettings() const
{
    return !platform::ShortcutSettings::commandForSession().isEmpty();
}

bool MonitorKeyboardAccess::openShortcutSettings()
{
    return platform::ShortcutSettings::open();
}

QString MonitorKeyboardAccess::bindingLines(QChar key, const QString& command) const
{
    return platform::ShortcutSettings::bindingLinesForSession(key, command);
}

} // namespace vantor
