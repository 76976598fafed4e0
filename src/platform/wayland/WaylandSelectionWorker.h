#pragma once

#include "common/WakeUpFd.h"

#include "platform/Pasteboard.h"
#include "platform/selection/SelectionChange.h"
#include "platform/selection/SelectionOffer.h"
#include "platform/selection/WriteHandoff.h"
#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandOfferReader.h"
#include "platform/wayland/WaylandSourceServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

struct wl_callback;
struct wl_callback_listener;
struct wl_display;
struct wl_registry;
struct wl_seat;

namespace vantor::platform::wayland {

// The clipboard's thread: its own connection to the compositor, the clipboard manager's data
// device (ext- or wlr-data-control), reads of every other client's content and the serving of
// our writes, in one poll on the connection, the transfer pipes and a wake-up descriptor.
// Results go out through the sink, called on the worker thread. A worker of the primary
// selection only reads: it never takes the selection.
class WaylandSelectionWorker {
public:
    using Sink = std::function<void(selection::SelectionChange)>;

    // The primary selection changes with every move of a mouse selection in some programs;
    // only where it rests this long is it read.
    static constexpr std::chrono::milliseconds primarySettleTime { 400 };

    WaylandSelectionWorker(const QByteArray& displayName, Sink sink, Selection watched = Selection::Clipboard);
    ~WaylandSelectionWorker();
    WaylandSelectionWorker(const WaylandSelectionWorker&) = delete;
    WaylandSelectionWorker& operator=(const WaylandSelectionWorker&) = delete;

    // False without a compositor that lets a clipboard manager in, and after the connection
    // to it was lost.
    bool isConnected() const { return m_handoff.isConnected(); }
    // The manager protocol in use, for the log.
    QByteArray protocol() const { return m_protocol; }

    // Thread-safe; take effect with the next read.
    void setConversionTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setReadLimits(const ReadLimits& limits);
    // While paused, offers are reported unread: nothing is received from their owners.
    void setPaused(bool paused) { m_paused = paused; }
    void write(const selection::SelectionOffer& offer);
    // Waits until the write with this id took the clipboard or failed to, at most `timeout`.
    bool waitForWrite(quint64 writeId, std::chrono::milliseconds timeout);

private:
    bool connect(const QByteArray& displayName);
    void run();
    void takeWrites();
    void pollOnce();
    void collectResult();
    void deliver(selection::SelectionChange change);
    void wake() { m_wakeUp.wake(); }
    int pollTimeout(Clock::time_point now) const;

    static void onDataOffer(void* data, wl_proxy* device, wl_proxy* offer);
    static void onSelection(void* data, wl_proxy* device, wl_proxy* offer);
    static void onFinished(void* data, wl_proxy* device);
    static void onPrimarySelection(void* data, wl_proxy* device, wl_proxy* offer);
    static void onOfferType(void* data, wl_proxy* offer, const char* mimeType);
    static void onSyncDone(void* data, wl_callback* callback, uint32_t);
    void selectionChanged(wl_proxy* offer);
    // An offer of the selection not watched.
    void passOver(wl_proxy* offer);
    void startRead();
    void dropOffer(wl_proxy* offer);

    static const DataControl::DeviceListener s_deviceListener;
    static const DataControl::OfferListener s_offerListener;
    static const wl_callback_listener s_syncListener;

    Sink m_sink;
    const Selection m_watched;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    std::unique_ptr<DataControl> m_dataControl;
    wl_proxy* m_device = nullptr;
    QByteArray m_protocol;
    std::unique_ptr<WaylandOfferReader> m_reader;
    std::unique_ptr<WaylandSourceServer> m_server;

    selection::WriteHandoff m_handoff;
    WakeUpFd m_wakeUp;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_paused { false };
    std::atomic<std::chrono::milliseconds> m_timeout { std::chrono::milliseconds(1000) };
    std::atomic<qint64> m_textLimit { ReadLimits {}.textBytes };
    std::atomic<qint64> m_imageLimit { ReadLimits {}.imageBytes };

    // Worker-thread state.
    bool m_baseline = true; // the selection announced on connecting is not a change
    QHash<wl_proxy*, QList<QByteArray>> m_offerTypes; // offers announced and not destroyed
    wl_proxy* m_selection = nullptr;
    quint64 m_writesSeen = 0; // the latest of our writes seen as the selection
    quint64 m_readWritesSeen = 0; // m_writesSeen when the read in progress started
    bool m_unread = false; // the selection's content was not read yet
    std::optional<Clock::time_point> m_settled; // when the primary selection is read
    std::map<wl_callback*, quint64> m_writeSyncs; // round trips that decide a write
};

} // namespace vantor::platform::wayland
