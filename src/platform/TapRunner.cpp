#include "platform/TapRunner.h"

#include "common/Log.h"
#include "platform/TapPolicy.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace vantor::platform {

using SteadyClock = std::chrono::steady_clock;

// Hands the outcome of one start from the tap thread to start(), which may already have
// stopped waiting for it.
struct TapRunner::StartAttempt {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    bool result = false;

    // start()'s side; false also when it gives up at the deadline.
    bool wait(SteadyClock::time_point deadline)
    {
        std::unique_lock guard(lock);
        if (!done.wait_until(guard, deadline, [this] { return finished; })) {
            abandoned = true;
            return false;
        }
        return result;
    }

    // The tap thread's side: publishes `ok` unless start() gave up; false then.
    template <typename Publish>
    bool finish(bool ok, Publish&& publish)
    {
        std::lock_guard guard(lock);
        if (abandoned)
            return false;
        result = ok;
        finished = true;
        publish();
        done.notify_all();
        return true;
    }
};

TapRunner::TapRunner(std::unique_ptr<TapDevice> device, Timing timing)
    : m_device(std::move(device)), m_timing(timing)
{
}

TapRunner::~TapRunner()
{
    stop();
}

bool TapRunner::start(TapPolicy& policy)
{
    if (m_running.get()) {
        Q_ASSERT(m_policy == &policy);
        return true;
    }
    const auto deadline = SteadyClock::now() + m_timing.startTimeout;
    // A thread that ended its device (trust lost) or that an earlier start gave up on may
    // still be finishing; the device serves one thread at a time.
    if (!finishPreviousThread(deadline))
        return false;

    m_policy = &policy;
    m_stopRequested.store(false);
    auto attempt = std::make_shared<StartAttempt>();
    m_thread.reset(QThread::create([this, attempt] { runThread(attempt); }));
    m_thread->setObjectName(QStringLiteral("app.vantor.hotkey-tap"));
    m_thread->setStackSize(0x80000);
    m_thread->start();

    const bool ok = attempt->wait(deadline);
    if (!ok) {
        m_running.set(false);
        qCInfo(lcKeyboard) << "keyboard tap did not start";
    }
    return ok;
}

void TapRunner::stop()
{
    m_stopRequested.store(true);
    m_device->wake();
    if (m_thread)
        m_thread->wait();
    m_thread.reset();
}

bool TapRunner::finishPreviousThread(SteadyClock::time_point deadline)
{
    if (!m_thread)
        return true;
    if (!m_thread->wait(QDeadlineTimer(deadline)))
        return false;
    m_thread.reset();
    return true;
}

void TapRunner::runThread(const std::shared_ptr<StartAttempt>& attempt)
{
    const bool ok = openDevice();
    if (!attempt->finish(ok, [&] { m_running.set(ok); })) {
        // start() stopped waiting: this run never counted as running.
        if (ok)
            m_device->close();
        return;
    }
    if (ok)
        runLoop();
}

bool TapRunner::openDevice()
{
    m_appliedGrabs.reset();
    if (!m_device->open(*this)) {
        qCInfo(lcKeyboard) << "the keyboard tap cannot be opened";
        return false;
    }
    // A trigger another program holds does not stop the device: it still watches the keys
    // and clicks the panels need, and the synthetic paste does not depend on the trigger.
    m_grabsRefusedAt.reset();
    setGrabs(m_policy->wantedGrabs());
    return true;
}

// The thread sleeps until the device has events, a change of the policy wakes it, or one of
// its few deadlines comes (wanted grabs expiring, a refused grab to ask for again).
void TapRunner::runLoop()
{
    while (!m_stopRequested.load()) {
        applyGrabs();
        m_device->pump(pumpTimeout());
        if (m_stopRequested.load())
            break;
        if (!checkDevice())
            return;
    }
    m_device->close();
    m_running.set(false);
}

bool TapRunner::checkDevice()
{
    if (m_device->isHealthy())
        return true;
    m_device->close();
    // Cleared before the report: a start() that the report leads to must see it gone.
    m_running.set(false);
    m_policy->inputLost();
    return false;
}

void TapRunner::applyGrabs()
{
    const TapGrabs wanted = m_policy->wantedGrabs();
    if (m_appliedGrabs != wanted) {
        setGrabs(wanted);
        return;
    }
    // X tells no one when another program lets go of a key combination, so a refused one
    // is asked for again now and then, and only while one is refused.
    if (m_grabsRefusedAt && SteadyClock::now() - *m_grabsRefusedAt >= m_timing.refusedGrabRetry)
        setGrabs(wanted);
}

void TapRunner::setGrabs(const TapGrabs& grabs)
{
    const bool refusedBefore = m_grabsRefusedAt.has_value();
    m_appliedGrabs = grabs;
    const bool complete = m_device->setGrabs(grabs);
    updateTriggerHeld(grabs);
    if (complete) {
        m_grabsRefusedAt.reset();
        return;
    }
    if (!refusedBefore)
        qCWarning(lcKeyboard) << "a key combination of the trigger is taken by another program";
    m_grabsRefusedAt = SteadyClock::now();
}

void TapRunner::updateTriggerHeld(const TapGrabs& grabs)
{
    // Only the plain combination counts: Alt+Shift+V or a Num Lock variant held by another
    // program leaves the trigger working as the user types it.
    const bool held = grabs.keys.isEmpty() || !m_device->refusedGrabs().contains(grabs.keys.first());
    if (m_triggerHeld.get() == held)
        return;
    m_triggerHeld.set(held);
    if (!held)
        qCWarning(lcKeyboard) << "the trigger is taken by another program; the panel opens by `vantor toggle` only";
    m_policy->triggerHeldChanged(held);
}

std::chrono::milliseconds TapRunner::pumpTimeout() const
{
    using std::chrono::milliseconds;
    std::optional<milliseconds> timeout = m_policy->grabsExpireIn();
    if (m_grabsRefusedAt) {
        const auto untilRetry = std::chrono::ceil<milliseconds>(*m_grabsRefusedAt + m_timing.refusedGrabRetry
                                                               - SteadyClock::now());
        const milliseconds retry = std::max(untilRetry, milliseconds(0));
        timeout = timeout ? std::min(*timeout, retry) : retry;
    }
    return timeout.value_or(TapDevice::noTimeout);
}

void TapRunner::handleTapEvent(const TapEvent& event)
{
    if (m_stopRequested.load())
        return;
    m_policy->decide(event);
    applyGrabs();
}

std::shared_ptr<TapRunner> sharedTapRunner(std::weak_ptr<TapRunner>& slot,
                                           const std::function<std::unique_ptr<TapDevice>()>& makeDevice)
{
    std::shared_ptr<TapRunner> runner = slot.lock();
    if (!runner) {
        runner = std::make_shared<TapRunner>(makeDevice());
        slot = runner;
    }
    return runner;
}

} // namespace vantor::platform
