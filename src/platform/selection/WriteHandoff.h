#pragma once

#include "platform/selection/SelectionOffer.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantor::platform::selection {

// Hands this process's writes from the main thread to a clipboard worker thread, and the
// worker's verdict back: whether a write took the clipboard. While the worker has no
// connection to the display, writes are refused and waits fail at once.
class WriteHandoff {
public:
    explicit WriteHandoff(bool connected = false)
        : m_connected(connected)
    {
    }

    bool isConnected() const { return m_connected; }
    // Worker: losing the connection wakes every waiting writer.
    void setConnected(bool connected);

    // Main thread: false (and nothing queued) without a connection.
    bool queue(const SelectionOffer& offer);
    // Main thread: waits until the write with this id took the clipboard or failed to, at
    // most `timeout`. False when it failed, was replaced by a later write first, the
    // connection is lost or the time ran out.
    bool waitFor(quint64 writeId, std::chrono::milliseconds timeout);

    // Worker: the writes queued since the last call, oldest first.
    QList<SelectionOffer> take();
    // Worker: whether a write took the clipboard.
    void decided(quint64 writeId, bool taken);

private:
    std::atomic<bool> m_connected;

    std::mutex m_writesMutex;
    QList<SelectionOffer> m_writes; // guarded by m_writesMutex

    std::mutex m_ownershipMutex;
    std::condition_variable m_ownershipDecided;
    quint64 m_decidedWrite = 0; // guarded by m_ownershipMutex: the latest write decided
    bool m_decidedTaken = false; // guarded by m_ownershipMutex
};

} // namespace vantor::platform::selection
