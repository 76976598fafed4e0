#pragma once

#include "common/Locked.h"
#include "keyboard/NavKey.h"
#include "keyboard/TapConfig.h"
#include "platform/TapEvent.h"

#include <chrono>
#include <functional>
#include <optional>

namespace vantor {

// Decides which of the session's keys and clicks become commands: the configured trigger
// (plain combinations, the Alt Alt V double tap, a recorded custom one), Escape and the
// navigation keys while a panel is open, the capture of a new custom trigger, and the few
// reports an open panel needs. It also says which key combinations must be kept from the
// focused application meanwhile, so that the two agree. It knows nothing of panels,
// settings or threads: it works on the TapConfig snapshot its owner keeps current, and the
// backend's input thread asks it one event at a time.
class EventTapEngine final {
public:
    // Seconds of a monotonic clock.
    using Clock = std::function<double()>;

    // What handle() decided about one event.
    enum class Report {
        None,
        Trigger,
        Escape,
        Navigation,
        OptionState,
        RecordingCancelled,
        RecordingCaptured,
        MouseDown, // a mouse button went down anywhere (outside clicks close the panels)
        MouseUp, // a mouse button was released anywhere (a drag-and-drop ends with it)
        PointerZone, // the pointer entered or left one of TapConfig::pointerZones
    };
    struct Decision {
        bool swallow = false;
        bool vPressed = false; // the V key went down (reported before any report below)
        Report report = Report::None;
        std::optional<NavKey> navKey; // Navigation
        bool optionDown = false; // OptionState
        qint64 capturedKeyCode = -1; // RecordingCaptured
        quint64 capturedModifiers = 0; // RecordingCaptured
        bool operator==(const Decision&) const = default;
    };

    static constexpr double doubleTapWindow = 0.35;
    static constexpr double armedWindow = 1.5;

    explicit EventTapEngine(Clock clock = systemUptime);

    // The configuration the next event is decided by. Any thread.
    TapConfig config() const { return m_config.get(); }
    // Changes the configuration in one locked step. Any thread. True when the wanted grabs
    // may have changed (the trigger or the recording), so that they must be asked for again.
    bool updateConfig(const std::function<void(TapConfig&)>& change);

    // The decision for one event: updates the double-tap, recording and pointer-zone state
    // and says whether the event is swallowed and what it reports. One thread at a time
    // (the input thread).
    Decision handle(const platform::TapEvent& event);

    // The combinations to keep from the focused application now, and how long that holds
    // without another event (while a double Alt tap is armed). Same thread as handle().
    platform::TapGrabs wantedGrabs() const;
    std::optional<std::chrono::milliseconds> grabsExpireIn() const;

    // The key combinations that have to be taken for `config`; `armed` says whether a double
    // Alt tap is armed. Every combination that handle() turns into a command while no panel
    // is open is in it; no other one is. The first entry is the trigger's own combination
    // (the fewest modifiers); the others are it with more modifiers held.
    static platform::TapGrabs grabsFor(const TapConfig& config, bool armed);

    static double systemUptime();

private:
    void handleFlagsChanged(const platform::TapEvent& event, double now, Decision& decision);
    void handlePointerMoved(const platform::TapEvent& event, const TapConfig& config, Decision& decision);
    void handleKeyDown(const platform::TapEvent& event, const TapConfig& config, double now,
                       Decision& decision);
    bool handleRecording(qint64 keyCode, quint64 flags, Decision& decision);
    bool handleTrigger(qint64 keyCode, quint64 flags, const TapConfig& config, double now,
                       Decision& decision);
    void fireTrigger(Decision& decision);
    void disarm();

    const Clock m_clock;
    Locked<TapConfig> m_config;

    // Input thread only.
    bool m_optionWasDown = false;
    double m_lastOptionTapAt = 0; // 0: none
    double m_armedUntil = 0; // 0: not armed
    // The zone of TapConfig::pointerZones the pointer was last seen in; -1 outside all.
    qsizetype m_pointerZone = -1;
};

} // namespace vantor
