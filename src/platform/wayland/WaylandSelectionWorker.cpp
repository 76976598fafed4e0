/*
 * Runs the clipboard's Wayland loop on a thread of its own. connect() binds the seat and the
 * data-control manager and keeps the selection found there as a baseline. run() then loops
 * takeWrites() and pollOnce() until m_stop is set or the connection fails. During dispatch, offers
 * are collected with their types in m_offerTypes, and the watched selection goes to
 * selectionChanged(). That method reports an empty, own or paused change at once, or starts the
 * WaylandOfferReader (for the primary selection, only after it settles); collectResult() delivers
 * finished reads through the sink. Writes cross from the caller's thread through WriteHandoff and
 * the wake-up descriptor, and each is decided when a wl_display_sync sent after it returns.
 */
#include "platform/wayland/WaylandSelectionWorker.h"

#include "common/Log.h"
#include "platform/selection/ContentTypes.h"
#include "platform/wayland/WaylandGlobals.h"

#include <wayland-client.h>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace vantor::platform::wayland {

using selection::SelectionChange;
using std::chrono::milliseconds;

// Each listener is registered with the worker as its data pointer, which the static callbacks cast
// back.
const DataControl::DeviceListener WaylandSelectionWorker::s_deviceListener { &WaylandSelectionWorker::onDataOffer,
    &WaylandSelectionWorker::onSelection, &WaylandSelectionWorker::onFinished,
    &WaylandSelectionWorker::onPrimarySelection };
const DataControl::OfferListener WaylandSelectionWorker::s_offerListener { &WaylandSelectionWorker::onOfferType };
const wl_callback_listener WaylandSelectionWorker::s_syncListener { &WaylandSelectionWorker::onSyncDone };

WaylandSelectionWorker::WaylandSelectionWorker(const QByteArray& displayName, Sink sink, Selection watched)
    : m_sink(std::move(sink))
    , m_watched(watched)
{
    // On failure no thread is started and the handoff stays unconnected. The destructor still
    // frees whatever connect() created.
    if (!connect(displayName))
        return;
    m_handoff.setConnected(true);
    // Started last, so the thread sees m_reader, m_server and m_device already set.
    m_thread = std::thread([this] { run(); });
}

WaylandSelectionWorker::~WaylandSelectionWorker()
{
    m_stop = true;
    // Makes a blocked poll return at once, even one waiting without a timeout, so the join does
    // not stall.
    wake();
    if (m_thread.joinable())
        m_thread.join();
    if (!m_display)
        return;
    // Everything made over the connection is freed before wl_display_disconnect. Reader and server
    // go first, since they close pipes and destroy sources, then pending syncs, offers, the
    // device, the manager, the seat and the registry.
    m_reader.reset();
    m_server.reset();
    for (auto it = m_writeSyncs.begin(); it != m_writeSyncs.end(); ++it)
        wl_callback_destroy(it->first);
    for (wl_proxy* offer : m_offerTypes.keys())
        DataControl::destroyOffer(offer);
    if (m_device)
        DataControl::destroyDevice(m_device);
    m_dataControl.reset();
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

bool WaylandSelectionWorker::connect(const QByteArray& displayName)
{
    // A null name makes libwayland use $WAYLAND_DISPLAY.
    m_display = wl_display_connect(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!m_display) {
        qCWarning(lcWayland) << "cannot connect to the Wayland compositor; the clipboard stays empty";
        return false;
    }
    WaylandGlobals globals;
    m_registry = WaylandGlobals::listen(m_display, &globals);
    // This round trip collects every advertised global into globals before any is looked up.
    wl_display_roundtrip(m_display);
    const std::optional<WaylandGlobals::Global> seat = globals.find(interfaces::seat);
    const std::optional<WaylandGlobals::Global> manager = globals.find(globals.dataControl().constData());
    if (!seat || globals.dataControl().isEmpty()) {
        qCWarning(lcWayland) << "the compositor offers no" << (seat ? "clipboard manager protocol" : "seat")
                             << "; the clipboard stays empty";
        return false;
    }
    m_seat = static_cast<wl_seat*>(wl_registry_bind(m_registry, seat->name, &wl_seat_interface, 1));
    m_dataControl = std::make_unique<DataControl>(m_registry, manager->interface, manager->name, manager->version);
    // A primary-selection worker needs the manager's primary selection. Without it connect fails
    // and nothing is watched.
    if (m_watched == Selection::Primary && !m_dataControl->hasPrimarySelection()) {
        qCWarning(lcWayland) << "the compositor's" << manager->interface << "reports no primary selection";
        return false;
    }
    m_protocol = manager->interface;
    m_reader = std::make_unique<WaylandOfferReader>(m_display);
    m_server = std::make_unique<WaylandSourceServer>(*m_dataControl);
    m_device = m_dataControl->getDevice(m_seat, &s_deviceListener, this);
    // The compositor answers with the selection as it is: what was copied before we came.
    wl_display_roundtrip(m_display);
    // Cleared only after that round trip. Selection events dispatched during it reach
    // selectionChanged with m_baseline true, so they are kept as m_selection without being read or
    // reported.
    m_baseline = false;
    // An error raised during set-up counts as no connection.
    return wl_display_get_error(m_display) == 0;
}

void WaylandSelectionWorker::setReadLimits(const ReadLimits& limits)
{
    // Read by startRead on the worker thread, so new limits apply from the next read, not the one
    // in flight.
    m_textLimit = limits.textBytes;
    m_imageLimit = limits.imageBytes;
}

void WaylandSelectionWorker::write(const selection::SelectionOffer& offer)
{
    if (m_watched == Selection::Primary) {
        // The primary selection is never taken. The write is decided as failed at once, so
        // waitForWrite does not sit out its timeout.
        m_handoff.decided(offer.writeId, false);
        return;
    }
    if (m_handoff.queue(offer))
        wake();
}

bool WaylandSelectionWorker::waitForWrite(quint64 writeId, milliseconds timeout)
{
    return m_handoff.waitFor(writeId, timeout);
}

void WaylandSelectionWorker::run()
{
    // A reader of our content that closes its pipe early must not end the process.
    sigset_t pipeOnly;
    // The mask is per thread, so only writes made on this thread are affected. WaylandSourceServer
    // then takes the pending signal back.
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
    while (!m_stop) {
        takeWrites();
        pollOnce();
        // Once the display has an error, the thread ends and isConnected() turns false. The
        // destructor still joins it.
        if (wl_display_get_error(m_display) != 0) {
            qCWarning(lcWayland) << "lost the connection to the Wayland compositor; clipboard changes are no longer seen";
            m_handoff.setConnected(false);
            return;
        }
    }
}

void WaylandSelectionWorker::takeWrites()
{
    // Writes are queued by other threads but set here, so the device and connection are used from
    // this thread.
    for (const selection::SelectionOffer& offer : m_handoff.take()) {
        m_server->offer(m_device, offer);
        // The compositor has set the selection, and told every device, once it answers this.
        wl_callback* sync = wl_display_sync(m_display);
        wl_callback_add_listener(sync, &s_syncListener, this);
        // Keyed by callback, so onSyncDone can find the write it decides. Callbacks still pending
        // at destruction are destroyed there.
        m_writeSyncs[sync] = offer.writeId;
    }
}

int WaylandSelectionWorker::pollTimeout(Clock::time_point now) const
{
    // The poll sleeps until the earliest of three times: the reader's deadline, the server's
    // nearest transfer deadline and the primary selection's settle time. If there is none, it
    // waits without a timeout (-1).
    std::optional<Clock::time_point> next = m_reader->deadline();
    for (const std::optional<Clock::time_point>& other : { m_server->deadline(), m_settled }) {
        if (other && (!next || *other < *next))
            next = other;
    }
    if (!next)
        return -1;
    // Rounded up, so the poll does not wake just before a deadline and spin. Example: 2.3 ms ahead
    // gives 3, a deadline 5 ms past gives 0, and anything beyond 60 s gives 60000.
    const auto left = std::chrono::ceil<milliseconds>(*next - now).count();
    return int(std::clamp<decltype(left)>(left, 0, 60'000));
}

// One turn of the loop: libwayland's prepare_read/flush/poll/read/dispatch, with the
// transfers and the wake-up descriptor in the same poll.
void WaylandSelectionWorker::pollOnce()
{
    // prepare_read fails while events are queued. Those events are dispatched first, and any read
    // they finish is collected, before trying again.
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0)
            return;
        collectResult();
    }
    // EAGAIN means the socket buffer is full. POLLOUT is then asked for, and the next turn flushes
    // the rest.
    const bool flushed = wl_display_flush(m_display) >= 0 || errno != EAGAIN;
    std::vector<pollfd> fds {
        { wl_display_get_fd(m_display), short(POLLIN | (flushed ? 0 : POLLOUT)), 0 },
        { m_wakeUp.fd(), POLLIN, 0 },
        { m_reader->fd(), POLLIN, 0 }, // ignored by poll while negative
    };
    // Index of the first descriptor the server appends. handlePollFds maps fds[firstTransfer + i]
    // back to its i-th transfer.
    constexpr size_t firstTransfer = 3;
    m_server->appendPollFds(fds);
    const int ready = ::poll(fds.data(), fds.size(), pollTimeout(Clock::now()));
    // libwayland requires exactly one of read_events or cancel_read after a successful
    // prepare_read. The read is done only when the socket reported something.
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)))
        wl_display_read_events(m_display);
    else
        wl_display_cancel_read(m_display);
    const Clock::time_point now = Clock::now();
    // Drained so the wake-up does not keep the poll returning. The queued writes are taken on the
    // next turn of run().
    if (ready > 0 && (fds[1].revents & POLLIN))
        m_wakeUp.drain();
    // Before the events: they may start transfers the poll did not cover.
    m_server->handlePollFds(fds, firstTransfer, now);
    if (ready > 0 && fds[2].fd >= 0 && fds[2].revents != 0)
        m_reader->handleReadable(now);
    // Affects only transfers started from now on. A running transfer keeps the deadline fixed when
    // it began.
    m_reader->setTimeout(m_timeout.load());
    m_reader->handleDeadline(now);
    // The primary selection has rested for primarySettleTime without a new offer, so it is read
    // now.
    if (m_settled && now >= *m_settled)
        startRead();
    collectResult();
    // Events read by this turn's poll are dispatched last, after the transfers. collectResult
    // follows each step that can finish a read.
    wl_display_dispatch_pending(m_display);
    collectResult();
}

void WaylandSelectionWorker::onDataOffer(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<WaylandSelectionWorker*>(data);
    // The protocol sends the offer's types right after this event and before the selection event
    // naming the offer, so the list is complete when selectionChanged reads it.
    self->m_offerTypes.insert(offer, {});
    DataControl::listenToOffer(offer, &s_offerListener, self);
}

void WaylandSelectionWorker::onOfferType(void* data, wl_proxy* offer, const char* mimeType)
{
    auto* self = static_cast<WaylandSelectionWorker*>(data);
    // Types for an offer that is no longer tracked are ignored.
    if (auto it = self->m_offerTypes.find(offer); it != self->m_offerTypes.end())
        it->append(QByteArray(mimeType));
}

void WaylandSelectionWorker::onSelection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<WaylandSelectionWorker*>(data);
    // Both selections' events come through the same device. The one not watched goes to passOver,
    // which only frees its offer.
    if (self->m_watched == Selection::Clipboard)
        self->selectionChanged(offer);
    else
        self->passOver(offer);
}

void WaylandSelectionWorker::onFinished(void* data, wl_proxy*)
{
    Q_UNUSED(data);
    // Only logged: the device is not recreated here, so selection changes stop arriving.
    qCWarning(lcWayland) << "the clipboard's seat went away; clipboard changes are no longer seen";
}

void WaylandSelectionWorker::onPrimarySelection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<WaylandSelectionWorker*>(data);
    if (self->m_watched == Selection::Primary)
        self->selectionChanged(offer);
    else
        self->passOver(offer);
}

void WaylandSelectionWorker::passOver(wl_proxy* offer)
{
    // The same offer may be announced as both selections. It is then left to the watched one
    // rather than destroyed under it.
    if (offer && offer != m_selection)
        dropOffer(offer);
}

void WaylandSelectionWorker::onSyncDone(void* data, wl_callback* callback, uint32_t)
{
    auto* self = static_cast<WaylandSelectionWorker*>(data);
    const auto it = self->m_writeSyncs.find(callback);
    if (it != self->m_writeSyncs.end()) {
        const quint64 writeId = it->second;
        self->m_writeSyncs.erase(it);
        // The write counts as taken only if our source is still current when the round trip
        // returns. If another client took the selection in between, cancelled() has reset
        // currentWriteId and the write fails.
        self->m_handoff.decided(writeId, self->m_server->currentWriteId() == writeId);
    }
    wl_callback_destroy(callback);
}

void WaylandSelectionWorker::dropOffer(wl_proxy* offer)
{
    // A read of this offer is abandoned before the proxy is destroyed, so the reader never touches
    // a destroyed offer.
    if (m_reader->offer() == offer)
        m_reader->abandon();
    m_offerTypes.remove(offer);
    DataControl::destroyOffer(offer);
}

void WaylandSelectionWorker::selectionChanged(wl_proxy* offer)
{
    // Taken before the state is reset: an empty change reports whether a selection vanished and
    // whether it went unread.
    const bool hadSelection = m_selection != nullptr;
    const bool unreadBefore = m_unread;
    // An offer announced again is kept. Only a replaced one is destroyed.
    if (m_selection && m_selection != offer)
        dropOffer(m_selection);
    m_selection = offer;
    m_unread = false;
    // A pending settle is cancelled, so each new primary offer restarts the wait.
    m_settled.reset();
    if (m_baseline)
        return; // there before us: not read, as on X11
    SelectionChange change;
    change.writesSeen = m_writesSeen;
    if (!offer) {
        // Its owner quit (or cleared it): the clipboard is empty, as on X11 when the owner goes.
        change.kind = SelectionChange::Kind::Empty;
        change.vanished = hadSelection;
        change.unreadBefore = unreadBefore;
        deliver(std::move(change));
        return;
    }
    const QList<QByteArray> types = m_offerTypes.value(offer);
    const quint64 ours = m_server->currentWriteId();
    // The marker type is added by WaylandSourceServer to each of our sources. Once our source was
    // cancelled, currentWriteId is 0 and the marker is not taken as ours.
    if (ours != 0 && types.contains(selection::contentTypes::ownMarker)) {
        // Advanced so that reads reported later count this write as seen.
        m_writesSeen = ours;
        change.kind = SelectionChange::Kind::OwnWrite;
        change.writeId = ours;
        change.writesSeen = ours;
        deliver(std::move(change));
        return;
    }
    // Reported with content flagged unread and nothing received. m_unread stays false, so a later
    // vanishing is not reported as unread.
    if (m_paused) {
        // The types came with the offer unasked; nothing of it is received.
        change.content.unread = true;
        deliver(std::move(change));
        return;
    }
    // Stays true until collectResult delivers the content, so an offer that vanishes before its
    // read ends reports unreadBefore.
    m_unread = true;
    if (m_watched == Selection::Primary) {
        // Example: three offers 100 ms apart while a mouse selection moves. Each resets m_settled,
        // and only the last is read, 400 ms after it came.
        m_settled = Clock::now() + primarySettleTime;
        return;
    }
    startRead();
}

void WaylandSelectionWorker::startRead()
{
    m_settled.reset();
    // Snapshot, so the result reports the writes seen when the read began, not ones that arrived
    // while it ran.
    m_readWritesSeen = m_writesSeen;
    m_reader->setTimeout(m_timeout.load());
    m_reader->start(m_selection, m_offerTypes.value(m_selection), { m_textLimit.load(), m_imageLimit.load() },
        Clock::now());
    // Picks up a read that finished inside start(), instead of leaving it for the next poll turn.
    collectResult();
}

void WaylandSelectionWorker::collectResult()
{
    std::optional<selection::ClipboardContent> content = m_reader->takeResult();
    if (!content)
        return;
    m_unread = false;
    SelectionChange change;
    change.content = std::move(*content);
    change.writesSeen = m_readWritesSeen;
    deliver(std::move(change));
}

void WaylandSelectionWorker::deliver(SelectionChange change)
{
    // Without a sink, changes are dropped. The sink runs on this worker thread.
    if (m_sink)
        m_sink(std::move(change));
}

} // namespace vantor::platform::wayland
