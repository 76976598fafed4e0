#include "KeyboardTestSupport.h"

#include "keyboard/EventTapEngine.h"
#include "keyboard/KeyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

using test::flagsChanged;
using test::keyDown;
using Decision = EventTapEngine::Decision;
using Report = EventTapEngine::Report;
using platform::TapEvent;

constexpr quint64 Shift = Modifier::Shift;
constexpr quint64 Ctrl = Modifier::Control;
constexpr quint64 Alt = Modifier::Alt;
constexpr quint64 Super = Modifier::Super;
constexpr quint64 CapsLockBit = 0x10000; // outside the modifier set

// ---- expected decisions

Decision passes(bool v = false)
{
    Decision d;
    d.vPressed = v;
    return d;
}

Decision swallowed(bool v = false)
{
    Decision d = passes(v);
    d.swallow = true;
    return d;
}

Decision reported(Report report, bool swallow, bool v = false)
{
    Decision d = passes(v);
    d.swallow = swallow;
    d.report = report;
    return d;
}

Decision triggers(bool v) { return reported(Report::Trigger, true, v); }
Decision escapes() { return reported(Report::Escape, true); }
Decision cancels() { return reported(Report::RecordingCancelled, true); }

Decision navigates(NavKey key)
{
    Decision d = reported(Report::Navigation, true);
    d.navKey = key;
    return d;
}

Decision captures(qint64 keyCode, quint64 modifiers, bool v = false)
{
    Decision d = reported(Report::RecordingCaptured, true, v);
    d.capturedKeyCode = keyCode;
    d.capturedModifiers = modifiers;
    return d;
}

Decision optionState(bool down)
{
    Decision d = reported(Report::OptionState, false);
    d.optionDown = down;
    return d;
}

// ---- steps

struct Step {
    double at;
    TapEvent event;
    Decision expected;
};
using Steps = std::vector<Step>;

Steps operator+(Steps a, const Steps& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Steps key(double at, qint64 keyCode, quint64 flags, Decision expected)
{
    return {{at, keyDown(keyCode, flags), expected}};
}

// Alt pressed and released 50 ms later; `code` picks the left or right key.
// A press another program's grab received (a lock variant of the trigger it holds).
Steps takenKey(double at, qint64 keyCode, quint64 flags, Decision expected)
{
    TapEvent event = keyDown(keyCode, flags);
    event.takenByOther = true;
    return {{at, event, expected}};
}

Steps altTap(double at, qint64 code = KeyCode::LeftAlt)
{
    return {{at, flagsChanged(code, Alt), optionState(true)}, {at + 0.05, flagsChanged(code, 0), optionState(false)}};
}

Steps altDown(double at, qint64 code = KeyCode::LeftAlt)
{
    return {{at, flagsChanged(code, Alt), optionState(true)}};
}

Steps shortcut(double at, Decision expected)
{
    TapEvent event;
    event.type = TapEvent::Type::ShortcutActivated;
    return {{at, event, expected}};
}

Steps modifierChange(double at, qint64 code, quint64 flags)
{
    return {{at, flagsChanged(code, flags), passes()}};
}

// Two Alt taps 0.25 s apart: armed from 1024.25 until 1025.75 (times exact in binary).
Steps armDoubleAlt() { return altTap(1024.0) + altTap(1024.25); }

// ---- configurations

TapConfig withHotkey(HotkeyChoice hotkey)
{
    TapConfig config;
    config.hotkey = hotkey;
    return config;
}

TapConfig panel(bool searchFocused)
{
    TapConfig config;
    config.panelOpen = true;
    config.searchFocused = searchFocused;
    return config;
}

TapConfig recording(bool panelOpen = false)
{
    TapConfig config;
    config.isRecording = true;
    config.panelOpen = panelOpen;
    return config;
}

TapConfig custom(std::optional<qint64> keyCode, quint64 modifiers)
{
    TapConfig config = withHotkey(HotkeyChoice::Custom);
    config.customKeyCode = keyCode;
    config.customModifiers = modifiers;
    return config;
}

struct DecisionCase {
    std::string name;
    TapConfig config;
    Steps steps;
    std::optional<bool> recordingAfter = std::nullopt;
};

void PrintTo(const DecisionCase& testCase, std::ostream* os)
{
    *os << testCase.name;
}

const TapConfig doubleAlt = withHotkey(HotkeyChoice::DoubleOptionV);
const TapConfig optionV = withHotkey(HotkeyChoice::OptionV);
const TapConfig optionC = withHotkey(HotkeyChoice::OptionC);

const std::vector<DecisionCase> decisionCases = {
    // double Alt, then V
    {"double Alt 0.25 s apart then V 1.25 s later triggers", doubleAlt,
     armDoubleAlt() + key(1025.5, KeyCode::V, 0, triggers(true))},
    {"double Alt 0.34 s apart arms", doubleAlt,
     altTap(1024.0) + altTap(1024.34375) + key(1025.0, KeyCode::V, 0, triggers(true))},
    {"double Alt 0.36 s apart does not arm", doubleAlt,
     altTap(1024.0) + altTap(1024.359375) + key(1024.5, KeyCode::V, 0, passes(true))},
    {"double Alt 0.40 s apart does not arm", doubleAlt,
     altTap(1024.0) + altTap(1024.40) + key(1024.6, KeyCode::V, 0, passes(true))},
    {"V exactly 1.5 s after the second Alt passes", doubleAlt,
     armDoubleAlt() + key(1025.75, KeyCode::V, 0, passes(true))},
    {"V 1.6 s after the second Alt passes", doubleAlt,
     armDoubleAlt() + key(1025.85, KeyCode::V, 0, passes(true))},
    {"Shift between double Alt and V disarms", doubleAlt,
     armDoubleAlt() + modifierChange(1024.5, KeyCode::LeftShift, Shift) + key(1024.6, KeyCode::V, Shift, passes(true))},
    {"Super between double Alt and V disarms", doubleAlt,
     armDoubleAlt() + modifierChange(1024.5, KeyCode::LeftSuper, Super) + key(1024.6, KeyCode::V, Super, passes(true))},
    {"another key between double Alt and V disarms", doubleAlt,
     armDoubleAlt() + key(1024.5, KeyCode::A, 0, passes()) + key(1024.6, KeyCode::V, 0, passes(true))},
    {"V between the two Alt taps breaks the double tap", doubleAlt,
     altTap(1024.0) + key(1024.1, KeyCode::V, 0, passes(true)) + altTap(1024.25)
         + key(1024.5, KeyCode::V, 0, passes(true))},
    {"the trigger disarms: a second V passes", doubleAlt,
     armDoubleAlt() + key(1024.5, KeyCode::V, 0, triggers(true)) + key(1024.6, KeyCode::V, 0, passes(true))},
    {"right Alt taps arm too", doubleAlt,
     altTap(1024.0, KeyCode::RightAlt) + altTap(1024.25, KeyCode::RightAlt) + key(1024.5, KeyCode::V, 0, triggers(true))},
    {"pressing the other Alt while one is held is no second tap", doubleAlt,
     altDown(1024.0) + Steps{{1024.1, flagsChanged(KeyCode::RightAlt, Alt), optionState(true)}}
         + key(1024.2, KeyCode::V, Alt, passes(true))},
    {"V with Alt held again while armed triggers", doubleAlt,
     armDoubleAlt() + altDown(1024.6) + key(1024.7, KeyCode::V, Alt, triggers(true))},
    {"with the fixed Alt+V trigger, double Alt then V passes", optionV,
     armDoubleAlt() + key(1024.5, KeyCode::V, 0, passes(true))},
    {"double Alt then Alt+V still triggers with Alt+V", optionV,
     armDoubleAlt() + altDown(1024.5) + key(1024.6, KeyCode::V, Alt, triggers(true))},

    // Alt+V and Alt+C
    {"Alt+V triggers", optionV, altDown(1024.0) + key(1024.1, KeyCode::V, Alt, triggers(true))},
    {"Alt+Super+V triggers: only Alt counts", optionV, key(1024.0, KeyCode::V, Alt | Super, triggers(true))},
    {"Ctrl+Alt+Shift+V triggers", optionV, key(1024.0, KeyCode::V, Ctrl | Alt | Shift, triggers(true))},
    {"V alone passes", optionV, key(1024.0, KeyCode::V, 0, passes(true))},
    {"Ctrl+V passes", optionV, key(1024.0, KeyCode::V, Ctrl, passes(true))},
    {"Alt+C passes with Alt+V chosen", optionV, key(1024.0, KeyCode::C, Alt, passes())},
    {"Alt+C triggers", optionC, key(1024.0, KeyCode::C, Alt, triggers(false))},
    {"C alone passes", optionC, key(1024.0, KeyCode::C, 0, passes())},
    {"Alt+V passes with Alt+C chosen", optionC, key(1024.0, KeyCode::V, Alt, passes(true))},

    // presses another program's grab received are theirs
    {"Alt+V another program received does not trigger", optionV, takenKey(1024.0, KeyCode::V, Alt, passes(true))},
    {"a custom trigger another program received does not trigger", custom(KeyCode::K, Ctrl | Alt),
     takenKey(1024.0, KeyCode::K, Ctrl | Alt, passes())},
    {"double Alt then a V another program received passes and disarms", doubleAlt,
     armDoubleAlt() + takenKey(1024.5, KeyCode::V, 0, passes(true)) + key(1024.6, KeyCode::V, 0, passes(true))},

    // an open panel
    {"search focused: a digit is typed into the search", panel(true), key(1024.0, KeyCode::Digit5, 0, passes())},
    {"search focused: arrows, Return, Enter and Tab navigate", panel(true),
     key(1024.0, KeyCode::DownArrow, 0, navigates(NavKey::down()))
         + key(1024.1, KeyCode::UpArrow, 0, navigates(NavKey::up()))
         + key(1024.2, KeyCode::Return, 0, navigates(NavKey::activate()))
         + key(1024.3, KeyCode::KeypadEnter, 0, navigates(NavKey::activate()))
         + key(1024.4, KeyCode::Tab, 0, navigates(NavKey::switchTab()))},
    {"search not focused: digits pick rows", panel(false),
     key(1024.0, KeyCode::Digit1, 0, navigates(NavKey::digitKey(1)))
         + key(1024.1, KeyCode::Digit5, 0, navigates(NavKey::digitKey(5)))
         + key(1024.2, KeyCode::Digit9, 0, navigates(NavKey::digitKey(9)))},
    {"digit 0 and keypad digits pass", panel(false),
     key(1024.0, KeyCode::Digit0, 0, passes()) + key(1024.1, KeyCode::Keypad1, 0, passes())},
    {"with Super held digits and arrows pass", panel(false),
     key(1024.0, KeyCode::Digit5, Super, passes()) + key(1024.1, KeyCode::DownArrow, Super, passes())},
    {"with Ctrl or Alt held arrows pass", panel(false),
     key(1024.0, KeyCode::DownArrow, Ctrl, passes()) + key(1024.1, KeyCode::DownArrow, Alt, passes())},
    {"Shift does not stop navigation", panel(false), key(1024.0, KeyCode::Tab, Shift, navigates(NavKey::switchTab()))},
    {"Escape closes an open panel", panel(true), key(1024.0, KeyCode::Escape, 0, escapes())},
    {"the trigger still works with the panel open", panel(true), key(1024.0, KeyCode::V, Alt, triggers(true))},
    {"V in the search field passes", panel(true), key(1024.0, KeyCode::V, 0, passes(true))},
    {"panel closed: Escape, arrows and digits pass", TapConfig{},
     key(1024.0, KeyCode::Escape, 0, passes()) + key(1024.1, KeyCode::DownArrow, 0, passes())
         + key(1024.2, KeyCode::Digit1, 0, passes())},

    // recording a trigger
    {"recording: A alone is swallowed and recording goes on", recording(),
     key(1024.0, KeyCode::A, 0, swallowed()) + key(1024.1, KeyCode::A, Shift, swallowed()), true},
    {"recording: Ctrl+V is swallowed and ignored", recording(), key(1024.0, KeyCode::V, Ctrl, swallowed(true)), true},
    {"recording: the desktop's Ctrl shortcuts are ignored", recording(),
     key(1024.0, KeyCode::A, Ctrl, swallowed()) + key(1024.1, KeyCode::Z, Ctrl, swallowed())
         + key(1024.2, KeyCode::X, Ctrl, swallowed()) + key(1024.3, KeyCode::C, Ctrl, swallowed())
         + key(1024.4, KeyCode::Q, Ctrl, swallowed()) + key(1024.5, KeyCode::W, Ctrl, swallowed())
         + key(1024.6, KeyCode::Tab, Ctrl, swallowed()) + key(1024.7, KeyCode::Space, Ctrl, swallowed()),
     true},
    {"recording: Ctrl+Shift+V is captured", recording(), key(1024.0, KeyCode::V, Ctrl | Shift, captures(9, 0x60000, true)),
     false},
    {"recording: Super+V is captured", recording(), key(1024.0, KeyCode::V, Super, captures(9, 0x100000, true)), false},
    {"recording: Ctrl+Alt+K is captured", recording(), key(1024.0, KeyCode::K, Ctrl | Alt, captures(40, 0xC0000)), false},
    {"recording: Ctrl+K is captured", recording(), key(1024.0, KeyCode::K, Ctrl, captures(40, 0x40000)), false},
    {"recording: flag bits outside the modifier set are not stored", recording(),
     key(1024.0, KeyCode::K, Ctrl | Alt | CapsLockBit, captures(40, 0xC0000)), false},
    {"recording: Alt+V is captured, not triggered", recording(),
     key(1024.0, KeyCode::V, Alt, captures(9, 0x80000, true)), false},
    {"recording: the key after a capture is no longer recorded", recording(),
     key(1024.0, KeyCode::K, Ctrl | Alt, captures(40, 0xC0000)) + key(1024.1, KeyCode::K, Ctrl | Alt, passes()), false},
    {"recording: Escape cancels", recording(), key(1024.0, KeyCode::Escape, 0, cancels()), false},
    {"recording: Escape with a panel open cancels the recording only", recording(true),
     key(1024.0, KeyCode::Escape, 0, cancels()) + key(1024.1, KeyCode::Escape, 0, escapes()), false},

    // a recorded trigger
    {"custom Ctrl+Alt+K fires with exactly those modifiers", custom(40, 0xC0000),
     key(1024.0, KeyCode::K, Ctrl | Alt, triggers(false))},
    {"custom Ctrl+Alt+K does not fire with Shift added", custom(40, 0xC0000),
     key(1024.0, KeyCode::K, Ctrl | Alt | Shift, passes())},
    {"custom Ctrl+Alt+K does not fire for K or Alt+K", custom(40, 0xC0000),
     key(1024.0, KeyCode::K, 0, passes()) + key(1024.1, KeyCode::K, Alt, passes())},
    {"custom trigger ignores flag bits outside the modifier set", custom(40, 0xC0000),
     key(1024.0, KeyCode::K, Ctrl | Alt | CapsLockBit, triggers(false))},
    {"custom chosen without a recorded key: nothing triggers", custom(std::nullopt, 0),
     key(1024.0, KeyCode::V, Alt, passes(true)) + key(1024.1, KeyCode::C, Alt, passes())},

    // other events
    {"a mouse click is reported and passes", TapConfig{},
     {{1024.0, test::mouseDown(1, QPoint(10, 20)), reported(Report::MouseDown, false)}}},
    {"key up passes without a report", optionV, {{1024.0, test::keyUp(KeyCode::V, Alt), passes()}}},
    {"Shift changes pass without a report", optionV, modifierChange(1024.0, KeyCode::LeftShift, Shift)},

    // the desktop's own shortcut (a portal that reports the action, not its keys)
    {"the desktop's shortcut triggers whatever the chosen keys", doubleAlt, shortcut(1024.0, triggers(false))},
    {"the desktop's shortcut triggers while a panel is open", panel(true), shortcut(1024.0, triggers(false))},
    {"the desktop's shortcut disarms a double Alt tap", doubleAlt,
     armDoubleAlt() + shortcut(1025.0, triggers(false)) + key(1025.1, KeyCode::V, 0, passes(true))},
    {"the desktop's shortcut is no recorded trigger", recording(), shortcut(1024.0, passes()), true},
};

class DecisionTable : public testing::TestWithParam<DecisionCase> {};

// Every step gives its decision, in order, on the configuration of the case.
TEST_P(DecisionTable, DecidesEveryStep)
{
    const DecisionCase& testCase = GetParam();
    test::ManualClock clock;
    EventTapEngine engine(clock.function());
    engine.updateConfig([&](TapConfig& config) { config = testCase.config; });

    for (std::size_t i = 0; i < testCase.steps.size(); ++i) {
        const Step& step = testCase.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        clock.set(step.at);
        EXPECT_EQ(engine.handle(step.event), step.expected);
    }
    if (testCase.recordingAfter) {
        EXPECT_EQ(engine.config().isRecording, *testCase.recordingAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, DecisionTable, testing::ValuesIn(decisionCases),
                         [](const auto& testInfo) { return test::testName(testInfo.param.name); });

// ---- grabs agree with decisions

struct GrabCase {
    std::string name;
    TapConfig config;
    bool armDoubleAlt = false;
};

const std::vector<GrabCase> grabCases = {
    {"Alt+V", optionV},
    {"Alt+C", optionC},
    {"double Alt not armed", doubleAlt},
    {"double Alt armed", doubleAlt, true},
    {"custom Ctrl+Alt+K", custom(40, 0xC0000)},
    {"custom Super+Escape", custom(KeyCode::Escape, Super)},
    {"custom without a key", custom(std::nullopt, 0)},
    {"custom with bits outside the modifier set", custom(40, 0xC0000 | CapsLockBit)},
};

void PrintTo(const GrabCase& grabCase, std::ostream* os)
{
    *os << grabCase.name;
}

class GrabsMatchDecisions : public testing::TestWithParam<GrabCase> {};

// On X11 a key is kept from the focused application only by a grab, so with no panel open
// the grabs must be exactly the combinations the engine swallows.
TEST_P(GrabsMatchDecisions, EveryCombinationTheEngineSwallowsIsGrabbedAndNoOther)
{
    const GrabCase& grabCase = GetParam();
    const platform::TapGrabs grabs = EventTapEngine::grabsFor(grabCase.config, grabCase.armDoubleAlt);
    EXPECT_FALSE(grabs.keyboard);
    QList<platform::KeyGrab> unique;
    for (const auto& grab : grabs.keys) {
        EXPECT_FALSE(unique.contains(grab)) << testing::PrintToString(grab);
        unique.append(grab);
    }

    const qint64 keys[] = {KeyCode::V, KeyCode::C, KeyCode::K, KeyCode::A, KeyCode::Escape, KeyCode::Digit5};
    for (qint64 keyCode : keys) {
        for (quint64 modifiers = 0; modifiers <= Modifier::Mask; modifiers += Modifier::Shift) {
            test::ManualClock clock;
            EventTapEngine engine(clock.function());
            engine.updateConfig([&](TapConfig& config) { config = grabCase.config; });
            if (grabCase.armDoubleAlt) {
                for (const Step& step : armDoubleAlt()) {
                    clock.set(step.at);
                    engine.handle(step.event);
                }
            }
            clock.set(1024.5);
            const bool swallowed = engine.handle(keyDown(keyCode, modifiers)).swallow;
            EXPECT_EQ(swallowed, grabs.keys.contains(platform::KeyGrab{keyCode, modifiers}))
                << "key " << keyCode << " modifiers 0x" << std::hex << modifiers;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, GrabsMatchDecisions, testing::ValuesIn(grabCases),
                         [](const auto& testInfo) { return test::testName(testInfo.param.name); });

TEST(TapGrabs, RecordingTakesTheWholeKeyboardAndAnOpenPanelDoesNot)
{
    TapConfig config;
    config.isRecording = true;
    EXPECT_TRUE(EventTapEngine::grabsFor(config, false).keyboard);
    // The open panel's own window holds the keyboard; the tap must not compete with it.
    EXPECT_EQ(EventTapEngine::grabsFor(panel(true), false), EventTapEngine::grabsFor(TapConfig{}, false));
}

// Of the pointer's moves only the crossings into and out of the watched zones are reported;
// a release of a button always is.
TEST(PointerZones, OnlyCrossingsAreReported)
{
    EventTapEngine engine;
    const auto moveTo = [&](QPoint position) {
        TapEvent event;
        event.type = TapEvent::Type::PointerMoved;
        event.globalPosition = position;
        return engine.handle(event).report;
    };

    EXPECT_EQ(moveTo({10, 10}), Report::None) << "no zones, nothing to report";
    engine.updateConfig([](TapConfig& config) { config.pointerZones = {QRect(100, 0, 50, 20), QRect(300, 0, 50, 20)}; });
    std::vector<QPoint> crossings;
    for (const QPoint position : {QPoint(110, 5), QPoint(120, 6), QPoint(200, 5), QPoint(310, 5), QPoint(110, 5)}) {
        if (moveTo(position) == Report::PointerZone)
            crossings.push_back(position);
    }
    EXPECT_EQ(crossings, (std::vector<QPoint>{{110, 5}, {200, 5}, {310, 5}, {110, 5}}));

    // Zones taken away: the next move out of the old one is a crossing.
    engine.updateConfig([](TapConfig& config) { config.pointerZones.clear(); });
    EXPECT_EQ(moveTo({111, 5}), Report::PointerZone);
    EXPECT_EQ(moveTo({112, 5}), Report::None);

    TapEvent release;
    release.type = TapEvent::Type::MouseUp;
    release.button = 1;
    EXPECT_EQ(engine.handle(release).report, Report::MouseUp);
}

// The grabs follow the configuration and the armed double tap, which expires by itself: the
// input thread learns when, to let go of V in time.
TEST(WantedGrabs, FollowTheConfigurationAndTheArmedWindow)
{
    test::ManualClock clock;
    EventTapEngine engine(clock.function());
    EXPECT_EQ(engine.wantedGrabs(), EventTapEngine::grabsFor(TapConfig{}, false));
    EXPECT_FALSE(engine.grabsExpireIn().has_value());

    EXPECT_TRUE(engine.updateConfig([](TapConfig& config) { config.hotkey = HotkeyChoice::DoubleOptionV; }));
    EXPECT_FALSE(engine.updateConfig([](TapConfig& config) { config.panelOpen = true; }))
        << "the panel state does not change the grabs";
    for (const Step& step : armDoubleAlt()) {
        clock.set(step.at);
        engine.handle(step.event);
    }
    EXPECT_EQ(engine.wantedGrabs(), EventTapEngine::grabsFor(engine.config(), true));
    clock.set(1025.0); // armed until 1025.75
    EXPECT_EQ(engine.grabsExpireIn(), std::chrono::milliseconds(751));
    clock.set(1025.75);
    EXPECT_EQ(engine.wantedGrabs(), EventTapEngine::grabsFor(engine.config(), false));
    EXPECT_FALSE(engine.grabsExpireIn().has_value());
}

} // namespace
} // namespace vantor
