#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>


namespace vantor {

class AppSettings;
class AutostartEntry;
class HotkeyMonitor;
namespace platform {
class DesktopEntries;
class KeyboardLayout;
} // namespace platform

// The observable settings behind the settings window. Every stored property reads through
// AppSettings, so a change made anywhere (the window, `vantor config`, the file by hand)
// shows at once, and every assignment is checked with the rules `vantor config` uses before
// it is stored. Choices are their stored raw values ("optionV", "cursor", ...). Main thread
// only.
class SettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString hotkey READ hotkey WRITE setHotkey NOTIFY changed)
    Q_PROPERTY(QString position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(bool notchActive READ notchActive WRITE setNotchActive NOTIFY changed)
    Q_PROPERTY(QString pasteBehavior READ pasteBehavior WRITE setPasteBehavior NOTIFY changed)
    Q_PROPERTY(QString historyDuration READ historyDuration WRITE setHistoryDuration NOTIFY changed)
    Q_PROPERTY(QStringList excludedApps READ excludedApps NOTIFY changed)
    Q_PROPERTY(bool soundOnPaste READ soundOnPaste WRITE setSoundOnPaste NOTIFY changed)
    // Whether copies are checked for secrets that carry no hint, and the kinds turned off
    // (raw values of SecretKind).
    Q_PROPERTY(bool recognizeSecrets READ recognizeSecrets WRITE setRecognizeSecrets NOTIFY changed)
    Q_PROPERTY(QStringList secretKindsOff READ secretKindsOff NOTIFY changed)
    // Whether mouse selections are recorded too, and whether the desktop lets them be.
    Q_PROPERTY(bool capturePrimarySelection READ capturePrimarySelection WRITE setCapturePrimarySelection NOTIFY changed)
    Q_PROPERTY(bool primarySelectionAvailable READ primarySelectionAvailable CONSTANT)
    Q_PROPERTY(QString panelSize READ panelSize WRITE setPanelSize NOTIFY changed)
    Q_PROPERTY(double cursorExtraHeight READ cursorExtraHeight WRITE setCursorExtraHeight NOTIFY changed)
    Q_PROPERTY(double cursorTransparency READ cursorTransparency WRITE setCursorTransparency NOTIFY changed)
    Q_PROPERTY(bool automaticUpdates READ automaticUpdates WRITE setAutomaticUpdates NOTIFY changed)
    Q_PROPERTY(bool automaticUpdatesAsked READ automaticUpdatesAsked NOTIFY changed)
    Q_PROPERTY(QString customHotkeyText READ customHotkeyText NOTIFY changed)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString launchAtLoginError READ launchAtLoginError NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY accessibilityChanged)
    // Whether the top-edge panel peeks out as the pointer touches the edge: only where the
    // keyboard layer sees the pointer (X11); elsewhere "top" opens the whole panel there.
    Q_PROPERTY(bool peeksAtTopEdge READ peeksAtTopEdge NOTIFY accessibilityChanged)
    Q_PROPERTY(QString accessibilityHint READ accessibilityHint NOTIFY accessibilityChanged)
    Q_PROPERTY(bool isRecordingHotkey READ isRecordingHotkey NOTIFY recordingChanged)
    Q_PROPERTY(bool canReplayOnboarding READ canReplayOnboarding CONSTANT)
    Q_PROPERTY(bool frontApplicationKnown READ frontApplicationKnown CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    // Whether recording is paused (a RecordingPause: paused, statusText, toggle()); null
    // where there is none.
    Q_PROPERTY(QObject* recordingPause READ recordingPause CONSTANT)
    // What is never stored, and where the history lives on disk with its permissions.
    Q_PROPERTY(QString privacyStatement READ privacyStatement CONSTANT)

public:
    SettingsModel(AppSettings& settings, AutostartEntry& autostart, const platform::DesktopEntries& applications,
                  const platform::KeyboardLayout* layout, QString version, QObject* parent = nullptr);

    // Recording and the keyboard-access state go through `monitor` from now on.
    void attach(HotkeyMonitor* monitor);

    // The window offers to replay the first-run introduction (replayOnboardingRequested) only
    // once this was called, before the window is made.
    void offerOnboardingReplay() { m_replayOffered = true; }
    // The desktop tells nothing of the application in front (a Wayland compositor without
    // foreign-toplevel): the privacy page says that excluded applications cannot be
    // recognised. Before the window is made.
    void reportFrontApplicationUnknown() { m_frontApplicationKnown = false; }
    // Before the window is made.
    void setRecordingPause(QObject* pause) { m_recordingPause = pause; }
    QObject* recordingPause() const { return m_recordingPause; }
    // Where the history lives, read from the disk now: the privacy statement names it.
    // Before the window is made; without it the statement names the usual place.
    void setDataDirectory(const QString& directory) { m_dataDirectory = directory; }
    QString privacyStatement() const;
    // The desktop lets the primary selection be watched: the privacy page offers it. Before
    // the window is made.
    void offerPrimarySelection() { m_primarySelectionAvailable = true; }

    QString hotkey() const;
    void setHotkey(const QString& raw);
    QString position() const;
    void setPosition(const QString& raw);
    bool notchActive() const;
    void setNotchActive(bool active);
    QString pasteBehavior() const;
    void setPasteBehavior(const QString& raw);
    QString historyDuration() const;
    void setHistoryDuration(const QString& raw);
    QStringList excludedApps() const;
    bool soundOnPaste() const;
    void setSoundOnPaste(bool enabled);
    bool recognizeSecrets() const;
    void setRecognizeSecrets(bool enabled);
    QStringList secretKindsOff() const;
    // Turns the recognition of one kind of secret (a raw value) on or off.
    Q_INVOKABLE void setSecretKindRecognized(const QString& kind, bool recognized);
    bool capturePrimarySelection() const;
    void setCapturePrimarySelection(bool enabled);
    bool primarySelectionAvailable() const { return m_primarySelectionAvailable; }
    QString panelSize() const;
    void setPanelSize(const QString& raw);
    double cursorExtraHeight() const;
    void setCursorExtraHeight(double points);
    double cursorTransparency() const;
    void setCursorTransparency(double opacity);
    bool automaticUpdates() const;
    void setAutomaticUpdates(bool enabled);
    bool automaticUpdatesAsked() const;
    // "–" without a recorded trigger, else e.g. "Ctrl+Alt+K".
    QString customHotkeyText() const;

    // Read from the autostart entry every time.
    bool launchAtLogin() const;
    // Empty, or why the last change of launchAtLogin failed.
    QString launchAtLoginError() const { return m_launchAtLoginError; }
    void setLaunchAtLogin(bool enabled);

    // The keyboard access works: the tap runs (the X server offers RECORD and XTEST).
    bool accessibilityGranted() const;
    bool peeksAtTopEdge() const;
    // Without a known shortcut settings program: how to bind `vantor toggle` by hand.
    QString accessibilityHint() const { return m_accessibilityHint; }
    bool isRecordingHotkey() const;
    bool canReplayOnboarding() const { return m_replayOffered; }
    bool frontApplicationKnown() const { return m_frontApplicationKnown; }
    QString version() const { return m_version; }

    // The label of a trigger choice in the picker: "Alt+V", ..., "Custom".
    Q_INVOKABLE QString hotkeyChoiceLabel(const QString& raw) const;
    Q_INVOKABLE void startRecording();
    // Only while recording: ends it, the stored trigger stays.
    Q_INVOKABLE void cancelRecording();
    Q_INVOKABLE void removeExcludedApp(const QString& appId);
    // Appends the ids not yet excluded, in order; returns how many were added.
    Q_INVOKABLE int addExcludedApps(const QStringList& appIds);
    // The installed applications as {id, name, icon, excluded}, sorted by name.
    Q_INVOKABLE QVariantList installedApplications() const;
    // The application's name from its desktop entry, else the id itself.
    Q_INVOKABLE QString appDisplayName(const QString& appId) const;
    // Whether it has a desktop entry here.
    Q_INVOKABLE bool appInstalled(const QString& appId) const;
    // Its icon (theme name or path), empty when it is not installed.
    Q_INVOKABLE QString appIcon(const QString& appId) const;
    // Restarts the keyboard access and opens the desktop's shortcut settings, or, where
    // there are none, tells how to bind `vantor toggle` (accessibilityHint).
    Q_INVOKABLE void openAccessibilitySettings();
    Q_INVOKABLE void answerAutomaticUpdates(bool enabled);
    Q_INVOKABLE void replayOnboarding();

Q_SIGNALS:
    void changed();
    void launchAtLoginChanged();
    void accessibilityChanged();
    void recordingChanged();
    // "Replay the introduction" was chosen in the window.
    void replayOnboardingRequested();

private:

    AppSettings& m_settings;
    AutostartEntry& m_autostart;
    const platform::DesktopEntries& m_applications;
    const platform::KeyboardLayout* m_layout;
    QString m_version;
    QPointer<HotkeyMonitor> m_monitor;
    QString m_launchAtLoginError;
    QString m_accessibilityHint;
    bool m_replayOffered = false;
    bool m_frontApplicationKnown = true;
    QPointer<QObject> m_recordingPause;
    QString m_dataDirectory;
    bool m_primarySelectionAvailable = false;
};

} // namespace vantor
