#pragma once

#include "common/Scheduler.h"
#include "onboarding/KeyboardAccessState.h"
#include "onboarding/OnboardingTypes.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class AppSettings;

// The first-run walkthrough (welcome, keyboard access, position and trigger, try it out)
// and the later walkthrough that only leads back to the keyboard access. Owns the current
// step, follows the keyboard access while its step is shown, writes the user's choices of
// panel position and trigger to the settings, and turns the first copy or trigger of the
// try-out into a celebration. The screens (the Vantor module's OnboardingView) follow its
// properties and call its invokables; a host window shows them while isActive.
// Main thread only.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY flowChanged)
    Q_PROPERTY(vantor::OnboardingTypes::Step step READ step NOTIFY flowChanged)
    Q_PROPERTY(bool isRepairOnly READ isRepairOnly NOTIFY flowChanged)
    Q_PROPERTY(bool permissionGranted READ permissionGranted NOTIFY permissionChanged)
    Q_PROPERTY(vantor::OnboardingTypes::KeyboardAccess keyboardAccess READ keyboardAccess NOTIFY permissionChanged)
    Q_PROPERTY(bool canOpenShortcutSettings READ canOpenShortcutSettings CONSTANT)
    Q_PROPERTY(bool celebrated READ celebrated NOTIFY tryOutChanged)
    Q_PROPERTY(bool optionHeld READ optionHeld NOTIFY tryOutChanged)
    Q_PROPERTY(bool vFlash READ vFlash NOTIFY tryOutChanged)
    Q_PROPERTY(vantor::OnboardingTypes::DisplaySetup displaySetup READ displaySetup CONSTANT)
    // The settings' raw values: "top" or "cursor"; "optionV", "doubleOptionV", "optionC" or "custom".
    Q_PROPERTY(QString panelPosition READ panelPosition WRITE setPanelPosition NOTIFY choicesChanged)
    Q_PROPERTY(QString hotkey READ hotkey WRITE setHotkey NOTIFY choicesChanged)
    // The trigger's name ("Alt+V"), and its keys as caps ("Alt", "V"; none for a custom one).
    Q_PROPERTY(QString triggerName READ triggerName NOTIFY choicesChanged)
    Q_PROPERTY(QStringList triggerKeys READ triggerKeys NOTIFY choicesChanged)
    // The fixed triggers to choose from: {value, label} with the raw value and the name.
    Q_PROPERTY(QVariantList triggerChoices READ triggerChoices CONSTANT)
    Q_PROPERTY(QString toggleCommand READ toggleCommand CONSTANT)
    // The running compositor's configuration that binds the toggle command to the trigger;
    // empty where shortcuts are not set in a configuration file.
    Q_PROPERTY(QString bindingLines READ bindingLines NOTIFY choicesChanged)
    // The try-out's demonstration rows (see OnboardingDemo).
    Q_PROPERTY(QVariantList demoRows READ demoRows CONSTANT)

public:
    using Step = OnboardingTypes::Step;
    using KeyboardAccess = OnboardingTypes::KeyboardAccess;

    // After the keyboard access is seen granted on its step, the step stays this long.
    static constexpr std::chrono::milliseconds grantedPause{900};
    // How long a pressed letter shows on its cap.
    static constexpr std::chrono::milliseconds flashTime{350};

    // Active unless "onboardingCompleted" is true. Without `keyboard` the access is
    // Unavailable. Without a scheduler the model runs its delays on the event loop.
    OnboardingViewModel(AppSettings& settings, OnboardingKeyboard* keyboard, QVariantList demoRows = {},
                        Scheduler* scheduler = nullptr, QObject* parent = nullptr);
    ~OnboardingViewModel() override;

    bool isActive() const { return m_active; }
    Step step() const { return m_step; }
    bool isRepairOnly() const { return m_repairOnly; }
    // Whether the trigger counts as the try-out instead of opening a panel: during the
    // first-run walkthrough. The repair walkthrough leaves it alone, as `vantor toggle`,
    // bound while the trigger is taken, must open the panel then. Follows flowChanged.
    bool takesTrigger() const { return m_active && !m_repairOnly; }
    bool permissionGranted() const { return m_permissionGranted; }
    KeyboardAccess keyboardAccess() const { return m_access; }
    bool canOpenShortcutSettings() const { return m_keyboard && m_keyboard->canOpenShortcutSettings(); }
    bool celebrated() const { return m_celebrated; }
    bool optionHeld() const { return m_optionHeld; }
    bool vFlash() const { return m_vFlash; }
    OnboardingTypes::DisplaySetup displaySetup() const { return OnboardingTypes::DisplaySetup::TopEdgeOnly; }
    QString panelPosition() const;
    void setPanelPosition(const QString& raw);
    QString hotkey() const;
    void setHotkey(const QString& raw);
    QString triggerName() const;
    QStringList triggerKeys() const;
    static QVariantList triggerChoices();
    static QString toggleCommand() { return QStringLiteral("vantor toggle"); }
    QString bindingLines() const;
    QVariantList demoRows() const { return m_demoRows; }

    // The Continue of every step: welcome → permission → position → try it out → finished;
    // in repair mode the permission step finishes. Also the permission step's skip.
    Q_INVOKABLE void advance();
    // The permission step's button: the keyboard layer tries again, the desktop's shortcut
    // settings open where known, and the step follows the access from now on.
    Q_INVOKABLE void requestPermission();
    // The permission step's copy button: asks for bindingLines to be put on the clipboard.
    Q_INVOKABLE void copyBindingLines();

    // The flow ends: "onboardingCompleted" is stored, the flow goes inactive, finished().
    void finish();

public Q_SLOTS:
    // Leads back to the permission step alone, unless the flow is on screen already.
    void startPermissionRepair();
    // Runs the whole flow again from the welcome step (the settings window's replay).
    void restart();
    // A clip was captured or the trigger was pressed: the try-out's first success.
    void handleFirstClip();
    // Live feedback of the try-out step.
    void setOptionHeld(bool held);
    void flashV();
    // The keyboard access may have changed (connect the keyboard layer's change signals).
    void refreshPermission();

Q_SIGNALS:
    void flowChanged();
    void permissionChanged();
    void tryOutChanged();
    void choicesChanged();
    // The flow ended through finish().
    void finished();
    // `text` is to go onto the clipboard.
    void copyRequested(const QString& text);

private:
    KeyboardAccess currentAccess() const;
    void setStep(Step step);
    void startWatchingPermission();
    void stopWatchingPermission();
    void setAccess(KeyboardAccess access, bool granted);
    void cancelPendingStep();

    AppSettings& m_settings;
    OnboardingKeyboard* m_keyboard;
    QVariantList m_demoRows;
    std::unique_ptr<TimerScheduler> m_ownScheduler;
    Scheduler& m_scheduler;

    bool m_active = false;
    Step m_step = Step::Welcome;
    bool m_repairOnly = false;
    bool m_watchingPermission = false;
    bool m_permissionGranted = false;
    KeyboardAccess m_access = KeyboardAccess::Unavailable;
    bool m_celebrated = false;
    bool m_optionHeld = false;
    bool m_vFlash = false;
    std::optional<Scheduler::TaskId> m_pendingStep;
    QList<Scheduler::TaskId> m_flashResets;
};

} // namespace vantor
