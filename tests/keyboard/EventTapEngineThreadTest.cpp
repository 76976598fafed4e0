/*
 * Checks that EventTapEngine runs its keyboard tap on a thread of its own. Start opens the tap
 * there, waits up to the start timeout, and returns whether it opened. Decisions then come back
 * through the callbacks on that thread. The fixture gives the engine a FakeKeyboardTap with short
 * timing and keeps a raw pointer to it. Callback reports go into a mutex-guarded Reports that the
 * test thread polls. The tests cover trust, grabs that another program holds, retries of refused
 * grabs, the idle pump timeout, config changes that wake the tap, trust loss and destruction.
 */
#include "KeyboardTestSupport.h"

#include "keyboard/EventTapEngine.h"
#include "keyboard/KeyCodes.h"
#include "platform/fake/FakeKeyboardTap.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace vantor {
namespace {

using namespace std::chrono_literals;
using platform::FakeKeyboardTap;

// Upper bound for every poll below; a passing test returns long before it, so only a failure waits
// this long.
constexpr auto patience = 5s;

// Reports of the tap thread, kept for the test thread.
struct Reports {
    // Guards both vectors; a test that reads threads directly must hold it, as the event test
    // does.
    std::mutex lock;
    std::vector<std::string> calls;
    // threads[i] is the objectName of the thread that made calls[i], so the two vectors always
    // have the same length.
    std::vector<QString> threads;
    // Starts true, so a test only reads false if the trust-lost callback actually ran and found
    // the engine already stopped.
    std::atomic<bool> runningAtTrustLoss{true};

    void add(const std::string& call)
    {
        std::lock_guard guard(lock);
        calls.push_back(call);
        threads.push_back(QThread::currentThread()->objectName());
    }
    // Returns a copy taken under the lock, so the caller can compare it without blocking the tap
    // thread's next add.
    std::vector<std::string> snapshot()
    {
        std::lock_guard guard(lock);
        return calls;
    }
};

class EngineThread : public testing::Test {
protected:
    // m_tap is non-owning and stays valid only while m_engine holds the tap. A 1s start timeout
    // bounds each start, and a 50ms refused-grab retry makes retries fast enough to observe.
    EngineThread()
    {
        auto tap = std::make_unique<FakeKeyboardTap>();
        m_tap = tap.get();
        EventTapEngine::Timing timing;
        timing.startTimeout = 1s;
        timing.refusedGrabRetry = 50ms;
        m_engine = std::make_unique<EventTapEngine>(std::move(tap), timing);
        EventTapEngine::Callbacks callbacks;
        callbacks.onTrigger = [this] { m_reports.add("trigger"); };
        callbacks.onVPressed = [this] { m_reports.add("v"); };
        callbacks.onOptionState = [this](bool down) { m_reports.add(down ? "option down" : "option up"); };
        // Reads isRunning from inside the report, on the tap thread, so the test can check that
        // running was cleared before the report went out.
        callbacks.onTrustLost = [this] {
            m_reports.runningAtTrustLoss = m_engine->isRunning();
            m_reports.add("trust lost");
        };
        m_engine->setCallbacks(callbacks);
    }

    // Polls every 2ms until at least count reports exist and returns false after patience; it
    // counts reports but does not check their content.
    bool waitForCalls(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (m_reports.snapshot().size() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    FakeKeyboardTap* m_tap = nullptr;
    Reports m_reports;
    // Declared last so it is destroyed first, before m_reports, which its callbacks write to.
    std::unique_ptr<EventTapEngine> m_engine;
};

TEST_F(EngineThread, StartInstallsTheTapOnItsOwnThreadWithTheTriggerGrabbed)
{
    ASSERT_TRUE(m_engine->start());
    EXPECT_TRUE(m_engine->isRunning());
    EXPECT_TRUE(m_tap->isOpen());
    EXPECT_EQ(m_tap->threadName(), QStringLiteral("app.vantor.hotkey-tap"));
    // grabsFor on a default TapConfig gives what the engine should grab for the default trigger
    // right after start.
    EXPECT_EQ(m_tap->grabs(), EventTapEngine::grabsFor(TapConfig{}, false));
    // A second start while running changes nothing.
    EXPECT_TRUE(m_engine->start());
    // openCount staying at 1 shows that the second start did not reopen the tap.
    EXPECT_EQ(m_tap->openCount(), 1);
}

TEST_F(EngineThread, EventsAreDecidedAndReportedOnTheTapThread)
{
    ASSERT_TRUE(m_engine->start());
    m_tap->postFlagsChanged(KeyCode::LeftAlt, Modifier::Alt);
    m_tap->postKeyDown(KeyCode::V, Modifier::Alt);
    // Three reports are expected: option down from the flags change, then v and trigger from the
    // single Alt+V key down.
    ASSERT_TRUE(waitForCalls(3));
    EXPECT_EQ(m_reports.snapshot(), (std::vector<std::string>{"option down", "v", "trigger"}));
    // Held while iterating threads, because add takes the same lock.
    std::lock_guard guard(m_reports.lock);
    for (const QString& thread : m_reports.threads)
        EXPECT_EQ(thread, QStringLiteral("app.vantor.hotkey-tap"));
}

TEST_F(EngineThread, StartFailsWithoutTrustAndSucceedsOnceTrusted)
{
    // An untrusted start still tries to open once (openCount 1) but fails and leaves the tap
    // closed; the start after trust returns opens it a second time.
    m_tap->setTrusted(false);
    EXPECT_FALSE(m_engine->start());
    EXPECT_FALSE(m_engine->isRunning());
    EXPECT_FALSE(m_tap->isOpen());
    EXPECT_EQ(m_tap->openCount(), 1);

    m_tap->setTrusted(true);
    EXPECT_TRUE(m_engine->start());
    EXPECT_TRUE(m_engine->isRunning());
    EXPECT_EQ(m_tap->openCount(), 2);
}

// The tap still watches keys and clicks without the trigger; only the trigger is missing.
TEST_F(EngineThread, RunsWithoutTheTriggerWhileAnotherProgramHoldsIt)
{
    // Each held=true report adds 100 and each held=false adds 1, so 1 means one "not held" report
    // and 101 means one of each.
    std::atomic<int> heldReports = 0;
    EventTapEngine::Callbacks callbacks;
    callbacks.onTriggerHeldChanged = [&](bool held) { heldReports += held ? 100 : 1; };
    m_engine->setCallbacks(callbacks);
    // The fake refuses Alt+V, the default trigger, so start succeeds without holding it.
    m_tap->setTakenGrabs({{KeyCode::V, Modifier::Alt}});
    ASSERT_TRUE(m_engine->start());
    EXPECT_TRUE(m_engine->isRunning());
    EXPECT_FALSE(m_engine->isTriggerHeld());
    // Exactly one "not held" report has arrived by the time start returns.
    EXPECT_EQ(heldReports.load(), 1);

    // Once its holder lets go, the retry takes it.
    m_tap->setTakenGrabs({});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls every 1ms while the engine retries the refused grab every 50ms.
    while (heldReports.load() != 101 && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(1);
    EXPECT_EQ(heldReports.load(), 101);
    EXPECT_TRUE(m_engine->isTriggerHeld());
}

// Alt+Shift+V held elsewhere leaves Alt+V, the trigger as typed, working.
TEST_F(EngineThread, AnotherProgramHoldingAVariantWithMoreModifiersLeavesTheTriggerHeld)
{
    // Only the exact combination counts: a taken Alt+Shift+V does not refuse Alt+V.
    m_tap->setTakenGrabs({{KeyCode::V, Modifier::Alt | Modifier::Shift}});
    ASSERT_TRUE(m_engine->start());
    EXPECT_TRUE(m_engine->isTriggerHeld());
}

// No fixture here: the open takes 1000ms but the engine waits only 100ms.
TEST(EngineStart, GivesUpAfterTheStartTimeoutAndClosesATapThatOpensLate)
{
    auto tap = std::make_unique<FakeKeyboardTap>();
    FakeKeyboardTap* fake = tap.get();
    fake->setOpenDelay(1000ms);
    EventTapEngine::Timing timing;
    timing.startTimeout = 100ms;
    EventTapEngine engine(std::move(tap), timing);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine.start());
    // Under 900ms shows start returned on its own timeout instead of waiting out the 1000ms open.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_FALSE(engine.isRunning());

    // The late tap is not left running behind the engine's back.
    ASSERT_TRUE(fake->waitFor([](const FakeKeyboardTap& t) { return t.closeCount() == 1; }, patience));
    EXPECT_FALSE(fake->isOpen());
    EXPECT_FALSE(engine.isRunning());

    // With no delay the same engine starts normally, so giving up left it able to restart.
    fake->setOpenDelay(0ms);
    EXPECT_TRUE(engine.start());
    EXPECT_TRUE(fake->isOpen());
}

TEST_F(EngineThread, AnIdleTapThreadSleepsUntilSomethingHappens)
{
    ASSERT_TRUE(m_engine->start());
    // Idle means the last pump ran with noTimeout, so the thread blocks until it is woken.
    const auto idle = [](const FakeKeyboardTap& t) { return t.lastPumpTimeout() == platform::KeyboardTap::noTimeout; };
    ASSERT_TRUE(m_tap->waitFor(idle, patience));
    // After a key it goes back to sleep without a deadline.
    const int pumps = m_tap->pumpCount();
    m_tap->postKeyDown(KeyCode::A);
    ASSERT_TRUE(m_tap->waitFor([&](const FakeKeyboardTap& t) { return t.pumpCount() > pumps && idle(t); }, patience));
    EXPECT_TRUE(m_engine->isRunning());
}

TEST_F(EngineThread, ARefusedTriggerIsAskedForAgainUntilItIsFree)
{
    ASSERT_TRUE(m_engine->start());
    const platform::KeyGrab altC{KeyCode::C, Modifier::Alt};
    // Alt+C is refused before the hotkey switches to OptionC, so the new trigger's grab cannot be
    // taken.
    m_tap->setTakenGrabs({altC});
    m_engine->updateConfig([](TapConfig& config) { config.hotkey = HotkeyChoice::OptionC; });
    // Counts the grab requests in the history that include Alt+C.
    const auto asked = [&](const FakeKeyboardTap& t) {
        return std::count_if(t.grabHistory().cbegin(), t.grabHistory().cend(),
                             [&](const platform::TapGrabs& g) { return g.keys.contains(altC); });
    };
    // Asked for again now and then while it is refused ...
    ASSERT_TRUE(m_tap->waitFor([&](const FakeKeyboardTap& t) { return asked(t) >= 3; }, patience));
    // While a grab is refused the pump gets a finite timeout, which is how the retry gets to run.
    EXPECT_NE(m_tap->lastPumpTimeout(), platform::KeyboardTap::noTimeout);
    // ... and taken once its holder lets go, after which the thread sleeps again.
    m_tap->setTakenGrabs({});
    EXPECT_TRUE(m_tap->waitFor(
        [&](const FakeKeyboardTap& t) {
            return t.grabs().keys.contains(altC) && t.lastPumpTimeout() == platform::KeyboardTap::noTimeout;
        },
        patience));
}

// Marking the fake unhealthy makes the engine close the tap, clear running and then report;
// runningAtTrustLoss shows the order.
TEST_F(EngineThread, TrustLossClosesTheTapAndClearsRunningBeforeTheReport)
{
    ASSERT_TRUE(m_engine->start());
    m_tap->setHealthy(false);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(m_reports.snapshot(), std::vector<std::string>{"trust lost"});
    EXPECT_FALSE(m_reports.runningAtTrustLoss.load());
    EXPECT_FALSE(m_engine->isRunning());
    EXPECT_FALSE(m_tap->isOpen());
    EXPECT_EQ(m_tap->closeCount(), 1);

    // A start that the report leads to finds the old thread gone and starts a new one.
    m_tap->setHealthy(true);
    EXPECT_TRUE(m_engine->start());
    EXPECT_EQ(m_tap->openCount(), 2);
    EXPECT_EQ(m_reports.snapshot().size(), 1u);
}

// Uses default timing, so without a refused grab no retry deadline exists to hide a missing wake.
TEST(EngineConfig, ChangesReachTheGrabsAtOnce)
{
    // The tap thread has no deadline of its own: only the change can wake it.
    auto tap = std::make_unique<FakeKeyboardTap>();
    FakeKeyboardTap* fake = tap.get();
    EventTapEngine engine(std::move(tap));
    ASSERT_TRUE(engine.start());

    engine.updateConfig([](TapConfig& config) { config.isRecording = true; });
    // Recording grabs the whole keyboard.
    EXPECT_TRUE(fake->waitFor([](const FakeKeyboardTap& t) { return t.grabs().keyboard; }, 2s));
    engine.updateConfig([](TapConfig& config) {
        config.isRecording = false;
        config.hotkey = HotkeyChoice::OptionC;
    });
    // The expected grabs are computed from the engine's config after the change, not written out
    // by hand.
    const platform::TapGrabs altC = EventTapEngine::grabsFor(engine.config(), false);
    EXPECT_TRUE(fake->waitFor([&](const FakeKeyboardTap& t) { return t.grabs() == altC; }, 2s));
}

// Changes to panelOpen and searchFocused leave wakeCount unchanged.
TEST_F(EngineThread, PanelStateAloneDoesNotWakeTheTap)
{
    ASSERT_TRUE(m_engine->start());
    const int wakes = m_tap->wakeCount();
    m_engine->updateConfig([](TapConfig& config) {
        config.panelOpen = true;
        config.searchFocused = true;
    });
    EXPECT_EQ(m_tap->wakeCount(), wakes);
}

// DoubleOptionV starts with no key grabs. Two Alt taps arm it, which grabs plain V, and the grab
// is let go no sooner than 1s later.
TEST_F(EngineThread, ArmedDoubleAltGrabsVUntilTheArmedWindowEnds)
{
    m_engine->updateConfig([](TapConfig& config) { config.hotkey = HotkeyChoice::DoubleOptionV; });
    ASSERT_TRUE(m_engine->start());
    EXPECT_TRUE(m_tap->grabs().keys.isEmpty());

    for (int tap = 0; tap < 2; ++tap) {
        m_tap->postFlagsChanged(KeyCode::LeftAlt, Modifier::Alt);
        m_tap->postFlagsChanged(KeyCode::LeftAlt, 0);
    }
    const auto vGrabbed = [](const FakeKeyboardTap& t) {
        return t.grabs().keys.contains(platform::KeyGrab{KeyCode::V, 0});
    };
    ASSERT_TRUE(m_tap->waitFor(vGrabbed, 1s));
    const auto armedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_tap->waitFor([&](const FakeKeyboardTap& t) { return !vGrabbed(t); }, patience));
    EXPECT_GE(std::chrono::steady_clock::now() - armedAt, 1s);
}

// A shared_ptr lets the test still see the fake after the engine, which owns its tap through a
// unique_ptr, destroys it.
TEST(EngineLifetime, DestroyingARunningEngineClosesTheTap)
{
    auto tap = std::make_shared<FakeKeyboardTap>();
    // The engine owns its tap; keep a second view of it through a forwarding tap.
    struct ForwardingTap final : platform::KeyboardTap {
        explicit ForwardingTap(std::shared_ptr<FakeKeyboardTap> target) : m_target(std::move(target)) {}
        bool isTrusted() const override { return m_target->isTrusted(); }
        bool open(platform::TapHandler& handler) override { return m_target->open(handler); }
        bool setGrabs(const platform::TapGrabs& grabs) override { return m_target->setGrabs(grabs); }
        QList<platform::KeyGrab> refusedGrabs() const override { return m_target->refusedGrabs(); }
        void pump(std::chrono::milliseconds timeout) override { m_target->pump(timeout); }
        void wake() override { m_target->wake(); }
        bool isHealthy() const override { return m_target->isHealthy(); }
        void close() override { m_target->close(); }
        std::shared_ptr<FakeKeyboardTap> m_target;
    };
    {
        EventTapEngine engine(std::make_unique<ForwardingTap>(tap));
        ASSERT_TRUE(engine.start());
        EXPECT_TRUE(tap->isOpen());
    }
    // Leaving the scope destroyed the running engine, which closed the tap exactly once.
    EXPECT_FALSE(tap->isOpen());
    EXPECT_EQ(tap->closeCount(), 1);
}

} // namespace
} // namespace vantor
