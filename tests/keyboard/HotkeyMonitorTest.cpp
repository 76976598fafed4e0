/*
 * Checks HotkeyMonitor, which runs a TapRunner and turns its reports into Qt signals on the main
 * thread. It also logs its state, retries while permission is missing, and stores a recorded
 * custom trigger in AppSettings. Each test builds settings on a temporary directory and collects
 * log lines through a global sink. The monitor gets one runner as both trigger source and input
 * observer, or as observer only. Helpers post events to the fake tap, wait until they are
 * delivered, then process the main thread's event queue, so queued signals have run before any
 * assertion.
 */
#include "KeyboardTestSupport.h"
#include "TestSupport.h"

#include "common/Log.h"
#include "keyboard/HotkeyMonitor.h"
#include "keyboard/KeyCodes.h"
#include "platform/TapRunner.h"
#include "platform/fake/FakeKeyboardTap.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace vantor {
namespace {

using namespace std::chrono_literals;
using platform::FakeKeyboardTap;

// Log lines are compared verbatim, so any change in wording must be made here too.
const QString activeLine = QStringLiteral("Vantor: Event-Tap aktiv (eigener Thread), Hotkey scharf");
const QString waitingLine = QStringLiteral("Vantor: keine Accessibility-Berechtigung (AXIsProcessTrusted=false), warte still …");
const QString lostLine =
    QStringLiteral("Vantor: Accessibility-Berechtigung verloren – Hotkey pausiert, warte auf Neu-Erteilung");

// The sink may be called from the tap thread, so g_log is only touched under this lock, and logged
// returns a copy.
std::mutex g_logLock;
QStringList g_log;
void collectLog(const QString& line)
{
    std::lock_guard guard(g_logLock);
    g_log.append(line);
}
QStringList logged()
{
    std::lock_guard guard(g_logLock);
    return g_log;
}

constexpr int patienceMs = 5000;

class HotkeyMonitorTest : public testing::Test {
protected:
    // m_dir is declared before m_store so it exists when makeTempDir uses it. The log is cleared
    // and the sink installed before any monitor exists.
    HotkeyMonitorTest() : m_store(test::makeTempDir(m_dir)), m_settings(m_store)
    {
        {
            std::lock_guard guard(g_logLock);
            g_log.clear();
        }
        setLogSinkForTesting(&collectLog);
    }
    // The monitor goes first, while the sink still collects and the store, settings and directory
    // it uses still exist.
    ~HotkeyMonitorTest() override
    {
        m_monitor.reset();
        setLogSinkForTesting(nullptr);
    }

    // The fake device run as the X11 backend runs its own: one runner is trigger source and
    // input observer. Intervals short enough for tests.
    void create(bool withTriggerSource = true)
    {
        auto tap = std::make_unique<FakeKeyboardTap>();
        m_tap = tap.get();
        m_tap->setTrusted(m_trusted);
        platform::TapRunner::Timing timing;
        timing.startTimeout = 1s;
        timing.refusedGrabRetry = 50ms;
        HotkeyMonitor::Intervals intervals;
        intervals.retry = 50ms;
        auto runner = std::make_shared<platform::TapRunner>(std::move(tap), timing);
        // The same runner object serves as trigger source and as input observer.
        m_monitor = std::make_unique<HotkeyMonitor>(m_settings, withTriggerSource ? runner : nullptr, runner, intervals);
    }

    // Every signal of the monitor as a line, in the order they come.
    void recordSignals()
    {
        HotkeyMonitor* monitor = m_monitor.get();
        const auto note = [this](const QString& line) { m_signals.append(line); };
        const auto at = [](QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
        QObject::connect(monitor, &HotkeyMonitor::trigger, monitor, [=] { note(QStringLiteral("trigger")); });
        QObject::connect(monitor, &HotkeyMonitor::escape, monitor, [=] { note(QStringLiteral("escape")); });
        QObject::connect(monitor, &HotkeyMonitor::navigationKey, monitor, [=](NavKey key) {
            // The navigation line shows the kind as an integer followed by the digit.
            note(QStringLiteral("navigation %1 %2").arg(int(key.kind())).arg(key.digit()));
        });
        QObject::connect(monitor, &HotkeyMonitor::optionState, monitor,
                         [=](bool down) { note(down ? QStringLiteral("option down") : QStringLiteral("option up")); });
        QObject::connect(monitor, &HotkeyMonitor::vPressed, monitor, [=] { note(QStringLiteral("v")); });
        QObject::connect(monitor, &HotkeyMonitor::mouseDown, monitor,
                         [=](int button, QPoint p) { note(QStringLiteral("mouse down %1 ").arg(button) + at(p)); });
        QObject::connect(monitor, &HotkeyMonitor::mouseUp, monitor,
                         [=](int button, QPoint p) { note(QStringLiteral("mouse up %1 ").arg(button) + at(p)); });
        QObject::connect(monitor, &HotkeyMonitor::pointerZoneChanged, monitor,
                         [=](QPoint p) { note(QStringLiteral("zone ") + at(p)); });
    }

    void startMonitor()
    {
        create();
        m_monitor->start();
    }

    // Posts a key and waits until the main thread has handled every report about it.
    void press(qint64 keyCode, quint64 flags = 0)
    {
        m_tap->postKeyDown(keyCode, flags);
        ASSERT_TRUE(m_tap->waitUntilDelivered(5s));
        QCoreApplication::processEvents();
    }

    // Reads the engine's TapConfig as it is now, which shows what setPanelState and reload have
    // pushed.
    TapConfig config() { return m_monitor->engine().config(); }

    // Presses V and waits until the main thread has handled every report about it.
    void pressV(quint64 flags) { press(KeyCode::V, flags); }

    // One Alt tap is Alt down then all modifiers up; nothing waits for delivery here.
    void tapAlt()
    {
        m_tap->postFlagsChanged(KeyCode::LeftAlt, Modifier::Alt);
        m_tap->postFlagsChanged(KeyCode::LeftAlt, 0);
    }

    QTemporaryDir m_dir;
    SettingsStore m_store;
    AppSettings m_settings;
    bool m_trusted = true;
    QStringList m_signals;
    FakeKeyboardTap* m_tap = nullptr;
    std::unique_ptr<HotkeyMonitor> m_monitor;
};

TEST_F(HotkeyMonitorTest, StartWithThePermissionArmsTheTrigger)
{
    startMonitor();
    EXPECT_TRUE(m_monitor->isTapRunning());
    EXPECT_EQ(logged(), QStringList{activeLine});
    // No prompt is shown when permission is there at start.
    EXPECT_EQ(m_tap->promptCount(), 0);
}

TEST_F(HotkeyMonitorTest, LaunchWithoutPermissionWaitsQuietlyAndStartsOnceGranted)
{
    m_trusted = false;
    startMonitor();
    EXPECT_FALSE(m_monitor->isTapRunning());
    EXPECT_EQ(logged(), QStringList{waitingLine});
    EXPECT_EQ(m_tap->promptCount(), 0);

    // Retries go on without another line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_tap->openCount() >= 3; }, patienceMs));
    EXPECT_EQ(logged(), QStringList{waitingLine});

    m_tap->setTrusted(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_monitor->isTapRunning(); }, patienceMs));
    EXPECT_EQ(logged(), (QStringList{waitingLine, activeLine}));

    // The retries have stopped: nothing opens the tap again.
    const int opens = m_tap->openCount();
    QTest::qWait(200);
    EXPECT_EQ(m_tap->openCount(), opens);
    EXPECT_EQ(logged().size(), 2);
}

TEST_F(HotkeyMonitorTest, ReportsArriveAsSignalsOnTheMainThread)
{
    startMonitor();
    QList<QString> seen;
    const auto note = [&](const QString& what) {
        // A signal from another thread would be marked "(off main)", which the expected list does
        // not allow.
        const bool onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.append(onMain ? what : what + QStringLiteral(" (off main)"));
    };
    QObject::connect(m_monitor.get(), &HotkeyMonitor::optionState, m_monitor.get(),
            [&](bool down) { note(down ? QStringLiteral("option down") : QStringLiteral("option up")); });
    QObject::connect(m_monitor.get(), &HotkeyMonitor::vPressed, m_monitor.get(), [&] { note(QStringLiteral("v")); });
    QObject::connect(m_monitor.get(), &HotkeyMonitor::trigger, m_monitor.get(), [&] { note(QStringLiteral("trigger")); });
    QObject::connect(m_monitor.get(), &HotkeyMonitor::mouseDown, m_monitor.get(), [&](int button, QPoint position) {
        note(QStringLiteral("mouse %1 %2,%3").arg(button).arg(position.x()).arg(position.y()));
    });

    m_tap->postFlagsChanged(KeyCode::LeftAlt, Modifier::Alt);
    m_tap->postKeyDown(KeyCode::V, Modifier::Alt);
    m_tap->postFlagsChanged(KeyCode::LeftAlt, 0);
    m_tap->post(test::mouseDown(3, QPoint(40, 50)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 5; }, patienceMs));
    // Signals keep the order of the posted events: option up follows the trigger.
    EXPECT_EQ(seen, (QList<QString>{QStringLiteral("option down"), QStringLiteral("v"), QStringLiteral("trigger"),
                                    QStringLiteral("option up"), QStringLiteral("mouse 3 40,50")}));
}

TEST_F(HotkeyMonitorTest, ThePushedPanelStateDecidesTheVeryNextKey)
{
    startMonitor();
    EXPECT_FALSE(config().panelOpen);
    QSignalSpy navigation(m_monitor.get(), &HotkeyMonitor::navigationKey);
    QSignalSpy escape(m_monitor.get(), &HotkeyMonitor::escape);

    // The pair is {panelOpen, searchFocused}, and config shows it at once, before any key.
    m_monitor->setPanelState({true, false});
    EXPECT_TRUE(config().panelOpen);
    press(KeyCode::Digit3);
    EXPECT_EQ(navigation.size(), 1);

    m_monitor->setPanelState({true, true});
    // With the search focused the digit is not navigation, but the arrow still is, so the count is
    // 2.
    press(KeyCode::Digit3); // typed into the search field
    press(KeyCode::DownArrow);
    EXPECT_EQ(navigation.size(), 2);

    // With the panel closed, neither Escape nor the arrow gives a signal, and searchFocused is
    // false again.
    m_monitor->setPanelState({false, false});
    press(KeyCode::Escape);
    press(KeyCode::DownArrow);
    EXPECT_EQ(navigation.size(), 2);
    EXPECT_EQ(escape.size(), 0);
    EXPECT_FALSE(config().searchFocused);
}

// The handler of a report opens or closes the panel and says so; the next key sees that.
struct ReportCase {
    const char* name;
    bool panelOpenBefore;
    qint64 keyCode;
    quint64 flags;
    void (HotkeyMonitor::*signal)();
};

// Lets googletest print a case by its name.
void PrintTo(const ReportCase& reportCase, std::ostream* os)
{
    *os << reportCase.name;
}

class PushFromTheHandler : public HotkeyMonitorTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(PushFromTheHandler, DecidesTheNextKey)
{
    const ReportCase& c = GetParam();
    create();
    m_monitor->setPanelState({c.panelOpenBefore, false});
    m_monitor->start();
    QSignalSpy spy(m_monitor.get(), c.signal);
    // The handler flips the panel state from inside the signal; config is checked right after the
    // spy sees it.
    QObject::connect(m_monitor.get(), c.signal, m_monitor.get(),
                     [&] { m_monitor->setPanelState({!c.panelOpenBefore, false}); });
    m_tap->postKeyDown(c.keyCode, c.flags);
    ASSERT_TRUE(spy.wait(patienceMs));
    EXPECT_EQ(config().panelOpen, !c.panelOpenBefore);
}

// The trigger case starts with the panel closed and the escape case with it open.
INSTANTIATE_TEST_SUITE_P(Reports, PushFromTheHandler,
                         testing::Values(ReportCase{"trigger", false, KeyCode::V, Modifier::Alt, &HotkeyMonitor::trigger},
                                         ReportCase{"escape", true, KeyCode::Escape, 0, &HotkeyMonitor::escape}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HotkeyMonitorTest, NavigationKeysAreRelayedAndTheStatePushedByTheHandlerDecidesTheNextKey)
{
    create();
    m_monitor->setPanelState({true, false});
    m_monitor->start();
    QSignalSpy spy(m_monitor.get(), &HotkeyMonitor::navigationKey);
    QObject::connect(m_monitor.get(), &HotkeyMonitor::navigationKey, m_monitor.get(),
                     [&] { m_monitor->setPanelState({true, true}); });
    m_tap->postKeyDown(KeyCode::DownArrow);
    ASSERT_TRUE(spy.wait(patienceMs));
    // The first argument of the first emission must be NavKey::down.
    EXPECT_EQ(spy.at(0).at(0).value<NavKey>(), NavKey::down());
    EXPECT_TRUE(config().searchFocused);
    // The next digit meets the refreshed state: with the search focused it is typed, not reported.
    m_tap->postKeyDown(KeyCode::Digit3);
    // The handler set the search focused, so the digit is typed and the count stays at 1.
    EXPECT_TRUE(m_tap->waitUntilDelivered(5s));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.size(), 1);
}

TEST_F(HotkeyMonitorTest, RecordingCtrlAltKStoresACustomTrigger)
{
    startMonitor();
    QSignalSpy finished(m_monitor.get(), &HotkeyMonitor::recordingFinished);
    m_monitor->startRecording();
    EXPECT_TRUE(m_monitor->isRecording());
    EXPECT_TRUE(config().isRecording);
    // The keyboard grab is taken on the tap thread, so it is polled for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_tap->grabs().keyboard; }, patienceMs));

    m_tap->postKeyDown(KeyCode::K, Modifier::Control | Modifier::Alt);
    ASSERT_TRUE(finished.wait(patienceMs));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(m_monitor->isRecording());
    EXPECT_EQ(m_settings.hotkey(), HotkeyChoice::Custom);
    // The stored key code and modifiers are compared as raw numbers.
    EXPECT_EQ(m_settings.customHotkeyKeyCode(), std::optional<qint64>(40));
    EXPECT_EQ(m_settings.customHotkeyModifiers(), 0xC0000u);
    EXPECT_EQ(m_store.value(QStringLiteral("hotkey")), std::optional<SettingValue>(QStringLiteral("custom")));

    // The new trigger works at once.
    const TapConfig now = config();
    EXPECT_FALSE(now.isRecording);
    EXPECT_EQ(now.hotkey, HotkeyChoice::Custom);
    EXPECT_EQ(now.customKeyCode, std::optional<qint64>(40));
    EXPECT_EQ(now.customModifiers, 0xC0000u);
    QSignalSpy trigger(m_monitor.get(), &HotkeyMonitor::trigger);
    m_tap->postKeyDown(KeyCode::K, Modifier::Control | Modifier::Alt);
    EXPECT_TRUE(trigger.wait(patienceMs));
    // The second Ctrl+Alt+K is a trigger, not another end of recording.
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(HotkeyMonitorTest, EscapeDuringRecordingCancelsWithoutStoring)
{
    startMonitor();
    QSignalSpy finished(m_monitor.get(), &HotkeyMonitor::recordingFinished);
    m_monitor->startRecording();
    m_tap->postKeyDown(KeyCode::Escape);
    ASSERT_TRUE(finished.wait(patienceMs));
    EXPECT_FALSE(m_monitor->isRecording());
    EXPECT_FALSE(config().isRecording);
    EXPECT_FALSE(m_store.contains(QStringLiteral("hotkey")));
    EXPECT_FALSE(m_store.contains(QStringLiteral("customHotkeyKeyCode")));
    // After the cancel, the keyboard grab is let go on the tap thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_tap->grabs().keyboard; }, patienceMs));
}

TEST_F(HotkeyMonitorTest, CancellingEndsOnlyARunningRecording)
{
    startMonitor();
    QSignalSpy finished(m_monitor.get(), &HotkeyMonitor::recordingFinished);
    // Cancelling with no recording running emits nothing; cancelling twice emits once.
    m_monitor->cancelRecording();
    EXPECT_EQ(finished.size(), 0);

    m_monitor->startRecording();
    m_monitor->cancelRecording();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(m_monitor->isRecording());
    EXPECT_FALSE(config().isRecording);
    m_monitor->cancelRecording();
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(HotkeyMonitorTest, TrustLossIsReportedThenRetried)
{
    startMonitor();
    // Stays -1 until the trustLost handler runs.
    qsizetype linesAtSignal = -1;
    QSignalSpy lost(m_monitor.get(), &HotkeyMonitor::trustLost);
    QObject::connect(m_monitor.get(), &HotkeyMonitor::trustLost, m_monitor.get(), [&] { linesAtSignal = logged().size(); });

    // Untrusted and unhealthy: the tap fails and every restart fails too, so the monitor goes back
    // to waiting.
    m_tap->setTrusted(false);
    m_tap->setHealthy(false);
    ASSERT_TRUE(lost.wait(patienceMs));
    // When the signal comes, the log holds the active and lost lines; the waiting line follows it.
    EXPECT_EQ(linesAtSignal, 2); // the loss line comes first
    EXPECT_EQ(logged(), (QStringList{activeLine, lostLine, waitingLine}));
    EXPECT_FALSE(m_monitor->isTapRunning());

    const int opens = m_tap->openCount();
    // At least two failed retries happen before trust comes back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_tap->openCount() >= opens + 2; }, patienceMs));
    m_tap->setHealthy(true);
    m_tap->setTrusted(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_monitor->isTapRunning(); }, patienceMs));
    EXPECT_EQ(logged(), (QStringList{activeLine, lostLine, waitingLine, activeLine}));
    // Only one trustLost, however many retries came before the tap ran again.
    EXPECT_EQ(lost.size(), 1);
}

TEST_F(HotkeyMonitorTest, RequestAccessibilityPromptsOnlyWhileTheTapCannotRun)
{
    startMonitor();
    m_monitor->requestAccessibility();
    EXPECT_EQ(m_tap->promptCount(), 0);

    // create makes a new untrusted monitor without starting it; the prompt comes only while the
    // tap cannot run.
    m_trusted = false;
    create();
    m_monitor->requestAccessibility();
    EXPECT_EQ(m_tap->promptCount(), 1);
    EXPECT_FALSE(m_monitor->isTapRunning());
}

// Under the default OptionV, two Alt taps then V do not trigger; Alt+V does.
TEST_F(HotkeyMonitorTest, WithNoStoredHotkeyAltVTriggersAndDoubleAltVDoesNot)
{
    startMonitor();
    QSignalSpy trigger(m_monitor.get(), &HotkeyMonitor::trigger);
    tapAlt();
    tapAlt();
    pressV(0);
    EXPECT_EQ(trigger.size(), 0);
    pressV(Modifier::Alt);
    EXPECT_EQ(trigger.size(), 1);
}

TEST_F(HotkeyMonitorTest, AHotkeyChangedElsewhereReachesTheTapWhenReloaded)
{
    startMonitor();
    m_settings.setHotkey(HotkeyChoice::DoubleOptionV);
    m_settings.setCustomHotkeyKeyCode(KeyCode::K);
    EXPECT_EQ(config().hotkey, HotkeyChoice::OptionV); // nothing reads the settings behind our back
    // Called by name through the meta-object system, so this only works if it is a slot or
    // invokable.
    QMetaObject::invokeMethod(m_monitor.get(), "reloadTriggerConfiguration"); // reachable as a slot
    EXPECT_EQ(config().hotkey, HotkeyChoice::DoubleOptionV);
    EXPECT_EQ(config().customKeyCode, std::optional<qint64>(KeyCode::K));
    QSignalSpy trigger(m_monitor.get(), &HotkeyMonitor::trigger);
    tapAlt();
    tapAlt();
    // After the reload, two Alt taps then V trigger under DoubleOptionV.
    pressV(0);
    EXPECT_EQ(trigger.size(), 1);
}

TEST_F(HotkeyMonitorTest, ReportsQueuedForAMonitorThatIsGoneAreDropped)
{
    startMonitor();
    // Twenty Alt+V presses leave reports queued; the monitor is destroyed before they are handled,
    // and the test passes by not crashing.
    for (int i = 0; i < 20; ++i)
        m_tap->postKeyDown(KeyCode::V, Modifier::Alt);
    EXPECT_TRUE(m_tap->waitUntilDelivered(5s));
    m_monitor.reset();
    QCoreApplication::processEvents(); // would run the queued reports on a dead monitor
    SUCCEED();
}

// Each decision of the engine reaches the main thread as the signal it stands for, with the
// event's button and position where it has them.
struct RelayCase {
    const char* name;
    bool panelOpen;
    platform::TapEvent event;
    std::vector<const char*> expected;
};

void PrintTo(const RelayCase& relayCase, std::ostream* os)
{
    *os << relayCase.name;
}

// Builds a pointer event of the given type; every other field keeps its default.
platform::TapEvent pointerAt(platform::TapEvent::Type type, int button, QPoint position)
{
    platform::TapEvent event;
    event.type = type;
    event.button = button;
    event.globalPosition = position;
    return event;
}

class RelayTable : public HotkeyMonitorTest, public testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTable, EachDecisionBecomesItsSignal)
{
    const RelayCase& c = GetParam();
    startMonitor();
    m_monitor->setPanelState({c.panelOpen, false});
    // One zone spans x 100 to 149 and y 0 to 19, so 110,5 is inside it and 10,50 is outside.
    m_monitor->setPointerZones({QRect(100, 0, 50, 20)});
    recordSignals();
    m_tap->post(c.event);
    ASSERT_TRUE(m_tap->waitUntilDelivered(5s));
    QCoreApplication::processEvents();
    QStringList expected;
    for (const char* line : c.expected)
        expected.append(QString::fromLatin1(line));
    EXPECT_EQ(m_signals, expected);
}

using Type = platform::TapEvent::Type;
// With the panel open, Digit3 becomes "navigation 0 3" and A gives nothing; Escape gives nothing
// while the panel is closed.
INSTANTIATE_TEST_SUITE_P(
    Reports, RelayTable,
    testing::Values(
        RelayCase{"altV", false, test::keyDown(KeyCode::V, Modifier::Alt), {"v", "trigger"}},
        RelayCase{"vAlone", false, test::keyDown(KeyCode::V), {"v"}},
        RelayCase{"altDown", false, test::flagsChanged(KeyCode::RightAlt, Modifier::Alt), {"option down"}},
        RelayCase{"altUp", false, test::flagsChanged(KeyCode::LeftAlt, 0), {"option up"}},
        RelayCase{"escapeWhileOpen", true, test::keyDown(KeyCode::Escape), {"escape"}},
        RelayCase{"digitWhileOpen", true, test::keyDown(KeyCode::Digit3), {"navigation 0 3"}},
        RelayCase{"escapeWhileClosed", false, test::keyDown(KeyCode::Escape), {}},
        RelayCase{"aKey", true, test::keyDown(KeyCode::A), {}},
        RelayCase{"mouseDown", false, test::mouseDown(3, QPoint(40, 50)), {"mouse down 3 40,50"}},
        RelayCase{"mouseUp", false, pointerAt(Type::MouseUp, 1, QPoint(7, 8)), {"mouse up 1 7,8"}},
        RelayCase{"intoAZone", false, pointerAt(Type::PointerMoved, 0, QPoint(110, 5)), {"zone 110,5"}},
        RelayCase{"outsideTheZones", false, pointerAt(Type::PointerMoved, 0, QPoint(10, 50)), {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Neither the panel state nor pointer zones wake the tap; a reload after a hotkey change does.
TEST_F(HotkeyMonitorTest, PanelStateAloneDoesNotWakeTheTap)
{
    startMonitor();
    const int wakes = m_tap->wakeCount();
    m_monitor->setPanelState({true, true});
    m_monitor->setPointerZones({QRect(0, 0, 10, 10)});
    EXPECT_EQ(m_tap->wakeCount(), wakes);
    // A trigger chosen meanwhile does, and its combination is taken at once.
    m_settings.setHotkey(HotkeyChoice::OptionC);
    m_monitor->reloadTriggerConfiguration();
    EXPECT_GT(m_tap->wakeCount(), wakes);
    const platform::TapGrabs altC = EventTapEngine::grabsFor(config(), false);
    // The grabs for OptionC reach the tap.
    EXPECT_TRUE(m_tap->waitFor([&](const FakeKeyboardTap& t) { return t.grabs() == altC; }, 5s));
}

TEST_F(HotkeyMonitorTest, ArmedDoubleAltGrabsVUntilTheArmedWindowEnds)
{
    // The same arming as the engine test, chosen through settings before the monitor starts.
    m_settings.setHotkey(HotkeyChoice::DoubleOptionV);
    startMonitor();
    EXPECT_TRUE(m_tap->grabs().keys.isEmpty());

    tapAlt();
    tapAlt();
    const auto vGrabbed = [](const FakeKeyboardTap& t) {
        return t.grabs().keys.contains(platform::KeyGrab{KeyCode::V, 0});
    };
    ASSERT_TRUE(m_tap->waitFor(vGrabbed, 1s));
    const auto armedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_tap->waitFor([&](const FakeKeyboardTap& t) { return !vGrabbed(t); }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - armedAt, 1s);
}

// A desktop that lets Vantor observe the keys but not take the trigger: the panel is opened
// by `vantor toggle`, so it reads its own keys, and nothing can record a trigger.
TEST_F(HotkeyMonitorTest, AnInputObserverAloneBringsNoPanelKeys)
{
    // Observer only: the active line is logged and input is observed, yet the tap is not running,
    // no trigger is active and no panel keys come.
    create(false);
    m_monitor->start();
    EXPECT_EQ(logged(), QStringList{activeLine});
    EXPECT_TRUE(m_monitor->observesInput());
    EXPECT_FALSE(m_monitor->isTapRunning());
    EXPECT_FALSE(m_monitor->isTriggerActive());
    EXPECT_FALSE(m_monitor->bringsPanelKeys());
    // What it observes still comes.
    recordSignals();
    press(KeyCode::V, Modifier::Alt);
    EXPECT_EQ(m_signals, (QStringList{QStringLiteral("v"), QStringLiteral("trigger")}));
}

TEST_F(HotkeyMonitorTest, TriggerSourceAndObserverRunningBringThePanelKeys)
{
    startMonitor();
    EXPECT_TRUE(m_monitor->observesInput());
    EXPECT_TRUE(m_monitor->bringsPanelKeys());
    // Another program takes the trigger: the panel is opened by `vantor toggle` then.
    QSignalSpy changed(m_monitor.get(), &HotkeyMonitor::triggerActiveChanged);
    // Alt+C is taken before switching to OptionC, so after the reload the trigger becomes inactive
    // while input is still observed.
    m_tap->setTakenGrabs({{KeyCode::C, Modifier::Alt}});
    m_settings.setHotkey(HotkeyChoice::OptionC);
    m_monitor->reloadTriggerConfiguration();
    ASSERT_TRUE(changed.wait(patienceMs));
    EXPECT_TRUE(m_monitor->observesInput());
    EXPECT_FALSE(m_monitor->bringsPanelKeys());
}

} // namespace
} // namespace vantor
