/*
 * Uses two locks. m_writesMutex guards the queue that the main thread fills and the worker drains.
 * m_ownershipMutex guards the verdict that decided() records and waitFor() waits on.
 */
#include "platform/selection/WriteHandoff.h"

namespace vantor::platform::selection {

void WriteHandoff::setConnected(bool connected)
{
    {
        // Under the lock, so that a writer between its check and its wait cannot miss it.
        std::lock_guard lock(m_ownershipMutex);
        m_connected = connected;
    }
    m_ownershipDecided.notify_all();
}

bool WriteHandoff::queue(const SelectionOffer& offer)
{
    if (!m_connected)
        return false;
    std::lock_guard lock(m_writesMutex);
    m_writes.append(offer);
    return true;
}

bool WriteHandoff::waitFor(quint64 writeId, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_ownershipMutex);
    const bool decided = m_ownershipDecided.wait_for(
        lock, timeout, [&] { return m_decidedWrite >= writeId || !m_connected; });
    // Only the latest verdict is kept: waiting for write 3 after decided(4, true) wakes, but
    // returns false.
    return decided && m_decidedWrite == writeId && m_decidedTaken;
}

QList<SelectionOffer> WriteHandoff::take()
{
    QList<SelectionOffer> writes;
    std::lock_guard lock(m_writesMutex);
    writes.swap(m_writes);
    return writes;
}

void WriteHandoff::decided(quint64 writeId, bool taken)
{
    {
        std::lock_guard lock(m_ownershipMutex);
        m_decidedWrite = writeId;
        m_decidedTaken = taken;
    }
    m_ownershipDecided.notify_all();
}

} // namespace vantor::platform::selection
