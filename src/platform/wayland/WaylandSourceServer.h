#pragma once

#include "platform/selection/SelectionOffer.h"
#include "platform/wayland/DataControl.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <optional>
#include <vector>

struct pollfd;

namespace vantor::platform::wayland {

using Clock = std::chrono::steady_clock;

// Serves this process's writes: one data source per write, offering each type of the write
// and the own marker, and the transfers other clients ask of it, written without blocking
// as their pipes take them. Driven by the worker's poll.
class WaylandSourceServer {
public:
    explicit WaylandSourceServer(const DataControl& dataControl);
    ~WaylandSourceServer();
    WaylandSourceServer(const WaylandSourceServer&) = delete;
    WaylandSourceServer& operator=(const WaylandSourceServer&) = delete;

    // Makes the offer's source the selection of `device`.
    void offer(wl_proxy* device, const selection::SelectionOffer& offer);
    // The write whose source is the selection now; 0 when another client's is.
    quint64 currentWriteId() const { return m_currentWriteId; }

    // Transfers waiting to write, to poll for POLLOUT; then handle the results.
    void appendPollFds(std::vector<pollfd>& fds) const;
    void handlePollFds(const std::vector<pollfd>& fds, size_t first, Clock::time_point now);
    std::optional<Clock::time_point> deadline() const;

private:
    struct Source {
        wl_proxy* proxy = nullptr;
        quint64 writeId = 0;
        QList<selection::SelectionOffer::Entry> entries;
    };
    struct Transfer {
        int fd = -1;
        QByteArray data;
        qsizetype offset = 0;
        Clock::time_point deadline;
    };

    static void onSend(void* data, wl_proxy* source, const char* mimeType, int32_t fd);
    static void onCancelled(void* data, wl_proxy* source);
    Source* find(wl_proxy* proxy);
    void send(wl_proxy* source, const char* mimeType, int fd);
    void cancelled(wl_proxy* source);
    // False once the transfer is over (written, refused or failed).
    bool writeSome(Transfer& transfer);

    static const DataControl::SourceListener s_listener;
    const DataControl& m_dataControl;
    std::vector<Source> m_sources; // ours until the compositor cancels them
    wl_proxy* m_currentSource = nullptr; // the selection, when it is ours
    quint64 m_currentWriteId = 0;
    std::vector<Transfer> m_transfers;
};

} // namespace vantor::platform::wayland
