#include "SelectionServer.h"

#include "common/Log.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor::platform::x11 {

namespace {

// A requestor that stops fetching chunks for this long is given up on.
constexpr std::chrono::seconds transferTimeout { 5 };
constexpr qsizetype rememberedOwnerships = 16;

} // namespace

SelectionServer::SelectionServer(XcbConnection& connection)
    : m_x(connection)
{
}

void SelectionServer::offer(const selection::SelectionOffer& offer)
{
    m_pending = offer;
    if (m_awaitingTimestamp)
        return; // the timestamp on its way serves the newest offer
    m_x.requestTimestamp(m_x.atom("VANTOR_TIMESTAMP"));
    m_awaitingTimestamp = true;
}

bool SelectionServer::handlePropertyNotify(const xcb_property_notify_event_t& event, Clock::time_point now)
{
    if (event.window == m_x.window() && event.atom == m_x.atom("VANTOR_TIMESTAMP")) {
        if (m_awaitingTimestamp && event.state == XCB_PROPERTY_NEW_VALUE) {
            m_awaitingTimestamp = false;
            takeOwnership(event.time);
        }
        return true;
    }
    if (event.state != XCB_PROPERTY_DELETE)
        return false;
    for (qsizetype i = 0; i < m_transfers.size(); ++i) {
        Transfer& transfer = m_transfers[i];
        if (transfer.requestor != event.window || transfer.property != event.atom)
            continue;
        if (transfer.finished)
            dropTransfer(i);
        else
            sendNextChunk(transfer, now);
        return true;
    }
    return false;
}

void SelectionServer::takeOwnership(xcb_timestamp_t time)
{
    if (!m_pending)
        return;
    const selection::SelectionOffer offer = *m_pending;
    m_pending.reset();
    m_ownerships.append({ time, offer.writeId });
    if (m_ownerships.size() > rememberedOwnerships)
        m_ownerships.removeFirst();
    const xcb_atom_t clipboard = m_x.atom("CLIPBOARD");
    xcb_set_selection_owner(m_x.get(), m_x.window(), clipboard, time);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(m_x.get(), xcb_get_selection_owner(m_x.get(), clipboard), nullptr),
        &std::free);
    m_owning = owner && owner->owner == m_x.window();
    if (onOwnership)
        onOwnership(offer.writeId, m_owning);
    if (!m_owning) {
        qCWarning(lcX11) << "could not take the clipboard for write" << offer.writeId;
        return;
    }
    m_ownedSince = time;
    m_served.clear();
    for (const selection::SelectionOffer::Entry& entry : offer.entries)
        m_served.append({ m_x.atom(entry.target), m_x.atom(entry.type), entry.data });
    qCDebug(lcX11) << "own clipboard for write" << offer.writeId << "at" << time;
}

void SelectionServer::handleSelectionRequest(const xcb_selection_request_event_t& request, Clock::time_point now)
{
    // Obsolete clients name no property; ICCCM says to use the target then.
    const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    m_x.sendSelectionNotify(request, answer(request, property, now) ? property : xcb_atom_t(XCB_ATOM_NONE));
}

bool SelectionServer::answer(const xcb_selection_request_event_t& request, xcb_atom_t property, Clock::time_point now)
{
    if (!m_owning || request.selection != m_x.atom("CLIPBOARD") || request.owner != m_x.window()
        || request.requestor == m_x.window())
        return false;
    if (request.target == m_x.atom("TARGETS")) {
        writeTargets(request.requestor, property);
        return true;
    }
    if (request.target == m_x.atom("TIMESTAMP")) {
        xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1,
            &m_ownedSince);
        return true;
    }
    for (const Served& served : std::as_const(m_served)) {
        if (served.target != request.target)
            continue;
        if (served.data.size() > qsizetype(m_x.maxChunkBytes()))
            startTransfer(request.requestor, property, served, now);
        else
            xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, request.requestor, property, served.type, 8,
                uint32_t(served.data.size()), served.data.constData());
        return true;
    }
    return false;
}

void SelectionServer::writeTargets(xcb_window_t requestor, xcb_atom_t property)
{
    QList<xcb_atom_t> targets = { m_x.atom("TARGETS"), m_x.atom("TIMESTAMP") };
    for (const Served& served : std::as_const(m_served))
        targets.append(served.target);
    xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
        uint32_t(targets.size()), targets.constData());
}

void SelectionServer::startTransfer(xcb_window_t requestor, xcb_atom_t property, const Served& served,
    Clock::time_point now)
{
    for (qsizetype i = m_transfers.size() - 1; i >= 0; --i) {
        if (m_transfers.at(i).requestor == requestor && m_transfers.at(i).property == property)
            m_transfers.removeAt(i);
    }
    // The requestor's deletions of the property pace the chunks, so we have to see them.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_x.get(), requestor, XCB_CW_EVENT_MASK, &mask);
    const uint32_t size = uint32_t(served.data.size());
    xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, requestor, property, m_x.atom("INCR"), 32, 1, &size);
    m_transfers.append({ requestor, property, served.type, served.data, 0, false, now + transferTimeout });
    qCDebug(lcX11) << "incremental transfer of" << size << "bytes to" << requestor;
}

void SelectionServer::sendNextChunk(Transfer& transfer, Clock::time_point now)
{
    const qsizetype length = std::min<qsizetype>(transfer.data.size() - transfer.offset, m_x.maxChunkBytes());
    // The last chunk has length zero and tells the requestor that the transfer is complete.
    xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
        uint32_t(length), transfer.data.constData() + transfer.offset);
    transfer.offset += length;
    transfer.finished = length == 0;
    transfer.deadline = now + transferTimeout;
    m_x.flush();
}

void SelectionServer::dropTransfer(qsizetype index)
{
    const xcb_window_t requestor = m_transfers.at(index).requestor;
    m_transfers.removeAt(index);
    for (const Transfer& other : std::as_const(m_transfers)) {
        if (other.requestor == requestor)
            return;
    }
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_x.get(), requestor, XCB_CW_EVENT_MASK, &none);
    m_x.flush();
}

void SelectionServer::handleSelectionClear(const xcb_selection_clear_event_t& event)
{
    if (event.selection != m_x.atom("CLIPBOARD") || event.owner != m_x.window())
        return;
    // Transfers already running go on; ICCCM asks owners to finish them.
    m_owning = false;
    m_served.clear();
}

void SelectionServer::handleDeadline(Clock::time_point now)
{
    for (qsizetype i = m_transfers.size() - 1; i >= 0; --i) {
        if (m_transfers.at(i).deadline <= now) {
            qCInfo(lcX11) << "requestor" << m_transfers.at(i).requestor << "stalled an incremental transfer";
            dropTransfer(i);
        }
    }
}

std::optional<Clock::time_point> SelectionServer::deadline() const
{
    std::optional<Clock::time_point> earliest;
    for (const Transfer& transfer : m_transfers) {
        if (!earliest || transfer.deadline < *earliest)
            earliest = transfer.deadline;
    }
    return earliest;
}

quint64 SelectionServer::writeIdFor(xcb_timestamp_t time) const
{
    for (qsizetype i = m_ownerships.size() - 1; i >= 0; --i) {
        if (m_ownerships.at(i).first == time)
            return m_ownerships.at(i).second;
    }
    return 0;
}

} // namespace vantor::platform::x11
