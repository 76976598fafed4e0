#include "RecordingTapPolicy.h"

#include "platform/TapRunner.h"
#include "platform/fake/FakeKeyboardTap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantor::platform {
namespace {

using namespace std::chrono_literals;
using test::RecordingTapPolicy;

constexpr auto patience = 5s;
constexpr qint64 keyC = 8;
constexpr qint64 keyV = 9;
const KeyGrab altV{keyV, ModifierFlag::Alt};
const KeyGrab altC{keyC, ModifierFlag::Alt};

TapGrabs grabbing(QList<KeyGrab> keys, bool keyboard = false)
{
    TapGrabs grabs;
    grabs.keys = std::move(keys);
    grabs.keyboard = keyboard;
    return grabs;
}

class TapRunnerTest : public testing::Test {
protected:
    TapRunnerTest()
    {
        auto tap = std::make_unique<FakeKeyboardTap>();
        m_tap = tap.get();
        TapRunner::Timing timing;
        timing.startTimeout = 1s;
        timing.refusedGrabRetry = 50ms;
        m_runner = std::make_unique<TapRunner>(std::move(tap), timing);
        m_policy.source = m_runner.get();
        m_policy.want(grabbing({altV}));
    }

    bool waitForTap(const std::function<bool(const FakeKeyboardTap&)>& done) { return m_tap->waitFor(done, patience); }

    // Before the runner: its thread calls into the policy until it has ended.
    RecordingTapPolicy m_policy;
    FakeKeyboardTap* m_tap = nullptr;
    std::unique_ptr<TapRunner> m_runner;
};

TEST_F(TapRunnerTest, StartOpensTheDeviceOnAThreadOfItsOwnWithTheWantedGrabs)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    EXPECT_TRUE(m_runner->isRunning());
    EXPECT_TRUE(m_runner->isObserving());
    EXPECT_TRUE(m_runner->isTriggerHeld());
    EXPECT_TRUE(m_tap->isOpen());
    EXPECT_EQ(m_tap->threadName(), QStringLiteral("app.vantor.hotkey-tap"));
    EXPECT_EQ(m_tap->grabs(), grabbing({altV}));
    // A second start while running changes nothing: trigger source and input observer may
    // be this one runner.
    EXPECT_TRUE(m_runner->start(m_policy));
    EXPECT_EQ(m_tap->openCount(), 1);
}

TEST_F(TapRunnerTest, EventsReachThePolicyInOrderOnTheTapThread)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    m_tap->postFlagsChanged(58, ModifierFlag::Alt);
    m_tap->postKeyDown(keyV, ModifierFlag::Alt);
    ASSERT_TRUE(m_policy.waitForReports(2));
    EXPECT_EQ(m_policy.reports(), (std::vector<std::string>{"key 58", "key 9"}));
    for (const QString& thread : m_policy.threads())
        EXPECT_EQ(thread, QStringLiteral("app.vantor.hotkey-tap"));
}

TEST_F(TapRunnerTest, StartFailsWithoutTrustAndSucceedsOnceTrusted)
{
    m_tap->setTrusted(false);
    m_tap->setObstacle(TapObstacle::MissingRecord);
    EXPECT_EQ(m_runner->obstacle(), TapObstacle::MissingRecord);
    EXPECT_FALSE(m_runner->start(m_policy));
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_FALSE(m_runner->isTriggerHeld());
    EXPECT_FALSE(m_tap->isOpen());
    EXPECT_EQ(m_tap->openCount(), 1);
    m_runner->requestAccess();
    EXPECT_EQ(m_tap->promptCount(), 1);

    m_tap->setTrusted(true);
    EXPECT_EQ(m_runner->obstacle(), TapObstacle::None);
    EXPECT_TRUE(m_runner->start(m_policy));
    EXPECT_TRUE(m_runner->isRunning());
    EXPECT_EQ(m_tap->openCount(), 2);
}

// The device still watches keys and clicks without the trigger; only the trigger is missing.
TEST_F(TapRunnerTest, RunsWithoutTheTriggerWhileAnotherProgramHoldsIt)
{
    m_tap->setTakenGrabs({altV});
    ASSERT_TRUE(m_runner->start(m_policy));
    EXPECT_TRUE(m_runner->isRunning());
    EXPECT_FALSE(m_runner->isTriggerHeld());
    EXPECT_EQ(m_policy.reports(), std::vector<std::string>{"taken"});

    // Once its holder lets go, the retry takes it.
    m_tap->setTakenGrabs({});
    ASSERT_TRUE(m_policy.waitForReports(2));
    EXPECT_EQ(m_policy.reports(), (std::vector<std::string>{"taken", "held"}));
    EXPECT_TRUE(m_runner->isTriggerHeld());
}

// Alt+Shift+V held elsewhere leaves Alt+V, the trigger as typed, working.
TEST_F(TapRunnerTest, AnotherProgramHoldingAVariantWithMoreModifiersLeavesTheTriggerHeld)
{
    m_policy.want(grabbing({altV, {keyV, ModifierFlag::Alt | ModifierFlag::Shift}}));
    m_tap->setTakenGrabs({{keyV, ModifierFlag::Alt | ModifierFlag::Shift}});
    ASSERT_TRUE(m_runner->start(m_policy));
    EXPECT_TRUE(m_runner->isTriggerHeld());
    EXPECT_TRUE(m_policy.reports().empty());
}

TEST(TapRunnerStart, GivesUpAfterTheStartTimeoutAndClosesADeviceThatOpensLate)
{
    RecordingTapPolicy policy;
    auto tap = std::make_unique<FakeKeyboardTap>();
    FakeKeyboardTap* fake = tap.get();
    fake->setOpenDelay(1000ms);
    TapRunner::Timing timing;
    timing.startTimeout = 100ms;
    TapRunner runner(std::move(tap), timing);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(runner.start(policy));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_FALSE(runner.isRunning());

    // The late device is not left running behind the runner's back.
    ASSERT_TRUE(fake->waitFor([](const FakeKeyboardTap& t) { return t.closeCount() == 1; }, patience));
    EXPECT_FALSE(fake->isOpen());
    EXPECT_FALSE(runner.isRunning());

    fake->setOpenDelay(0ms);
    EXPECT_TRUE(runner.start(policy));
    EXPECT_TRUE(fake->isOpen());
}

TEST_F(TapRunnerTest, AnIdleTapThreadSleepsUntilSomethingHappens)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    const auto idle = [](const FakeKeyboardTap& t) { return t.lastPumpTimeout() == TapDevice::noTimeout; };
    ASSERT_TRUE(waitForTap(idle));
    // After a key it goes back to sleep without a deadline.
    const int pumps = m_tap->pumpCount();
    m_tap->postKeyDown(0);
    ASSERT_TRUE(waitForTap([&](const FakeKeyboardTap& t) { return t.pumpCount() > pumps && idle(t); }));
    EXPECT_TRUE(m_runner->isRunning());
}

TEST_F(TapRunnerTest, ARefusedTriggerIsAskedForAgainUntilItIsFree)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    m_tap->setTakenGrabs({altC});
    m_policy.want(grabbing({altC}));
    m_runner->updateGrabs();
    const auto asked = [&](const FakeKeyboardTap& t) {
        return std::count_if(t.grabHistory().cbegin(), t.grabHistory().cend(),
                             [&](const TapGrabs& g) { return g.keys.contains(altC); });
    };
    // Asked for again now and then while it is refused ...
    ASSERT_TRUE(waitForTap([&](const FakeKeyboardTap& t) { return asked(t) >= 3; }));
    EXPECT_NE(m_tap->lastPumpTimeout(), TapDevice::noTimeout);
    // ... and taken once its holder lets go, after which the thread sleeps again.
    m_tap->setTakenGrabs({});
    EXPECT_TRUE(waitForTap([&](const FakeKeyboardTap& t) {
        return t.grabs().keys.contains(altC) && t.lastPumpTimeout() == TapDevice::noTimeout;
    }));
}

TEST_F(TapRunnerTest, ALostDeviceIsClosedAndNoLongerRunningWhenThePolicyHearsOfIt)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    m_tap->setHealthy(false);
    ASSERT_TRUE(m_policy.waitForReports(1));
    EXPECT_EQ(m_policy.reports(), std::vector<std::string>{"lost"});
    EXPECT_FALSE(m_policy.runningAtLoss.load());
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_FALSE(m_tap->isOpen());
    EXPECT_EQ(m_tap->closeCount(), 1);

    // A start that the report leads to finds the old thread gone and starts a new one.
    m_tap->setHealthy(true);
    EXPECT_TRUE(m_runner->start(m_policy));
    EXPECT_EQ(m_tap->openCount(), 2);
    EXPECT_EQ(m_policy.reports().size(), 1u);
}

// The tap thread has no deadline of its own: only the news of a change can wake it.
TEST_F(TapRunnerTest, ChangedGrabsAreTakenAtOnceWhenTold)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    ASSERT_TRUE(waitForTap([](const FakeKeyboardTap& t) { return t.lastPumpTimeout() == TapDevice::noTimeout; }));
    m_policy.want(grabbing({}, true));
    m_runner->updateGrabs();
    EXPECT_TRUE(waitForTap([](const FakeKeyboardTap& t) { return t.grabs().keyboard; }));
    m_policy.want(grabbing({altC}));
    m_runner->updateGrabs();
    EXPECT_TRUE(waitForTap([&](const FakeKeyboardTap& t) { return t.grabs() == grabbing({altC}); }));
}

// Grabs that hold only for a while (an armed double tap) are given up when they expire,
// without an event to wake the thread.
TEST_F(TapRunnerTest, GrabsThatExpireAreAskedForAgainWhenTheyDo)
{
    const TapGrabs v = grabbing({{keyV, 0}});
    m_policy.want(v, 300ms);
    ASSERT_TRUE(m_runner->start(m_policy));
    ASSERT_TRUE(waitForTap([&](const FakeKeyboardTap& t) { return t.lastPumpTimeout() == 300ms; }));
    EXPECT_EQ(m_tap->grabs(), v);
    // What the policy would answer once the time is up.
    m_policy.want({});
    EXPECT_TRUE(waitForTap([](const FakeKeyboardTap& t) {
        return t.grabs().keys.isEmpty() && t.lastPumpTimeout() == TapDevice::noTimeout;
    }));
}

TEST_F(TapRunnerTest, StopEndsTheRunAndAnotherStartRunsAgain)
{
    ASSERT_TRUE(m_runner->start(m_policy));
    m_runner->stop();
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_FALSE(m_tap->isOpen());
    EXPECT_EQ(m_tap->closeCount(), 1);
    m_runner->stop();
    EXPECT_EQ(m_tap->closeCount(), 1);

    ASSERT_TRUE(m_runner->start(m_policy));
    m_tap->postKeyDown(keyV);
    ASSERT_TRUE(m_policy.waitForReports(1));
    EXPECT_EQ(m_policy.reports(), std::vector<std::string>{"key 9"});
}

TEST(TapRunnerLifetime, DestroyingARunningRunnerClosesTheDevice)
{
    RecordingTapPolicy policy;
    auto tap = std::make_shared<FakeKeyboardTap>();
    // The runner owns its device; keep a second view of it through a forwarding one.
    struct ForwardingTap final : TapDevice {
        explicit ForwardingTap(std::shared_ptr<FakeKeyboardTap> target) : m_target(std::move(target)) {}
        bool isTrusted() const override { return m_target->isTrusted(); }
        bool open(TapHandler& handler) override { return m_target->open(handler); }
        bool setGrabs(const TapGrabs& grabs) override { return m_target->setGrabs(grabs); }
        QList<KeyGrab> refusedGrabs() const override { return m_target->refusedGrabs(); }
        void pump(std::chrono::milliseconds timeout) override { m_target->pump(timeout); }
        void wake() override { m_target->wake(); }
        bool isHealthy() const override { return m_target->isHealthy(); }
        void close() override { m_target->close(); }
        std::shared_ptr<FakeKeyboardTap> m_target;
    };
    {
        TapRunner runner(std::make_unique<ForwardingTap>(tap));
        ASSERT_TRUE(runner.start(policy));
        EXPECT_TRUE(tap->isOpen());
    }
    EXPECT_FALSE(tap->isOpen());
    EXPECT_EQ(tap->closeCount(), 1);
}

} // namespace
} // namespace vantor::platform
