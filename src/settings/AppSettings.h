#pragma once

#include "settings/SettingTypes.h"

#include <QDateTime>
#include <QLatin1String>
#include <QObject>
#include <QStringList>

#include <optional>

namespace vantor {

class SettingsStore;

// The names under which the settings are stored.
namespace SettingsKey {
inline constexpr QLatin1String hotkey{"hotkey"};
inline constexpr QLatin1String customHotkeyKeyCode{"customHotkeyKeyCode"};
inline constexpr QLatin1String customHotkeyModifiers{"customHotkeyModifiers"};
inline constexpr QLatin1String panelPosition{"panelPosition"};
inline constexpr QLatin1String notchActive{"notchActive"};
inline constexpr QLatin1String pasteBehavior{"pasteBehavior"};
inline constexpr QLatin1String historyDuration{"historyDuration"};
inline constexpr QLatin1String excludedAppBundleIDs{"excludedAppBundleIDs"};
inline constexpr QLatin1String passwordManagersExcluded{"passwordManagersExcluded"};
inline constexpr QLatin1String recordingPaused{"recordingPaused"};
inline constexpr QLatin1String recordingPausedUntil{"recordingPausedUntil"};
inline constexpr QLatin1String recognizeSecrets{"recognizeSecrets"};
inline constexpr QLatin1String secretKindsNotRecognized{"secretKindsNotRecognized"};
inline constexpr QLatin1String capturePrimarySelection{"capturePrimarySelection"};
inline constexpr QLatin1String soundOnPaste{"soundOnPaste"};
inline constexpr QLatin1String hapticsOnPaste{"hapticsOnPaste"};
inline constexpr QLatin1String panelSize{"panelSize"};
inline constexpr QLatin1String cursorExtraHeight{"cursorExtraHeight"};
inline constexpr QLatin1String cursorTransparency{"cursorTransparency"};
inline constexpr QLatin1String onboardingCompleted{"onboardingCompleted"};
inline constexpr QLatin1String loginItemDefaultApplied{"loginItemDefaultApplied"};
inline constexpr QLatin1String updateFeedURL{"updateFeedURL"};
inline constexpr QLatin1String automaticUpdateChecks{"automaticUpdateChecks"};
inline constexpr QLatin1String automaticUpdateChecksAsked{"automaticUpdateChecksAsked"};
} // namespace SettingsKey

// Typed access to every setting. Each reader applies its key's fallback itself when the key
// is missing or holds something unusable, so nothing needs registering and every caller sees
// the same default. Readers go to the store on every call: a change made anywhere takes
// effect at the next read, and changed() tells who needs to act on it. Writers store at once
// and return false when the file could not be written (the value still holds for this run).
// Main thread only.
class AppSettings : public QObject {
    Q_OBJECT

public:
    explicit AppSettings(SettingsStore& store, QObject* parent = nullptr);

    // Missing or not a raw value: OptionV.
    HotkeyChoice hotkey() const;
    bool setHotkey(HotkeyChoice choice);

    // The recorded custom trigger's key code; std::nullopt when none is stored or the stored
    // value is not a signed 64-bit integer. Writing std::nullopt removes it.
    std::optional<qint64> customHotkeyKeyCode() const;
    bool setCustomHotkeyKeyCode(std::optional<qint64> keyCode);

    // The recorded custom trigger's modifier flags; 0 unless an unsigned or non-negative
    // signed integer is stored.
    quint64 customHotkeyModifiers() const;
    bool setCustomHotkeyModifiers(quint64 modifiers);

    // Anything but the string "top": Cursor.
    PanelPosition panelPosition() const;
    bool setPanelPosition(PanelPosition position);

    // True unless a Boolean false is stored.
    bool notchActive() const;
    bool setNotchActive(bool active);

    // Anything but the string "copyOnly": Insert.
    PasteBehavior pasteBehavior() const;
    bool setPasteBehavior(PasteBehavior behavior);

    // Missing or not a raw value: Unlimited.
    HistoryDuration historyDuration() const;
    bool setHistoryDuration(HistoryDuration duration);

    // Application ids whose clipboard content is never recorded; the known password managers
    // (passwordManagerIds) unless a string list is stored.
    QStringList excludedAppBundleIDs() const;
    bool setExcludedAppBundleIDs(const QStringList& appIds);
    // The application ids of the password managers that have desktop entries on Linux.
    static QStringList passwordManagerIds();
    // Once per user: a stored list of excluded applications gains the password managers it
    // lacks. Recorded in the settings, so that one the user removes later stays removed.
    void excludePasswordManagersOnce();

    // Whether recording is paused, and until when (wall-clock time, UTC): std::nullopt for a
    // pause until resumed. A pause whose end has passed reads as no pause.
    bool recordingPaused(const QDateTime& now) const;
    std::optional<QDateTime> recordingPausedUntil() const;
    // `until` std::nullopt: until resumed.
    bool pauseRecording(const std::optional<QDateTime>& until);
    bool resumeRecording();

    // Whether copied texts are checked for secrets that carry no hint: true unless a
    // Boolean false is stored.
    bool recognizeSecrets() const;
    bool setRecognizeSecrets(bool enabled);
    // The kinds of secret turned off one by one; the raw values stored that name no kind
    // are passed over.
    QList<SecretKind> secretKindsNotRecognized() const;
    bool setSecretKindsNotRecognized(const QList<SecretKind>& kinds);
    // What copied texts are checked for: every kind not turned off, none when recognition is off.
    QList<SecretKind> recognizedSecretKinds() const;

    // Whether what is selected with the mouse (the primary selection) is recorded too: false
    // unless a Boolean true is stored.
    bool capturePrimarySelection() const;
    bool setCapturePrimarySelection(bool enabled);

    // True unless a Boolean false is stored.
    bool soundOnPaste() const;
    bool setSoundOnPaste(bool enabled);

    // False unless a Boolean true is stored.
    bool hapticsOnPaste() const;
    bool setHapticsOnPaste(bool enabled);

    // Missing or not a raw value: Medium.
    PanelSize panelSize() const;
    bool setPanelSize(PanelSize size);

    // Points added to the floating panel's height; any number or numeric string, 0 when
    // missing, unconvertible or not finite.
    double cursorExtraHeight() const;
    bool setCursorExtraHeight(double points);

    // Opacity of the floating panel; 1.0 unless a finite double from 0 to 1 is stored.
    double cursorTransparency() const;
    bool setCursorTransparency(double opacity);

    // Plain Boolean readings: false when missing; numbers and "true"/"yes"/"1" convert.
    bool onboardingCompleted() const;
    bool setOnboardingCompleted(bool completed);
    bool loginItemDefaultApplied() const;
    bool setLoginItemDefaultApplied(bool applied);

    // Where the update check reads the release feed; defaultUpdateFeedUrl unless a string is
    // stored. Whether the URL may be used is the update check's decision.
    static QString defaultUpdateFeedUrl();
    QString updateFeedUrl() const;
    bool setUpdateFeedUrl(const QString& url);

    // Automatic update checks: off unless the user said yes (a Boolean true is stored).
    bool automaticUpdateChecks() const;
    bool setAutomaticUpdateChecks(bool enabled);
    // Whether the user was asked about automatic checks (a Boolean true is stored).
    bool automaticUpdateChecksAsked() const;
    bool setAutomaticUpdateChecksAsked(bool asked);

Q_SIGNALS:
    // Once for each key (one of SettingsKey) whose stored value changed: through a writer
    // here or on another AppSettings of the same store (before the writer returns), or
    // through another store or an edit of the file (as soon as the file is complete again).
    // The readers already give the new value. Writing the value that is already stored
    // emits nothing. The key's reader may still give what it gave before, e.g. when one
    // unusable value replaces another.
    void changed(const QString& key);

private:
    template <typename Choice>
    Choice choice(const QString& key, Choice fallback) const;
    bool strictBool(const QString& key, bool fallback) const;

    SettingsStore& m_store;
};

} // namespace vantor
