#pragma once

#include "SelectionReader.h"
#include "XcbConnection.h"
#include "platform/selection/SelectionOffer.h"

#include <xcb/xcb.h>

#include <QList>
#include <QPair>

#include <functional>
#include <optional>

namespace vantor::platform::x11 {

// Owns the clipboard for this process's writes and answers other clients' requests for
// it from the worker's connection; payloads too big for one request go out in INCR chunks.
class SelectionServer {
public:
    explicit SelectionServer(XcbConnection& connection);

    // Takes the clipboard for this offer as soon as the server has handed out a timestamp.
    void offer(const selection::SelectionOffer& offer);
    // Told whether an offer took the clipboard; an offer replaced by a later one before its
    // timestamp came is not reported.
    std::function<void(quint64 writeId, bool taken)> onOwnership;

    // True when the event belonged to the server (its timestamp or a transfer).
    bool handlePropertyNotify(const xcb_property_notify_event_t& event, Clock::time_point now);
    void handleSelectionRequest(const xcb_selection_request_event_t& event, Clock::time_point now);
    void handleSelectionClear(const xcb_selection_clear_event_t& event);
    void handleDeadline(Clock::time_point now);
    std::optional<Clock::time_point> deadline() const;

    // The write that took the clipboard at this time; 0 when none of ours did.
    quint64 writeIdFor(xcb_timestamp_t time) const;

private:
    struct Served {
        xcb_atom_t target;
        xcb_atom_t type;
        QByteArray data;
    };
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        QByteArray data;
        qsizetype offset = 0;
        bool finished = false;
        Clock::time_point deadline;
    };

    void takeOwnership(xcb_timestamp_t time);
    bool answer(const xcb_selection_request_event_t& request, xcb_atom_t property, Clock::time_point now);
    void writeTargets(xcb_window_t requestor, xcb_atom_t property);
    void startTransfer(xcb_window_t requestor, xcb_atom_t property, const Served& served, Clock::time_point now);
    void sendNextChunk(Transfer& transfer, Clock::time_point now);
    void dropTransfer(qsizetype index);

    XcbConnection& m_x;
    std::optional<selection::SelectionOffer> m_pending;
    bool m_awaitingTimestamp = false;
    bool m_owning = false;
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    QList<Served> m_served;
    QList<QPair<xcb_timestamp_t, quint64>> m_ownerships; // recent ones, newest last
    QList<Transfer> m_transfers;
};

} // namespace vantor::platform::x11
