#pragma once

#include "keyboard/EventTapEngine.h"
#include "keyboard/NavKey.h"
#include "platform/TapObstacle.h"
#include "platform/TapPolicy.h"

#include <QObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <memory>

namespace vantor {

class AppSettings;
namespace platform {
class InputObserver;
class TriggerSource;
} // namespace platform

// How often a trigger source or input observer that cannot run is tried again.
struct HotkeyMonitorIntervals {
    std::chrono::milliseconds retry{3000};
};

// What the rest of the application sees of the keyboard. Runs the backend's trigger source
// and input observer (either may be absent) with the event tap engine's decisions, loads the
// trigger settings into its configuration, passes the panel state it is told on to it, keeps
// retrying while they cannot run, relays every decision of the backend's input thread to the
// main thread as a signal, and stores a newly recorded custom trigger. Main thread only.
class HotkeyMonitor : public QObject, private platform::TapPolicy {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
public:
    struct PanelState {
        bool open = false;
        bool searchFocused = false;
    };

    using Intervals = HotkeyMonitorIntervals;

    // On X11 `trigger` and `observer` are one object.
    HotkeyMonitor(AppSettings& settings, std::shared_ptr<platform::TriggerSource> trigger,
                  std::shared_ptr<platform::InputObserver> observer, Intervals intervals = {},
                  QObject* parent = nullptr);
    ~HotkeyMonitor() override;

    // Whether a panel is open and its search field has focus, (false, false) until told
    // otherwise. The next key press is decided by it; owners of panels call it whenever a
    // panel opens or closes or its search focus changes.
    void setPanelState(PanelState state);

    // Starts the trigger source and the input observer, or starts waiting for them to
    // become possible.
    void start();
    // start(), then, if the trigger source still does not run, asks the desktop for the
    // permission.
    void requestAccessibility();

    // The trigger source runs: the desktop lets Vantor take keys (it may run without
    // holding the trigger).
    bool isTapRunning() const;
    // The trigger source runs and holds the trigger, so its keys open the panel.
    // Otherwise the panel is opened by `vantor toggle`.
    bool isTriggerActive() const;
    // The input observer runs: the keys and clicks of other windows are seen.
    bool observesInput() const;
    // While the trigger source does not run: what the desktop tells stands in its way (of
    // the input observer where there is no trigger source). Asks the desktop.
    platform::TapObstacle obstacle() const;
    // The trigger's keys and those of an open panel (Escape, navigation, clicks elsewhere)
    // come from here: the trigger is active and the keys are observed. Otherwise a panel
    // takes the keyboard and reads them itself, and the trigger that opened it (the
    // desktop's shortcut) was not seen.
    bool bringsPanelKeys() const { return isTriggerActive() && observesInput(); }

    // Recording a custom trigger: the next qualifying key press is captured and stored.
    bool isRecording() const { return m_isRecording; }
    void startRecording();
    // Only while recording: ends it without a capture.
    void cancelRecording();

    // Areas of the screen (global coordinates) whose entering and leaving by the pointer is
    // reported by pointerZoneChanged; none at first.
    void setPointerZones(const QList<QRect>& zones);

    // Reads the trigger settings into the engine again; connect it to their change.
    Q_SLOT void reloadTriggerConfiguration();

    EventTapEngine& engine() { return m_engine; }

Q_SIGNALS:
    // The configured trigger was pressed.
    void trigger();
    // Escape while a panel is open.
    void escape();
    // A navigation key while a panel is open.
    void navigationKey(vantor::NavKey key);
    // A recording ended, captured or cancelled.
    void recordingFinished();
    // An Alt key went down (true) or up (false).
    void optionState(bool down);
    // The V key was pressed anywhere.
    void vPressed();
    // The permission was withdrawn while the trigger source ran.
    void trustLost();
    // A mouse button went down anywhere on the screen.
    void mouseDown(int button, QPoint globalPosition);
    // A mouse button was released anywhere on the screen.
    void mouseUp(int button, QPoint globalPosition);
    // The pointer entered or left one of the zones of setPointerZones; where it is now.
    void pointerZoneChanged(QPoint globalPosition);
    void isRecordingChanged();
    // isTapRunning(), isTriggerActive() or observesInput() may have changed.
    void triggerActiveChanged();

private:
    // platform::TapPolicy, on the backend's input thread.
    void decide(const platform::TapEvent& event) override;
    platform::TapGrabs wantedGrabs() override { return m_engine.wantedGrabs(); }
    std::optional<std::chrono::milliseconds> grabsExpireIn() override { return m_engine.grabsExpireIn(); }
    void triggerHeldChanged(bool held) override;
    void inputLost() override;

    bool startInput();
    void stopInput();
    void retryStart();
    void updateConfig(const std::function<void(TapConfig&)>& change);
    void relay(const EventTapEngine::Decision& decision, const platform::TapEvent& event);
    void setRecording(bool recording);
    void storeCapture(qint64 keyCode, quint64 modifiers);
    void handleTrustLost();
    template <typename Work>
    void onMainThread(Work&& work);

    AppSettings& m_settings;
    EventTapEngine m_engine;
    const std::shared_ptr<platform::TriggerSource> m_trigger;
    const std::shared_ptr<platform::InputObserver> m_observer;
    const Intervals m_intervals;
    QTimer* m_retryTimer = nullptr;
    bool m_isRecording = false;
};

} // namespace vantor
