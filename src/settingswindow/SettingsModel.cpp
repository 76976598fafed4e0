#include "settingswindow/SettingsModel.h"

#include "common/Log.h"
#include "keyboard/HotkeyMonitor.h"
#include "keyboard/KeyFormatter.h"
#include "platform/DesktopEntries.h"
#include "platform/Locations.h"
#include "platform/ShortcutSettings.h"
#include "settings/AppSettings.h"
#include "settings/AutostartEntry.h"
#include "settings/SettingRules.h"
#include "settings/SettingTypes.h"

#include <QFile>
#include <QVariantMap>

#include <algorithm>

#include <sys/stat.h>

namespace vantor {

namespace {

// The case of `Choice` named `raw`, when `key` allows it.
template <typename Choice>
std::optional<Choice> allowedChoice(const QString& key, const QString& raw)
{
    if (!SettingRules::allows(key, raw))
        return std::nullopt;
    return fromRaw<Choice>(raw);
}

} // namespace

SettingsModel::SettingsModel(AppSettings& settings, AutostartEntry& autostart,
                             const platform::DesktopEntries& applications, const platform::KeyboardLayout* layout,
                             QString version, QObject* parent)
    : QObject(parent), m_settings(settings), m_autostart(autostart), m_applications(applications), m_layout(layout),
      m_version(version.isEmpty() ? QStringLiteral("–") : std::move(version))
{
    connect(&m_settings, &AppSettings::changed, this, &SettingsModel::changed);
}

void SettingsModel::attach(HotkeyMonitor* monitor)
{
    m_monitor = monitor;
    if (!monitor)
        return;
    connect(monitor, &HotkeyMonitor::isRecordingChanged, this, &SettingsModel::recordingChanged);
    connect(monitor, &HotkeyMonitor::recordingFinished, this, &SettingsModel::changed);
    connect(monitor, &HotkeyMonitor::triggerActiveChanged, this, &SettingsModel::accessibilityChanged);
    connect(monitor, &HotkeyMonitor::trustLost, this, &SettingsModel::accessibilityChanged);
    Q_EMIT accessibilityChanged();
}

QString SettingsModel::hotkey() const { return rawValue(m_settings.hotkey()); }

void SettingsModel::setHotkey(const QString& raw)
{
    if (const auto choice = allowedChoice<HotkeyChoice>(SettingsKey::hotkey, raw))
        m_settings.setHotkey(*choice);
}

QString SettingsModel::position() const { return rawValue(m_settings.panelPosition()); }

void SettingsModel::setPosition(const QString& raw)
{
    if (const auto choice = allowedChoice<PanelPosition>(SettingsKey::panelPosition, raw))
        m_settings.setPanelPosition(*choice);
}

bool SettingsModel::notchActive() const { return m_settings.notchActive(); }
void SettingsModel::setNotchActive(bool active) { m_settings.setNotchActive(active); }

QString SettingsModel::pasteBehavior() const { return rawValue(m_settings.pasteBehavior()); }

void SettingsModel::setPasteBehavior(const QString& raw)
{
    if (const auto choice = allowedChoice<PasteBehavior>(SettingsKey::pasteBehavior, raw))
        m_settings.setPasteBehavior(*choice);
}

QString SettingsModel::historyDuration() const { return rawValue(m_settings.historyDuration()); }

void SettingsModel::setHistoryDuration(const QString& raw)
{
    if (const auto choice = allowedChoice<HistoryDuration>(SettingsKey::historyDuration, raw))
        m_settings.setHistoryDuration(*choice);
}

QStringList SettingsModel::excludedApps() const
{
    // The installed ones first: most of the password managers excluded by default are not.
    QStringList apps = m_settings.excludedAppBundleIDs();
    std::stable_partition(apps.begin(), apps.end(), [this](const QString& id) { return appInstalled(id); });
    return apps;
}

bool SettingsModel::soundOnPaste() const { return m_settings.soundOnPaste(); }
void SettingsModel::setSoundOnPaste(bool enabled) { m_settings.setSoundOnPaste(enabled); }
bool SettingsModel::recognizeSecrets() const { return m_settings.recognizeSecrets(); }
void SettingsModel::setRecognizeSecrets(bool enabled) { m_settings.setRecognizeSecrets(enabled); }

bool SettingsModel::capturePrimarySelection() const { return m_settings.capturePrimarySelection(); }
void SettingsModel::setCapturePrimarySelection(bool enabled) { m_settings.setCapturePrimarySelection(enabled); }

QStringList SettingsModel::secretKindsOff() const
{
    QStringList names;
    for (SecretKind kind : m_settings.secretKindsNotRecognized())
        names << rawValue(kind);
    return names;
}

void SettingsModel::setSecretKindRecognized(const QString& kind, bool recognized)
{
    const std::optional<SecretKind> chosen = fromRaw<SecretKind>(kind);
    if (!chosen)
        return;
    QList<SecretKind> off = m_settings.secretKindsNotRecognized();
    if (recognized)
        off.removeAll(*chosen);
    else if (!off.contains(*chosen))
        off.append(*chosen);
    m_settings.setSecretKindsNotRecognized(off);
}

QString SettingsModel::panelSize() const { return rawValue(m_settings.panelSize()); }

void SettingsModel::setPanelSize(const QString& raw)
{
    if (const auto choice = allowedChoice<PanelSize>(SettingsKey::panelSize, raw))
        m_settings.setPanelSize(*choice);
}

double SettingsModel::cursorExtraHeight() const { return m_settings.cursorExtraHeight(); }

void SettingsModel::setCursorExtraHeight(double points)
{
    if (SettingRules::allows(SettingsKey::cursorExtraHeight, points))
        m_settings.setCursorExtraHeight(points);
}

double SettingsModel::cursorTransparency() const { return m_settings.cursorTransparency(); }

void SettingsModel::setCursorTransparency(double opacity)
{
    if (SettingRules::allows(SettingsKey::cursorTransparency, opacity))
        m_settings.setCursorTransparency(opacity);
}

bool SettingsModel::automaticUpdates() const { return m_settings.automaticUpdateChecks(); }
void SettingsModel::setAutomaticUpdates(bool enabled) { m_settings.setAutomaticUpdateChecks(enabled); }
bool SettingsModel::automaticUpdatesAsked() const { return m_settings.automaticUpdateChecksAsked(); }

void SettingsModel::answerAutomaticUpdates(bool enabled)
{
    m_settings.setAutomaticUpdateChecks(enabled);
    m_settings.setAutomaticUpdateChecksAsked(true);
}

QString SettingsModel::customHotkeyText() const
{
    const std::optional<qint64> keyCode = m_settings.customHotkeyKeyCode();
    if (!keyCode)
        return QStringLiteral("–");
    return KeyFormatter::describe(*keyCode, m_settings.customHotkeyModifiers(), m_layout);
}

bool SettingsModel::launchAtLogin() const { return m_autostart.isEnabled(); }

void SettingsModel::setLaunchAtLogin(bool enabled)
{
    const AutostartEntry::Outcome outcome = m_autostart.setEnabled(enabled);
    if (!outcome.ok) {
        logLine(QStringLiteral("Vantor: Login-Item fehlgeschlagen: ") + outcome.error);
        //% "Start at login could not be changed: %1"
        m_launchAtLoginError = qtTrId("settings.launchAtLogin.failed").arg(outcome.error);
    } else {
        m_launchAtLoginError.clear();
    }
    // Also after a failure: the switch goes back to what the file says.
    Q_EMIT launchAtLoginChanged();
}

bool SettingsModel::accessibilityGranted() const { return m_monitor && m_monitor->isTapRunning(); }

bool SettingsModel::peeksAtTopEdge() const { return m_monitor && m_monitor->observesInput(); }

bool SettingsModel::isRecordingHotkey() const { return m_monitor && m_monitor->isRecording(); }

QString SettingsModel::hotkeyChoiceLabel(const QString& raw) const
{
    const std::optional<HotkeyChoice> choice = fromRaw<HotkeyChoice>(raw);
    if (!choice)
        return raw;
    //% "Custom"
    return KeyFormatter::choiceName(*choice).value_or(qtTrId("settings.hotkey.custom"));
}

void SettingsModel::startRecording()
{
    // Without the tap nothing could capture the combination.
    if (m_monitor && m_monitor->isTapRunning() && !m_monitor->isRecording())
        m_monitor->startRecording();
}

void SettingsModel::cancelRecording()
{
    if (m_monitor && m_monitor->isRecording())
        m_monitor->cancelRecording();
}

void SettingsModel::removeExcludedApp(const QString& appId)
{
    QStringList apps = m_settings.excludedAppBundleIDs();
    apps.removeAll(appId);
    m_settings.setExcludedAppBundleIDs(apps);
}

int SettingsModel::addExcludedApps(const QStringList& appIds)
{
    QStringList apps = m_settings.excludedAppBundleIDs();
    int added = 0;
    for (const QString& id : appIds) {
        if (apps.contains(id) || !SettingRules::allows(SettingsKey::excludedAppBundleIDs, QStringList{id}))
            continue;
        apps << id;
        ++added;
    }
    if (added > 0)
        m_settings.setExcludedAppBundleIDs(apps);
    return added;
}

QVariantList SettingsModel::installedApplications() const
{
    const QStringList excluded = m_settings.excludedAppBundleIDs();
    QVariantList list;
    for (const platform::DesktopEntry& entry : m_applications.applications()) {
        list << QVariantMap{{QStringLiteral("id"), entry.id},
                            {QStringLiteral("name"), entry.name.isEmpty() ? entry.id : entry.name},
                            {QStringLiteral("icon"), entry.icon},
                            {QStringLiteral("excluded"), excluded.contains(entry.id)}};
    }
    return list;
}

QString SettingsModel::appDisplayName(const QString& appId) const
{
    const std::optional<platform::DesktopEntry> entry = m_applications.entry(appId);
    return entry && !entry->name.isEmpty() ? entry->name : appId;
}

bool SettingsModel::appInstalled(const QString& appId) const
{
    return m_applications.entry(appId).has_value();
}

QString SettingsModel::appIcon(const QString& appId) const
{
    const std::optional<platform::DesktopEntry> entry = m_applications.entry(appId);
    return entry ? entry->icon : QString();
}

void SettingsModel::openAccessibilitySettings()
{
    if (m_monitor)
        m_monitor->requestAccessibility();
    if (platform::ShortcutSettings::open())
        m_accessibilityHint.clear();
    else
        //% "Bind a keyboard shortcut in your desktop's settings to the command: vantor toggle"
        m_accessibilityHint = qtTrId("settings.accessibility.manualHint");
    Q_EMIT accessibilityChanged();
}

void SettingsModel::replayOnboarding()
{
    if (m_replayOffered)
        Q_EMIT replayOnboardingRequested();
}

} // namespace vantor

namespace vantor {

QString SettingsModel::privacyStatement() const
{
    //% "Vantor never stores copies that their application marks as secret or that look like a password, key, token or card number, copies made in the applications excluded below, or anything copied while recording is paused."
    const QString never = qtTrId("settings.privacy.never");
    const QString directory = m_dataDirectory.isEmpty() ? platform::dataDirectory() : m_dataDirectory;
    struct stat info {};
    if (::stat(QFile::encodeName(directory).constData(), &info) != 0) {
        //% "Your history will be kept on this computer only, in %1, readable only by you."
        return never + QLatin1Char(' ') + qtTrId("settings.privacy.whereNew").arg(directory);
    }
    const QString mode = QStringLiteral("0") + QString::number(info.st_mode & 07777, 8);
    if ((info.st_mode & 077) == 0) {
        //% "Your history stays on this computer, in %1, which only you can open (permissions %2)."
        return never + QLatin1Char(' ') + qtTrId("settings.privacy.wherePrivate").arg(directory, mode);
    }
    //% "Your history stays on this computer, in %1, which other users of this computer can open too (permissions %2)."
    return never + QLatin1Char(' ') + qtTrId("settings.privacy.whereShared").arg(directory, mode);
}

} // namespace vantor
