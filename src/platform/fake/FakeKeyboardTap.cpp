/*
 * An in-memory keyboard tap guarded by one mutex and one condition variable: every mutation calls
 * changed(), which bumps a generation counter and wakes all waiters. The test thread sets desktop
 * state and posts events, while the tap thread calls open(), setGrabs() and then pump()
 * repeatedly. pump() blocks until woken or an event is queued, then hands queued events to the
 * handler with the lock released. waitFor and waitUntilDelivered let the test thread block until
 * the tap thread catches up, re-checking a predicate each time the generation moves. Key presses
 * posted while closed, or not grabbed at delivery, are recorded as reaching the focused
 * application.
 */
#include "FakeKeyboardTap.h"

#include <QThread>

#include <thread>

namespace vantor::platform {

void FakeKeyboardTap::setTrusted(bool trusted)
{
    std::lock_guard guard(m_lock);
    m_trusted = trusted;
    changed();
}

void FakeKeyboardTap::setObstacle(TapObstacle obstacle)
{
    std::lock_guard guard(m_lock);
    m_obstacle = obstacle;
    changed();
}

void FakeKeyboardTap::setOpenDelay(std::chrono::milliseconds delay)
{
    std::lock_guard guard(m_lock);
    m_openDelay = delay;
}

void FakeKeyboardTap::setTakenGrabs(const QList<KeyGrab>& taken)
{
    std::lock_guard guard(m_lock);
    m_taken = taken;
}

void FakeKeyboardTap::setHealthy(bool healthy)
{
    std::lock_guard guard(m_lock);
    m_healthy = healthy;
    // An unhealthy report sets m_woken so a blocked pump() returns; turning healthy again leaves
    // m_woken alone, and pump() is what clears it.
    m_woken = m_woken || !healthy;
    changed();
}

void FakeKeyboardTap::post(const TapEvent& event)
{
    std::lock_guard guard(m_lock);
    // Without an open tap nothing watches or holds the keys: they go to the focused
    // application alone.
    if (!m_handler) {
        // Only key presses are recorded here; a FlagsChanged posted while closed is dropped
        // entirely.
        if (event.type == TapEvent::Type::KeyDown)
            m_passedToFocus.append(event);
    } else {
        // Not delivered here: the tap thread's next pump() pops it and calls the handler.
        m_queue.push_back(event);
    }
    changed();
}

void FakeKeyboardTap::postKeyDown(qint64 keyCode, quint64 flags)
{
    TapEvent event;
    event.keyCode = keyCode;
    event.flags = flags;
    post(event);
}

void FakeKeyboardTap::postFlagsChanged(qint64 keyCode, quint64 flags)
{
    TapEvent event;
    event.type = TapEvent::Type::FlagsChanged;
    event.keyCode = keyCode;
    event.flags = flags;
    post(event);
}

bool FakeKeyboardTap::waitUntilDelivered(std::chrono::milliseconds timeout)
{
    return waitFor(
        [](const FakeKeyboardTap& tap) {
            std::lock_guard guard(tap.m_lock);
            // Both tests are needed, because pump() pops an event before calling the handler
            // unlocked; m_delivering covers that window, when the queue is already empty.
            return tap.m_queue.empty() && tap.m_delivering == 0;
        },
        timeout);
}

bool FakeKeyboardTap::waitFor(const std::function<bool(const FakeKeyboardTap&)>& done,
                              std::chrono::milliseconds timeout) const
{
    // `done` reads through the locking accessors, so it runs without the lock held.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock guard(m_lock);
    for (;;) {
        // The snapshot is taken before unlocking, so a change made while `done` runs still ends
        // the wait below at once instead of being missed.
        const quint64 generation = m_generation;
        guard.unlock();
        if (done(*this))
            return true;
        guard.lock();
        // wait_until returns false only when the deadline passes with the generation unchanged;
        // `done` is then asked one last time and its answer returned.
        if (!m_changed.wait_until(guard, deadline, [&] { return m_generation != generation; })) {
            guard.unlock();
            return done(*this);
        }
    }
}

bool FakeKeyboardTap::isOpen() const
{
    std::lock_guard guard(m_lock);
    return m_handler != nullptr;
}

int FakeKeyboardTap::openCount() const
{
    std::lock_guard guard(m_lock);
    return m_openCount;
}

int FakeKeyboardTap::closeCount() const
{
    std::lock_guard guard(m_lock);
    return m_closeCount;
}

int FakeKeyboardTap::pumpCount() const
{
    std::lock_guard guard(m_lock);
    return m_pumps;
}

std::chrono::milliseconds FakeKeyboardTap::lastPumpTimeout() const
{
    std::lock_guard guard(m_lock);
    return m_lastPumpTimeout;
}

int FakeKeyboardTap::promptCount() const
{
    std::lock_guard guard(m_lock);
    return m_prompts;
}

int FakeKeyboardTap::wakeCount() const
{
    std::lock_guard guard(m_lock);
    return m_wakes;
}

TapGrabs FakeKeyboardTap::grabs() const
{
    std::lock_guard guard(m_lock);
    return m_grabs;
}

QList<TapGrabs> FakeKeyboardTap::grabHistory() const
{
    std::lock_guard guard(m_lock);
    return m_grabHistory;
}

QString FakeKeyboardTap::threadName() const
{
    std::lock_guard guard(m_lock);
    return m_threadName;
}

QList<TapEvent> FakeKeyboardTap::passedToFocus() const
{
    std::lock_guard guard(m_lock);
    return m_passedToFocus;
}

// As on X11, a grab decides delivery when the key goes down, before anyone has seen it.
bool FakeKeyboardTap::isGrabbed(const TapEvent& event) const
{
    // Modifier flags are masked before lookup, so flag bits outside ModifierFlag::Mask never stop
    // a match; a whole-keyboard grab holds every key.
    return m_grabs.keyboard || m_grabs.keys.contains(KeyGrab{event.keyCode, event.flags & ModifierFlag::Mask});
}

bool FakeKeyboardTap::isTrusted() const
{
    std::lock_guard guard(m_lock);
    return m_trusted;
}

TapObstacle FakeKeyboardTap::obstacle() const
{
    std::lock_guard guard(m_lock);
    // The stored obstacle only shows while untrusted; a trusted tap reports None whatever was set.
    return m_trusted ? TapObstacle::None : m_obstacle;
}

void FakeKeyboardTap::promptForTrust()
{
    std::lock_guard guard(m_lock);
    ++m_prompts;
    changed();
}

bool FakeKeyboardTap::open(TapHandler& handler)
{
    std::chrono::milliseconds delay;
    {
        std::lock_guard guard(m_lock);
        delay = m_openDelay;
    }
    // The sleep runs with the lock released, so tests can still read and post meanwhile; trust is
    // read only after it, so setTrusted during the delay decides the result.
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    std::lock_guard guard(m_lock);
    ++m_openCount;
    m_threadName = QThread::currentThread()->objectName();
    // An untrusted open still counts and records its thread, but leaves the tap closed and returns
    // false.
    if (m_trusted)
        m_handler = &handler;
    changed();
    return m_trusted;
}

bool FakeKeyboardTap::setGrabs(const TapGrabs& grabs)
{
    std::lock_guard guard(m_lock);
    // History keeps the grabs as asked, before refused keys are removed, so refusedGrabs can
    // recompute them from the last entry.
    m_grabHistory.append(grabs);
    m_grabs = grabs;
    // The result is true only when no requested key is in m_taken; an empty key list returns true,
    // and the keyboard flag is kept as given.
    bool allTaken = true;
    for (const KeyGrab& grab : grabs.keys) {
        if (m_taken.contains(grab)) {
            m_grabs.keys.removeAll(grab);
            allTaken = false;
        }
    }
    changed();
    return allTaken;
}

QList<KeyGrab> FakeKeyboardTap::refusedGrabs() const
{
    std::lock_guard guard(m_lock);
    QList<KeyGrab> refused;
    if (m_grabHistory.isEmpty())
        return refused;
    // Checked against the current m_taken, so a later setTakenGrabs changes the answer without a
    // new setGrabs.
    for (const KeyGrab& grab : m_grabHistory.last().keys) {
        if (m_taken.contains(grab))
            refused.append(grab);
    }
    return refused;
}

void FakeKeyboardTap::pump(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_lock);
    // Recorded before waiting, so lastPumpTimeout reports a pump still blocked; changed() lets a
    // waitFor see that it started.
    m_lastPumpTimeout = timeout;
    changed();
    const auto ready = [this] { return m_woken || !m_queue.empty(); };
    // A negative timeout waits without limit; zero only checks the predicate once.
    if (timeout < std::chrono::milliseconds(0))
        m_changed.wait(guard, ready);
    else
        m_changed.wait_for(guard, timeout, ready);
    // Cleared so that one wake() or one unhealthy report releases a single pump.
    m_woken = false;
    // If close() clears the handler during delivery, the loop stops and the remaining events stay
    // queued.
    while (!m_queue.empty() && m_handler) {
        const TapEvent event = m_queue.front();
        m_queue.pop_front();
        // The grab is judged against the grabs held at delivery time; FlagsChanged events are
        // never recorded as passed.
        if (event.type == TapEvent::Type::KeyDown && !isGrabbed(event))
            m_passedToFocus.append(event);
        // The handler is called without the lock so it can call back into the tap (setGrabs,
        // close) without deadlock; m_delivering keeps waitUntilDelivered from returning meanwhile.
        ++m_delivering;
        TapHandler* handler = m_handler;
        guard.unlock();
        handler->handleTapEvent(event);
        guard.lock();
        --m_delivering;
        changed();
    }
    // Counted only after delivery, so pumpCount counts pumps that returned.
    ++m_pumps;
    changed();
}

void FakeKeyboardTap::wake()
{
    std::lock_guard guard(m_lock);
    m_woken = true;
    ++m_wakes;
    changed();
}

bool FakeKeyboardTap::isHealthy() const
{
    std::lock_guard guard(m_lock);
    return m_healthy;
}

void FakeKeyboardTap::close()
{
    std::lock_guard guard(m_lock);
    ++m_closeCount;
    m_handler = nullptr;
    // Closing drops held grabs but keeps the grab history and any queued events.
    m_grabs = {};
    changed();
}

void FakeKeyboardTap::changed()
{
    // The generation only grows; waiters compare it with their snapshot rather than reading a
    // flag.
    ++m_generation;
    m_changed.notify_all();
}

} // namespace vantor::platform
