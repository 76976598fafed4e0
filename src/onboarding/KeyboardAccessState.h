#pragma once

#include "onboarding/OnboardingTypes.h"
#include "platform/TapObstacle.h"

#include <QPointer>
#include <QString>

namespace vantor {

class HotkeyMonitor;

// What the walkthrough needs of the keyboard layer and of the desktop's shortcut settings.
class OnboardingKeyboard {
public:
    virtual ~OnboardingKeyboard() = default;
    // The keyboard access now.
    virtual OnboardingTypes::KeyboardAccess keyboardAccess() const = 0;
    // Asks the keyboard layer to try taking the keyboard again now.
    virtual void retryKeyboardAccess() = 0;
    // Whether the desktop's keyboard-shortcut settings are known, and opening them; false
    // when they could not be opened.
    virtual bool canOpenShortcutSettings() const = 0;
    virtual bool openShortcutSettings() = 0;
    // The configuration that binds `command` to Alt plus `key` in the running compositor's
    // file (sway, Hyprland, Wayfire); empty where shortcuts are set elsewhere.
    virtual QString bindingLines(QChar key, const QString& command) const = 0;
};

// What the trigger source's state means for the walkthrough: `tapRunning` and `triggerHeld`
// as the hotkey monitor tells them, `obstacle` as the desktop tells why it cannot run.
OnboardingTypes::KeyboardAccess keyboardAccessFrom(bool tapRunning, bool triggerHeld, platform::TapObstacle obstacle);

// The same, read from `monitor` now. Asks the desktop for the obstacle only while the
// trigger source does not run.
OnboardingTypes::KeyboardAccess keyboardAccessOf(HotkeyMonitor& monitor);

// The walkthrough's view of a hotkey monitor, which may come later than the walkthrough
// (attach); until then the access is Unavailable.
class MonitorKeyboardAccess final : public OnboardingKeyboard {
public:
    void attach(HotkeyMonitor* monitor);

    OnboardingTypes::KeyboardAccess keyboardAccess() const override;
    void retryKeyboardAccess() override;
    bool canOpenShortcutSettings() const override;
    bool openShortcutSettings() override;
    QString bindingLines(QChar key, const QString& command) const override;

private:
    QPointer<HotkeyMonitor> m_monitor;
};

} // namespace vantor
