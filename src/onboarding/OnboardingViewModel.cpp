#include "onboarding/OnboardingViewModel.h"

#include "keyboard/KeyFormatter.h"
#include "settings/AppSettings.h"

#include <QVariantMap>

#include <utility>

namespace vantor {

OnboardingViewModel::OnboardingViewModel(AppSettings& settings, OnboardingKeyboard* keyboard, QVariantList demoRows,
                                         Scheduler* scheduler, QObject* parent)
    : QObject(parent), m_settings(settings), m_keyboard(keyboard), m_demoRows(std::move(demoRows)),
      m_scheduler(schedulerOrOwn(scheduler, m_ownScheduler)), m_active(!settings.onboardingCompleted())
{
    m_access = currentAccess();
    m_permissionGranted = m_access == KeyboardAccess::Ready;
    // The choices are the settings': a change made elsewhere (the settings window, the
    // file) shows at once.
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& key) {
        if (key == SettingsKey::panelPosition || key == SettingsKey::hotkey)
            Q_EMIT choicesChanged();
    });
}

OnboardingViewModel::~OnboardingViewModel()
{
    cancelPendingStep();
    for (const Scheduler::TaskId task : std::as_const(m_flashResets))
        m_scheduler.cancel(task);
}

OnboardingViewModel::KeyboardAccess OnboardingViewModel::currentAccess() const
{
    return m_keyboard ? m_keyboard->keyboardAccess() : KeyboardAccess::Unavailable;
}

QString OnboardingViewModel::panelPosition() const
{
    return rawValue(m_settings.panelPosition());
}

void OnboardingViewModel::setPanelPosition(const QString& raw)
{
    if (const std::optional<PanelPosition> position = fromRaw<PanelPosition>(raw))
        m_settings.setPanelPosition(*position);
}

QString OnboardingViewModel::hotkey() const
{
    return rawValue(m_settings.hotkey());
}

void OnboardingViewModel::setHotkey(const QString& raw)
{
    // The walkthrough offers the fixed triggers only; a custom one is recorded in the settings.
    const std::optional<HotkeyChoice> choice = fromRaw<HotkeyChoice>(raw);
    if (choice && *choice != HotkeyChoice::Custom)
        m_settings.setHotkey(*choice);
}

QString OnboardingViewModel::triggerName() const
{
    return KeyFormatter::choiceName(m_settings.hotkey()).value_or(QString());
}

QString OnboardingViewModel::bindingLines() const
{
    if (m_keyboard == nullptr)
        return {};
    // A custom trigger is stored by key position, which no configuration file names; Alt+V
    // stands in for it.
    const QChar key = m_settings.hotkey() == HotkeyChoice::OptionC ? QLatin1Char('c') : QLatin1Char('v');
    return m_keyboard->bindingLines(key, toggleCommand());
}

void OnboardingViewModel::copyBindingLines()
{
    const QString lines = bindingLines();
    if (!lines.isEmpty())
        Q_EMIT copyRequested(lines);
}

QStringList OnboardingViewModel::triggerKeys() const
{
    switch (m_settings.hotkey()) {
    case HotkeyChoice::OptionV:
        return {QStringLiteral("Alt"), QStringLiteral("V")};
    case HotkeyChoice::DoubleOptionV:
        return {QStringLiteral("Alt"), QStringLiteral("Alt"), QStringLiteral("V")};
    case HotkeyChoice::OptionC:
        return {QStringLiteral("Alt"), QStringLiteral("C")};
    case HotkeyChoice::Custom:
        break;
    }
    return {};
}

QVariantList OnboardingViewModel::triggerChoices()
{
    QVariantList choices;
    for (const HotkeyChoice choice : {HotkeyChoice::OptionV, HotkeyChoice::DoubleOptionV, HotkeyChoice::OptionC})
        choices.append(QVariantMap{{QStringLiteral("value"), rawValue(choice)},
                                   {QStringLiteral("label"), KeyFormatter::choiceName(choice).value_or(QString())}});
    return choices;
}

void OnboardingViewModel::setStep(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT flowChanged();
}

void OnboardingViewModel::advance()
{
    if (!m_active)
        return;
    switch (m_step) {
    case Step::Welcome:
        setStep(Step::Permission);
        startWatchingPermission();
        return;
    case Step::Permission:
        // Also the skip: the trigger may stay unavailable, `vantor toggle` still works.
        stopWatchingPermission();
        cancelPendingStep();
        if (m_repairOnly)
            finish();
        else
            setStep(Step::Position);
        return;
    case Step::Position:
        setStep(Step::TryItOut);
        return;
    case Step::TryItOut:
        finish();
        return;
    }
}

void OnboardingViewModel::requestPermission()
{
    if (m_keyboard) {
        m_keyboard->retryKeyboardAccess();
        if (m_keyboard->canOpenShortcutSettings() && currentAccess() != KeyboardAccess::Ready)
            m_keyboard->openShortcutSettings();
    }
    startWatchingPermission();
}

void OnboardingViewModel::startWatchingPermission()
{
    m_watchingPermission = true;
    refreshPermission();
}

void OnboardingViewModel::stopWatchingPermission()
{
    m_watchingPermission = false;
}

void OnboardingViewModel::setAccess(KeyboardAccess access, bool granted)
{
    if (m_access == access && m_permissionGranted == granted)
        return;
    m_access = access;
    m_permissionGranted = granted;
    Q_EMIT permissionChanged();
}

void OnboardingViewModel::refreshPermission()
{
    const KeyboardAccess access = currentAccess();
    if (!m_watchingPermission || access != KeyboardAccess::Ready) {
        // What is missing is told on the step as it changes; the granted mark stays.
        setAccess(access, m_permissionGranted);
        return;
    }
    setAccess(access, true);
    m_watchingPermission = false;
    if (m_step != Step::Permission || m_pendingStep)
        return;
    // The user sees the access granted for a moment before the walkthrough moves on.
    m_pendingStep = m_scheduler.runAfter(grantedPause, [this] {
        m_pendingStep.reset();
        if (!m_active || m_step != Step::Permission)
            return;
        if (m_repairOnly)
            finish();
        else
            setStep(Step::Position);
    });
}

void OnboardingViewModel::cancelPendingStep()
{
    if (m_pendingStep)
        m_scheduler.cancel(*std::exchange(m_pendingStep, std::nullopt));
}

void OnboardingViewModel::finish()
{
    stopWatchingPermission();
    cancelPendingStep();
    m_settings.setOnboardingCompleted(true);
    const bool wasActive = std::exchange(m_active, false);
    if (wasActive)
        Q_EMIT flowChanged();
    Q_EMIT finished();
}

void OnboardingViewModel::startPermissionRepair()
{
    if (m_active)
        return;
    stopWatchingPermission();
    cancelPendingStep();
    m_repairOnly = true;
    const KeyboardAccess access = currentAccess();
    setAccess(access, access == KeyboardAccess::Ready);
    m_step = Step::Permission;
    m_active = true;
    Q_EMIT flowChanged();
    startWatchingPermission();
}

void OnboardingViewModel::restart()
{
    stopWatchingPermission();
    cancelPendingStep();
    m_repairOnly = false;
    m_settings.setOnboardingCompleted(false);
    if (m_celebrated || m_optionHeld || m_vFlash) {
        m_celebrated = m_optionHeld = m_vFlash = false;
        Q_EMIT tryOutChanged();
    }
    const KeyboardAccess access = currentAccess();
    setAccess(access, access == KeyboardAccess::Ready);
    m_step = Step::Welcome;
    m_active = true;
    Q_EMIT flowChanged();
}

void OnboardingViewModel::handleFirstClip()
{
    if (!m_active || m_step != Step::TryItOut || m_celebrated)
        return;
    m_celebrated = true;
    Q_EMIT tryOutChanged();
}

void OnboardingViewModel::setOptionHeld(bool held)
{
    if (!m_active || m_step != Step::TryItOut || m_optionHeld == held)
        return;
    m_optionHeld = held;
    Q_EMIT tryOutChanged();
}

void OnboardingViewModel::flashV()
{
    if (!m_active || m_step != Step::TryItOut)
        return;
    // Each press schedules its own reset: the cap goes up flashTime after the first press.
    m_flashResets.append(m_scheduler.runAfter(flashTime, [this] {
        m_flashResets.removeFirst();
        if (!m_vFlash)
            return;
        m_vFlash = false;
        Q_EMIT tryOutChanged();
    }));
    if (m_vFlash)
        return;
    m_vFlash = true;
    Q_EMIT tryOutChanged();
}

} // namespace vantor
