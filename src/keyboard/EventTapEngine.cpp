#include "keyboard/EventTapEngine.h"

#include "keyboard/KeyCodes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantor {

using platform::KeyGrab;
using platform::TapEvent;
using platform::TapGrabs;

namespace {

// Shortcuts of the desktop itself (Ctrl+A, Z, X, C, V, Q, W, Tab, Space): recording them as
// the trigger would take them from every application, so they keep the recording going.
constexpr std::array<qint64, 9> reservedPrimaryKeyCodes = {
    KeyCode::A, KeyCode::Z, KeyCode::X, KeyCode::C, KeyCode::V,
    KeyCode::Q, KeyCode::W, KeyCode::Tab, KeyCode::Space,
};

bool isReservedPrimaryKey(qint64 keyCode)
{
    return std::find(reservedPrimaryKeyCodes.begin(), reservedPrimaryKeyCodes.end(), keyCode)
           != reservedPrimaryKeyCodes.end();
}

bool isAltKey(qint64 keyCode)
{
    return keyCode == KeyCode::LeftAlt || keyCode == KeyCode::RightAlt;
}

// `keyCode` with every modifier set that contains `required`.
void addEveryModifierSet(QList<KeyGrab>& keys, qint64 keyCode, quint64 required)
{
    static constexpr std::array<quint64, 4> bits = {Modifier::Shift, Modifier::Control, Modifier::Alt,
                                                    Modifier::Super};
    for (unsigned combination = 0; combination < (1u << bits.size()); ++combination) {
        quint64 modifiers = 0;
        for (std::size_t i = 0; i < bits.size(); ++i) {
            if (combination & (1u << i))
                modifiers |= bits[i];
        }
        if ((modifiers & required) == required)
            keys.append({keyCode, modifiers});
    }
}

// The configuration fields the grabs depend on (the panel state is not among them).
auto grabFields(const TapConfig& config)
{
    return std::tuple(config.isRecording, config.hotkey, config.customKeyCode, config.customModifiers);
}

} // namespace

EventTapEngine::EventTapEngine(Clock clock) : m_clock(std::move(clock))
{
}

double EventTapEngine::systemUptime()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool EventTapEngine::updateConfig(const std::function<void(TapConfig&)>& change)
{
    return m_config.with([&](TapConfig& config) {
        const auto before = grabFields(config);
        change(config);
        return before != grabFields(config);
    });
}

TapGrabs EventTapEngine::wantedGrabs() const
{
    return grabsFor(m_config.get(), m_clock() < m_armedUntil);
}

// An armed double tap expires between two events: the input thread wakes up for it, so
// that V is not held by a grab once it no longer triggers.
std::optional<std::chrono::milliseconds> EventTapEngine::grabsExpireIn() const
{
    const double remaining = m_armedUntil - m_clock();
    if (remaining <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(qint64(std::ceil(remaining * 1000.0)) + 1);
}

// ---- decisions

TapGrabs EventTapEngine::grabsFor(const TapConfig& config, bool armed)
{
    TapGrabs grabs;
    grabs.keyboard = config.isRecording;
    switch (config.hotkey) {
    case HotkeyChoice::OptionV:
        addEveryModifierSet(grabs.keys, KeyCode::V, Modifier::Alt);
        break;
    case HotkeyChoice::OptionC:
        addEveryModifierSet(grabs.keys, KeyCode::C, Modifier::Alt);
        break;
    case HotkeyChoice::DoubleOptionV:
        if (armed)
            addEveryModifierSet(grabs.keys, KeyCode::V, 0);
        break;
    case HotkeyChoice::Custom:
        // Bits outside the modifier set never match a key press, so there is nothing to take.
        if (config.customKeyCode && *config.customKeyCode >= 0 && (config.customModifiers & ~Modifier::Mask) == 0)
            grabs.keys.append({*config.customKeyCode, config.customModifiers});
        break;
    }
    return grabs;
}

EventTapEngine::Decision EventTapEngine::handle(const TapEvent& event)
{
    const TapConfig config = m_config.get();
    const double now = m_clock();
    Decision decision;
    switch (event.type) {
    case TapEvent::Type::FlagsChanged:
        handleFlagsChanged(event, now, decision);
        break;
    case TapEvent::Type::KeyDown:
        handleKeyDown(event, config, now, decision);
        break;
    case TapEvent::Type::MouseDown:
        decision.report = Report::MouseDown;
        break;
    case TapEvent::Type::MouseUp:
        decision.report = Report::MouseUp;
        break;
    case TapEvent::Type::PointerMoved:
        handlePointerMoved(event, config, decision);
        break;
    case TapEvent::Type::ShortcutActivated:
        // A trigger being recorded waits for keys; the desktop's shortcut is none.
        if (!config.isRecording)
            fireTrigger(decision);
        break;
    case TapEvent::Type::KeyUp:
        break;
    }
    return decision;
}

// Only crossings are reported: a moving pointer would otherwise wake the main thread
// hundreds of times a second.
void EventTapEngine::handlePointerMoved(const TapEvent& event, const TapConfig& config, Decision& decision)
{
    qsizetype zone = -1;
    for (qsizetype i = 0; i < config.pointerZones.size() && zone < 0; ++i) {
        if (config.pointerZones.at(i).contains(event.globalPosition))
            zone = i;
    }
    if (zone == m_pointerZone)
        return;
    m_pointerZone = zone;
    decision.report = Report::PointerZone;
}

void EventTapEngine::handleFlagsChanged(const TapEvent& event, double now, Decision& decision)
{
    if (!isAltKey(event.keyCode)) {
        disarm();
        return;
    }
    const bool down = (event.flags & Modifier::Alt) != 0;
    if (down && !m_optionWasDown) {
        if (now - m_lastOptionTapAt < doubleTapWindow) {
            m_armedUntil = now + armedWindow;
            m_lastOptionTapAt = 0;
        } else {
            m_lastOptionTapAt = now;
        }
    }
    m_optionWasDown = down;
    decision.report = Report::OptionState;
    decision.optionDown = down;
}

void EventTapEngine::handleKeyDown(const TapEvent& event, const TapConfig& config, double now, Decision& decision)
{
    const qint64 keyCode = event.keyCode;
    const quint64 flags = event.flags;
    decision.vPressed = keyCode == KeyCode::V;
    if (config.isRecording) {
        decision.swallow = handleRecording(keyCode, flags, decision);
        return;
    }
    // Another program's grab took this press: it is theirs, not a command of ours.
    if (event.takenByOther) {
        disarm();
        return;
    }
    if (keyCode == KeyCode::Escape && config.panelOpen) {
        decision.report = Report::Escape;
        decision.swallow = true;
        return;
    }
    if (config.hotkey == HotkeyChoice::Custom && config.customKeyCode == keyCode
        && (flags & Modifier::Mask) == config.customModifiers) {
        fireTrigger(decision);
        return;
    }
    if (config.panelOpen && (flags & Modifier::Command) == 0) {
        if (const auto navKey = NavKey::fromKeyCode(keyCode)) {
            // A digit typed into the search field belongs to the search.
            if (navKey->isDigit() && config.searchFocused)
                return;
            decision.report = Report::Navigation;
            decision.navKey = navKey;
            decision.swallow = true;
            return;
        }
    }
    if (handleTrigger(keyCode, flags, config, now, decision))
        return;
    m_lastOptionTapAt = 0;
    if (keyCode != KeyCode::V)
        m_armedUntil = 0;
}

bool EventTapEngine::handleRecording(qint64 keyCode, quint64 flags, Decision& decision)
{
    if (keyCode == KeyCode::Escape) {
        m_config.with([](TapConfig& config) { config.isRecording = false; });
        decision.report = Report::RecordingCancelled;
        return true;
    }
    const quint64 modifiers = flags & Modifier::Mask;
    // Plain typing and the desktop's own shortcuts keep the recording going.
    if ((flags & Modifier::Command) == 0)
        return true;
    if (modifiers == Modifier::Primary && isReservedPrimaryKey(keyCode))
        return true;
    m_config.with([](TapConfig& config) { config.isRecording = false; });
    decision.report = Report::RecordingCaptured;
    decision.capturedKeyCode = keyCode;
    decision.capturedModifiers = modifiers;
    return true;
}

// The three fixed triggers; true when the key was one of theirs (decided).
bool EventTapEngine::handleTrigger(qint64 keyCode, quint64 flags, const TapConfig& config, double now,
                                   Decision& decision)
{
    const bool altHeld = (flags & Modifier::Alt) != 0;
    if (config.hotkey == HotkeyChoice::OptionV && keyCode == KeyCode::V) {
        if (altHeld)
            fireTrigger(decision);
        else
            m_lastOptionTapAt = 0;
        return true;
    }
    if (config.hotkey == HotkeyChoice::OptionC && keyCode == KeyCode::C) {
        if (altHeld)
            fireTrigger(decision);
        else
            disarm();
        return true;
    }
    if (config.hotkey == HotkeyChoice::DoubleOptionV && keyCode == KeyCode::V) {
        if (now < m_armedUntil)
            fireTrigger(decision);
        else
            m_lastOptionTapAt = 0;
        return true;
    }
    return false;
}

void EventTapEngine::fireTrigger(Decision& decision)
{
    disarm();
    decision.report = Report::Trigger;
    decision.swallow = true;
}

void EventTapEngine::disarm()
{
    m_lastOptionTapAt = 0;
    m_armedUntil = 0;
}

} // namespace vantor
