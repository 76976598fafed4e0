#include "settings/AppSettings.h"

#include "settings/SettingsStore.h"

#include <cmath>
#include <limits>

namespace vantor {

AppSettings::AppSettings(SettingsStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &SettingsStore::changed, this, [this](const QStringList& keys) {
        for (const QString& key : keys)
            Q_EMIT changed(key);
    });
}

template <typename Choice>
Choice AppSettings::choice(const QString& key, Choice fallback) const
{
    const auto stored = m_store.value(key);
    const QString* raw = stored ? std::get_if<QString>(&*stored) : nullptr;
    return raw ? fromRaw<Choice>(*raw).value_or(fallback) : fallback;
}

bool AppSettings::strictBool(const QString& key, bool fallback) const
{
    const auto stored = m_store.value(key);
    const bool* flag = stored ? std::get_if<bool>(&*stored) : nullptr;
    return flag ? *flag : fallback;
}

HotkeyChoice AppSettings::hotkey() const
{
    return choice(SettingsKey::hotkey, HotkeyChoice::OptionV);
}

bool AppSettings::setHotkey(HotkeyChoice choice)
{
    return m_store.set(SettingsKey::hotkey, rawValue(choice));
}

std::optional<qint64> AppSettings::customHotkeyKeyCode() const
{
    const auto stored = m_store.value(SettingsKey::customHotkeyKeyCode);
    if (!stored)
        return std::nullopt;
    if (const qint64* keyCode = std::get_if<qint64>(&*stored))
        return *keyCode;
    // An unsigned integer is still an integer as long as it fits the signed range.
    const quint64* unsignedKeyCode = std::get_if<quint64>(&*stored);
    if (unsignedKeyCode && *unsignedKeyCode <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(*unsignedKeyCode);
    return std::nullopt;
}

bool AppSettings::setCustomHotkeyKeyCode(std::optional<qint64> keyCode)
{
    if (!keyCode)
        return m_store.remove(SettingsKey::customHotkeyKeyCode);
    return m_store.set(SettingsKey::customHotkeyKeyCode, *keyCode);
}

quint64 AppSettings::customHotkeyModifiers() const
{
    const auto stored = m_store.value(SettingsKey::customHotkeyModifiers);
    if (!stored)
        return 0;
    if (const quint64* modifiers = std::get_if<quint64>(&*stored))
        return *modifiers;
    const qint64* signedModifiers = std::get_if<qint64>(&*stored);
    return signedModifiers && *signedModifiers >= 0 ? quint64(*signedModifiers) : 0;
}

bool AppSettings::setCustomHotkeyModifiers(quint64 modifiers)
{
    return m_store.set(SettingsKey::customHotkeyModifiers, modifiers);
}

PanelPosition AppSettings::panelPosition() const
{
    return choice(SettingsKey::panelPosition, PanelPosition::Cursor);
}

bool AppSettings::setPanelPosition(PanelPosition position)
{
    return m_store.set(SettingsKey::panelPosition, rawValue(position));
}

bool AppSettings::notchActive() const
{
    return strictBool(SettingsKey::notchActive, true);
}

bool AppSettings::setNotchActive(bool active)
{
    return m_store.set(SettingsKey::notchActive, active);
}

PasteBehavior AppSettings::pasteBehavior() const
{
    return choice(SettingsKey::pasteBehavior, PasteBehavior::Insert);
}

bool AppSettings::setPasteBehavior(PasteBehavior behavior)
{
    return m_store.set(SettingsKey::pasteBehavior, rawValue(behavior));
}

HistoryDuration AppSettings::historyDuration() const
{
    return choice(SettingsKey::historyDuration, HistoryDuration::Unlimited);
}

bool AppSettings::setHistoryDuration(HistoryDuration duration)
{
    return m_store.set(SettingsKey::historyDuration, rawValue(duration));
}

QStringList AppSettings::excludedAppBundleIDs() const
{
    const auto stored = m_store.value(SettingsKey::excludedAppBundleIDs);
    const QStringList* appIds = stored ? std::get_if<QStringList>(&*stored) : nullptr;
    return appIds ? *appIds : passwordManagerIds();
}

QStringList AppSettings::passwordManagerIds()
{
    // Desktop-file ids as the distributions ship them (deb, Flatpak), which is what an
    // application is known by here; the older name of a renamed one stays.
    return {
        QStringLiteral("org.keepassxc.KeePassXC"),
        QStringLiteral("keepass2"),
        QStringLiteral("bitwarden"),
        QStringLiteral("com.bitwarden.desktop"),
        QStringLiteral("1password"),
        QStringLiteral("enpass"),
        QStringLiteral("org.gnome.World.Secrets"),
        QStringLiteral("org.gnome.PasswordSafe"),
        QStringLiteral("org.gnome.seahorse.Application"),
        QStringLiteral("org.kde.kwalletmanager5"),
        QStringLiteral("org.kde.kwalletmanager"),
        QStringLiteral("qtpass"),
    };
}

void AppSettings::excludePasswordManagersOnce()
{
    if (strictBool(SettingsKey::passwordManagersExcluded, false))
        return;
    // Without a stored list the fallback holds them already.
    if (m_store.contains(SettingsKey::excludedAppBundleIDs)) {
        QStringList appIds = excludedAppBundleIDs();
        for (const QString& id : passwordManagerIds()) {
            if (!appIds.contains(id))
                appIds.append(id);
        }
        if (!setExcludedAppBundleIDs(appIds))
            return; // tried again at the next start
    }
    m_store.set(SettingsKey::passwordManagersExcluded, true);
}

bool AppSettings::recordingPaused(const QDateTime& now) const
{
    if (!strictBool(SettingsKey::recordingPaused, false))
        return false;
    const std::optional<QDateTime> until = recordingPausedUntil();
    return !until || now < *until;
}

std::optional<QDateTime> AppSettings::recordingPausedUntil() const
{
    const auto stored = m_store.value(SettingsKey::recordingPausedUntil);
    const qint64* msecs = stored ? std::get_if<qint64>(&*stored) : nullptr;
    if (!msecs || *msecs <= 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
}

bool AppSettings::pauseRecording(const std::optional<QDateTime>& until)
{
    // The end goes first: the pause never reads as one with the end of an earlier pause.
    const bool endStored = until ? m_store.set(SettingsKey::recordingPausedUntil, until->toMSecsSinceEpoch())
                                 : m_store.remove(SettingsKey::recordingPausedUntil);
    return m_store.set(SettingsKey::recordingPaused, true) && endStored;
}

bool AppSettings::resumeRecording()
{
    const bool resumed = m_store.set(SettingsKey::recordingPaused, false);
    return m_store.remove(SettingsKey::recordingPausedUntil) && resumed;
}

bool AppSettings::setExcludedAppBundleIDs(const QStringList& appIds)
{
    return m_store.set(SettingsKey::excludedAppBundleIDs, appIds);
}

bool AppSettings::recognizeSecrets() const
{
    return strictBool(SettingsKey::recognizeSecrets, true);
}

bool AppSettings::setRecognizeSecrets(bool enabled)
{
    return m_store.set(SettingsKey::recognizeSecrets, enabled);
}

QList<SecretKind> AppSettings::secretKindsNotRecognized() const
{
    const auto stored = m_store.value(SettingsKey::secretKindsNotRecognized);
    const QStringList* names = stored ? std::get_if<QStringList>(&*stored) : nullptr;
    QList<SecretKind> kinds;
    for (const QString& name : names ? *names : QStringList()) {
        if (const std::optional<SecretKind> kind = fromRaw<SecretKind>(name))
            kinds.append(*kind);
    }
    return kinds;
}

bool AppSettings::setSecretKindsNotRecognized(const QList<SecretKind>& kinds)
{
    QStringList names;
    for (SecretKind kind : kinds)
        names.append(rawValue(kind));
    return m_store.set(SettingsKey::secretKindsNotRecognized, names);
}

QList<SecretKind> AppSettings::recognizedSecretKinds() const
{
    if (!recognizeSecrets())
        return {};
    QList<SecretKind> kinds = allCases<SecretKind>();
    for (SecretKind off : secretKindsNotRecognized())
        kinds.removeAll(off);
    return kinds;
}

bool AppSettings::soundOnPaste() const
{
    return strictBool(SettingsKey::soundOnPaste, true);
}

bool AppSettings::setSoundOnPaste(bool enabled)
{
    return m_store.set(SettingsKey::soundOnPaste, enabled);
}

bool AppSettings::capturePrimarySelection() const
{
    return strictBool(SettingsKey::capturePrimarySelection, false);
}

bool AppSettings::setCapturePrimarySelection(bool enabled)
{
    return m_store.set(SettingsKey::capturePrimarySelection, enabled);
}

bool AppSettings::hapticsOnPaste() const
{
    return strictBool(SettingsKey::hapticsOnPaste, false);
}

bool AppSettings::setHapticsOnPaste(bool enabled)
{
    return m_store.set(SettingsKey::hapticsOnPaste, enabled);
}

PanelSize AppSettings::panelSize() const
{
    return choice(SettingsKey::panelSize, PanelSize::Medium);
}

bool AppSettings::setPanelSize(PanelSize size)
{
    return m_store.set(SettingsKey::panelSize, rawValue(size));
}

double AppSettings::cursorExtraHeight() const
{
    // A NaN or infinite height would break the panel's layout arithmetic.
    const double points = m_store.doubleValue(SettingsKey::cursorExtraHeight);
    return std::isfinite(points) ? points : 0.0;
}

bool AppSettings::setCursorExtraHeight(double points)
{
    return m_store.set(SettingsKey::cursorExtraHeight, points);
}

double AppSettings::cursorTransparency() const
{
    const auto stored = m_store.value(SettingsKey::cursorTransparency);
    const double* opacity = stored ? std::get_if<double>(&*stored) : nullptr;
    // NaN fails both comparisons.
    return opacity && *opacity >= 0.0 && *opacity <= 1.0 ? *opacity : 1.0;
}

bool AppSettings::setCursorTransparency(double opacity)
{
    return m_store.set(SettingsKey::cursorTransparency, opacity);
}

bool AppSettings::onboardingCompleted() const
{
    return m_store.boolValue(SettingsKey::onboardingCompleted);
}

bool AppSettings::setOnboardingCompleted(bool completed)
{
    return m_store.set(SettingsKey::onboardingCompleted, completed);
}

bool AppSettings::loginItemDefaultApplied() const
{
    return m_store.boolValue(SettingsKey::loginItemDefaultApplied);
}

bool AppSettings::setLoginItemDefaultApplied(bool applied)
{
    return m_store.set(SettingsKey::loginItemDefaultApplied, applied);
}

QString AppSettings::defaultUpdateFeedUrl()
{
    return QStringLiteral(VANTOR_UPDATE_FEED_URL);
}

QString AppSettings::updateFeedUrl() const
{
    const auto stored = m_store.value(SettingsKey::updateFeedURL);
    const QString* url = stored ? std::get_if<QString>(&*stored) : nullptr;
    return url ? *url : defaultUpdateFeedUrl();
}

bool AppSettings::setUpdateFeedUrl(const QString& url)
{
    return m_store.set(SettingsKey::updateFeedURL, url);
}

bool AppSettings::automaticUpdateChecks() const
{
    return strictBool(SettingsKey::automaticUpdateChecks, false);
}

bool AppSettings::setAutomaticUpdateChecks(bool enabled)
{
    return m_store.set(SettingsKey::automaticUpdateChecks, enabled);
}

bool AppSettings::automaticUpdateChecksAsked() const
{
    return strictBool(SettingsKey::automaticUpdateChecksAsked, false);
}

bool AppSettings::setAutomaticUpdateChecksAsked(bool asked)
{
    return m_store.set(SettingsKey::automaticUpdateChecksAsked, asked);
}

} // namespace vantor
