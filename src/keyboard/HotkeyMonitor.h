#pragma once

#include "keyboard/EventTapEngine.h"
#include "keyboard/NavKey.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace vantor {

class AppSettings;

// How often the panel state is mirrored into the tap, and how often a tap that cannot run is
// tried again.
struct HotkeyMonitorIntervals {
    std::chrono::milliseconds mirror{80};
    std::chrono::milliseconds retry{3000};
};

// What the rest of the application sees of the keyboard. Owns the event tap engine, loads the
// trigger settings into its configuration, mirrors the panel state into it, keeps retrying
// while the tap cannot run, relays every report of the tap thread to the main thread as a
// signal, and stores a newly recorded custom trigger. Main thread only.
class HotkeyMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
public:
    struct PanelState {
        bool open = false;
        bool searchFocused = false;
    };
    using PanelStateProvider = std::function<PanelState()>;

    using Intervals = HotkeyMonitorIntervals;

    HotkeyMonitor(AppSettings& settings, std::unique_ptr<EventTapEngine> engine, Intervals intervals = {},
                  QObject* parent = nullptr);
    ~HotkeyMonitor() override;

    // Whether a panel is open and its search field has focus; (false, false) when unset.
    void setPanelStateProvider(PanelStateProvider provider) { m_panelStateProvider = std::move(provider); }

    // Connects and starts the engine, or starts waiting for the tap to become possible.
    void start();
    // start(), then, if the tap still does not run, asks the desktop for the permission.
    void requestAccessibility();

    // The tap runs (the permission is effective).
    bool isTapRunning() const { return m_engine->isRunning(); }

    // Recording a custom trigger: the next qualifying key press is captured and stored.
    bool isRecording() const { return m_isRecording; }
    void startRecording();
    // Only while recording: ends it without a capture.
    void cancelRecording();

    EventTapEngine& engine() { return *m_engine; }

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
    // The permission was withdrawn while the tap ran.
    void trustLost();
    // A mouse button went down anywhere on the screen.
    void mouseDown(int button, QPoint globalPosition);
    void isRecordingChanged();

private:
    void connectEngine();
    void reloadTriggerConfiguration();
    void refreshMirror();
    void retryStart();
    void setRecording(bool recording);
    void storeCapture(qint64 keyCode, quint64 modifiers);
    void handleTrustLost();
    template <typename Work>
    void onMainThread(Work&& work);

    AppSettings& m_settings;
    std::unique_ptr<EventTapEngine> m_engine;
    const Intervals m_intervals;
    PanelStateProvider m_panelStateProvider;
    QTimer* m_retryTimer = nullptr;
    QTimer* m_mirrorTimer = nullptr;
    bool m_isRecording = false;
};

} // namespace vantor
