#include "SelectionWorker.h"

#include "common/Log.h"
#include "platform/selection/ContentRules.h"

#include <xcb/xfixes.h>

#include <QSet>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace vantor::platform::x11 {

namespace {

using std::chrono::milliseconds;

// Reads of an owner that keeps offering the same content back off up to this interval.
constexpr milliseconds maxInterval { 2000 };

// Windows of every pasteboard of this process: content they own is our own.
std::mutex& ownWindowsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QSet<xcb_window_t>& ownWindows()
{
    static QSet<xcb_window_t> windows;
    return windows;
}

void setOwnWindow(xcb_window_t window, bool own)
{
    std::lock_guard lock(ownWindowsMutex());
    if (own)
        ownWindows().insert(window);
    else
        ownWindows().remove(window);
}

// X clients of this process other than the pasteboards' workers: the server gives each
// client a range of resource ids, so an id tells which client made the window.
struct ClientIds {
    uint32_t base;
    uint32_t mask;
};

QList<ClientIds>& ownClients()
{
    static QList<ClientIds> clients;
    return clients;
}

bool isOwnWindow(xcb_window_t window)
{
    std::lock_guard lock(ownWindowsMutex());
    if (ownWindows().contains(window))
        return true;
    return std::any_of(ownClients().cbegin(), ownClients().cend(),
        [window](const ClientIds& client) { return (window & ~client.mask) == client.base; });
}

} // namespace

SelectionWorker::SelectionWorker(const QByteArray& displayName, Sink sink)
    : m_x(displayName)
    , m_reader(m_x)
    , m_server(m_x)
    , m_manager(m_x, isOwnWindow)
    , m_sink(std::move(sink))
    , m_handoff(m_x.isValid())
{
    if (!m_handoff.isConnected())
        return;
    m_server.onOwnership = [this](quint64 writeId, bool taken) { m_handoff.decided(writeId, taken); };
    setOwnWindow(m_x.window(), true);
    m_lastFetchStart = Clock::now() - std::chrono::hours(1);
    m_thread = std::thread([this] { run(); });
}

SelectionWorker::~SelectionWorker()
{
    m_stop = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    if (m_x.isValid())
        setOwnWindow(m_x.window(), false);
}

void SelectionWorker::markOwnConnection(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    std::lock_guard lock(ownWindowsMutex());
    ownClients().append({ setup->resource_id_base, setup->resource_id_mask });
}

void SelectionWorker::write(const selection::SelectionOffer& offer)
{
    if (m_handoff.queue(offer))
        wake();
}

void SelectionWorker::setReadLimits(const ReadLimits& limits)
{
    m_textLimit = limits.textBytes;
    m_imageLimit = limits.imageBytes;
}

bool SelectionWorker::waitForWrite(quint64 writeId, std::chrono::milliseconds timeout)
{
    return m_handoff.waitFor(writeId, timeout);
}

void SelectionWorker::run()
{
    // Writes made right after construction go first; the claim waits on the server.
    takeWrites();
    m_manager.claim();
    while (!m_stop) {
        takeWrites();
        handleDeadlines(Clock::now());
        settleSaveRequest();
        m_x.flush();
        if (drainEvents())
            continue; // handling may have made deadlines due or queued further events
        if (m_x.hasError()) {
            qCWarning(lcX11) << "lost the connection to the X server; clipboard changes are no longer seen";
            m_handoff.setConnected(false);
            return;
        }
        waitForActivity(Clock::now());
    }
}

void SelectionWorker::takeWrites()
{
    const QList<selection::SelectionOffer> writes = m_handoff.take();
    for (const selection::SelectionOffer& offer : writes) {
        // Whatever is being read now is replaced by our write.
        m_writesSeen = offer.writeId;
        m_reader.abandon();
        m_pending.reset();
        m_unread = false;
        m_lastDelivered.reset();
        m_server.offer(offer);
    }
}

void SelectionWorker::handleDeadlines(Clock::time_point now)
{
    m_reader.setTimeout(m_timeout.load());
    m_reader.handleDeadline(now);
    collectResult();
    m_server.handleDeadline(now);
    if (const std::optional<Clock::time_point> due = fetchDue(); due && now >= *due)
        startFetch(now);
}

// When the pending read may start. Only an owner that takes the clipboard again is held
// back (some do so whenever they are read); a new owner is read at once, because on X the
// content of an owner can only be asked for while it still owns the clipboard: waiting
// would lose it to the next copy.
std::optional<Clock::time_point> SelectionWorker::fetchDue() const
{
    if (!m_pending || m_reader.isActive())
        return std::nullopt;
    const bool sameOwner = m_pending->owner == m_lastFetchOwner;
    return m_lastFetchStart + (sameOwner ? m_interval : m_newOwnerInterval.load());
}

bool SelectionWorker::drainEvents()
{
    bool any = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x.get())) {
        dispatch(*event, Clock::now());
        std::free(event);
        any = true;
    }
    return any;
}

void SelectionWorker::dispatch(const xcb_generic_event_t& event, Clock::time_point now)
{
    const uint8_t type = event.response_type & 0x7f;
    if (type == 0) {
        // Mostly requestors that went away during a transfer.
        const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
        qCDebug(lcX11) << "X error" << error.error_code << "for request" << error.major_code;
        return;
    }
    if (type == m_x.xfixesFirstEvent() + XCB_XFIXES_SELECTION_NOTIFY) {
        ownerChanged(reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event));
        return;
    }
    switch (type) {
    case XCB_SELECTION_NOTIFY:
        m_reader.handleSelectionNotify(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
        collectResult();
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (m_manager.handlePropertyNotify(notify))
            break;
        if (!m_server.handlePropertyNotify(notify, now))
            m_reader.handlePropertyNotify(notify);
        collectResult();
        break;
    }
    case XCB_SELECTION_REQUEST: {
        const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
        if (!m_manager.handleSelectionRequest(request))
            m_server.handleSelectionRequest(request, now);
        break;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (!m_manager.handleSelectionClear(clear))
            m_server.handleSelectionClear(clear);
        break;
    }
    default:
        break;
    }
}

void SelectionWorker::ownerChanged(const xcb_xfixes_selection_notify_event_t& event)
{
    if (event.selection != m_x.atom("CLIPBOARD"))
        return;
    const FetchRequest request { event.owner, event.selection_timestamp, m_writesSeen };
    if (event.owner != XCB_NONE && event.owner != m_x.window() && !isOwnWindow(event.owner)) {
        ownerChangedToOther(request);
        return;
    }
    m_reader.abandon();
    m_pending.reset();
    m_lastDelivered.reset();
    WorkerChange change;
    change.writesSeen = m_writesSeen;
    if (event.owner == XCB_NONE) {
        change.kind = WorkerChange::Kind::Empty;
        change.vanished = event.subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
        change.unreadBefore = m_unread;
    } else if (event.owner == m_x.window()) {
        change.kind = WorkerChange::Kind::OwnWrite;
        change.writeId = m_server.writeIdFor(event.selection_timestamp);
    } else {
        change.content.own = true; // another pasteboard of this process: nothing to read
    }
    m_unread = false;
    deliver(std::move(change));
}

void SelectionWorker::ownerChangedToOther(const FetchRequest& request)
{
    if (m_paused) {
        // Not even the targets are asked for: the owner learns nothing of us.
        m_reader.abandon();
        m_pending.reset();
        m_lastDelivered.reset();
        m_unread = false;
        WorkerChange change;
        change.content.unread = true;
        change.writesSeen = request.writesSeen;
        deliver(std::move(change));
        return;
    }
    m_unread = true;
    if (!m_lastDelivered || m_lastDelivered->owner != request.owner)
        m_interval = m_baseInterval.load();
    if (m_reader.isActive() && m_reader.request().owner == request.owner) {
        // The client being read took the clipboard again; some do that whenever they are
        // read. Finishing this read and reading once more later cannot loop.
        m_reader.updateTime(request.time);
    } else {
        m_reader.abandon();
    }
    m_pending = request;
}

void SelectionWorker::startFetch(Clock::time_point now)
{
    const FetchRequest request = *m_pending;
    m_pending.reset();
    m_lastFetchStart = now;
    m_lastFetchOwner = request.owner;
    m_reader.setLimits({ m_textLimit.load(), m_imageLimit.load() });
    m_reader.start(request);
}

void SelectionWorker::collectResult()
{
    std::optional<selection::ClipboardContent> content = m_reader.takeResult();
    if (!content)
        return;
    const FetchRequest& request = m_reader.request();
    m_unread = m_pending.has_value();
    if (m_lastDelivered && m_lastDelivered->owner == request.owner && m_lastDelivered->content == *content) {
        m_interval = std::min(m_interval * 2, maxInterval);
        qCDebug(lcX11) << "owner" << request.owner << "offered the same content again; next read in"
                              << m_interval.count() << "ms at the earliest";
        return;
    }
    m_interval = m_baseInterval.load();
    // Only a whole read tells what the owner offers: after an incomplete one, the same
    // content read whole later is still the content delivered before it, not a new copy.
    if (m_reader.lastReadComplete())
        m_lastDelivered = Delivered { request.owner, *content };
    WorkerChange change;
    change.content = std::move(*content);
    change.writesSeen = request.writesSeen;
    deliver(std::move(change));
}

// An application that quits while it owns the clipboard waits for this answer before it
// goes, so its content is read first; what was recorded is then served by the writer.
void SelectionWorker::settleSaveRequest()
{
    const std::optional<xcb_window_t> requestor = m_manager.heldRequestor();
    if (!requestor || m_reader.isActive() || m_pending)
        return;
    m_manager.answerHeldRequest(m_lastDelivered && m_lastDelivered->owner == *requestor
                                && selection::isKeepable(m_lastDelivered->content));
}

void SelectionWorker::deliver(WorkerChange change)
{
    if (m_sink)
        m_sink(std::move(change));
}

std::optional<Clock::time_point> SelectionWorker::nextDeadline() const
{
    std::optional<Clock::time_point> next = m_reader.deadline();
    const auto consider = [&next](std::optional<Clock::time_point> candidate) {
        if (candidate && (!next || *candidate < *next))
            next = candidate;
    };
    consider(m_server.deadline());
    consider(fetchDue());
    return next;
}

void SelectionWorker::waitForActivity(Clock::time_point now)
{
    int timeoutMs = -1;
    if (const std::optional<Clock::time_point> deadline = nextDeadline()) {
        const auto left = std::chrono::ceil<milliseconds>(*deadline - now).count();
        timeoutMs = int(std::clamp<decltype(left)>(left, 0, 60'000));
    }
    pollfd fds[2] = { { xcb_get_file_descriptor(m_x.get()), POLLIN, 0 }, { m_wakeUp.fd(), POLLIN, 0 } };
    if (::poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN))
        m_wakeUp.drain();
}

} // namespace vantor::platform::x11
