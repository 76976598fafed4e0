#pragma once

#include "common/WakeUpFd.h"

#include "ClipboardManagerSelection.h"
#include "SelectionReader.h"
#include "SelectionServer.h"
#include "XcbConnection.h"
#include "platform/selection/ClipboardContent.h"
#include "platform/selection/SelectionChange.h"
#include "platform/selection/SelectionOffer.h"
#include "platform/selection/WriteHandoff.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct xcb_xfixes_selection_notify_event_t;

namespace vantor::platform::x11 {

// One clipboard change as the worker reports it to the main thread.
using WorkerChange = selection::SelectionChange;

// The clipboard's thread: its own X connection, XFixes notifications of owner changes,
// throttled and coalesced reads of other clients' content, and the serving of our writes.
// Results go out through the sink, called on the worker thread.
class SelectionWorker {
public:
    using Sink = std::function<void(WorkerChange)>;

    SelectionWorker(const QByteArray& displayName, Sink sink);
    ~SelectionWorker();
    SelectionWorker(const SelectionWorker&) = delete;
    SelectionWorker& operator=(const SelectionWorker&) = delete;

    // False without an X server, and after the connection to it was lost.
    bool isConnected() const { return m_handoff.isConnected(); }

    // Thread-safe; take effect with the next read.
    void setFetchInterval(std::chrono::milliseconds interval) { m_baseInterval = interval; }
    void setNewOwnerInterval(std::chrono::milliseconds interval) { m_newOwnerInterval = interval; }
    void setConversionTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setReadLimits(const ReadLimits& limits);
    // While paused, other clients' content is reported unread, its owner never asked.
    void setPaused(bool paused) { m_paused = paused; }
    void write(const selection::SelectionOffer& offer);
    // Waits until the write with this id took the clipboard or failed to, at most `timeout`.
    // False when it failed, was replaced by a later write first, the connection is lost or
    // the time ran out.
    bool waitForWrite(quint64 writeId, std::chrono::milliseconds timeout);

    // Clipboard content owned by a window of this X client (Qt's own clipboard of this
    // process, say) is marked own and not read. Thread-safe.
    static void markOwnConnection(xcb_connection_t* connection);

private:
    struct Delivered {
        xcb_window_t owner;
        selection::ClipboardContent content;
    };

    void run();
    void takeWrites();
    void handleDeadlines(Clock::time_point now);
    bool drainEvents();
    void dispatch(const xcb_generic_event_t& event, Clock::time_point now);
    void ownerChanged(const xcb_xfixes_selection_notify_event_t& event);
    void ownerChangedToOther(const FetchRequest& request);
    void startFetch(Clock::time_point now);
    void collectResult();
    void deliver(WorkerChange change);
    void settleSaveRequest();
    void waitForActivity(Clock::time_point now);
    std::optional<Clock::time_point> nextDeadline() const;
    std::optional<Clock::time_point> fetchDue() const;
    void wake() { m_wakeUp.wake(); }

    XcbConnection m_x;
    SelectionReader m_reader;
    SelectionServer m_server;
    ClipboardManagerSelection m_manager;
    Sink m_sink;
    selection::WriteHandoff m_handoff;
    WakeUpFd m_wakeUp;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<std::chrono::milliseconds> m_baseInterval { std::chrono::milliseconds(150) };
    std::atomic<std::chrono::milliseconds> m_newOwnerInterval { std::chrono::milliseconds(0) };
    std::atomic<std::chrono::milliseconds> m_timeout { std::chrono::milliseconds(1000) };
    std::atomic<qint64> m_textLimit { ReadLimits {}.textBytes };
    std::atomic<qint64> m_imageLimit { ReadLimits {}.imageBytes };
    std::atomic<bool> m_paused { false };

    // Worker-thread state.
    quint64 m_writesSeen = 0;
    std::optional<FetchRequest> m_pending;
    Clock::time_point m_lastFetchStart;
    xcb_window_t m_lastFetchOwner = XCB_NONE;
    std::chrono::milliseconds m_interval { 150 };
    bool m_unread = false;
    std::optional<Delivered> m_lastDelivered;
};

} // namespace vantor::platform::x11
