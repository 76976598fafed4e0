/*
 * Serves our writes to other clients. offer() creates a data-control source with each entry's type
 * plus the own-content marker, and sets it as the selection. When a reader asks for a type, send()
 * makes its pipe non-blocking and writes what fits; what is left stays in m_transfers. The worker
 * adds those pipes to its poll, so handlePollFds continues each one, or closes it when done,
 * failed or past its deadline. Sources live until the compositor cancels them, and the latest
 * one's write id tells the worker whether a write still holds the selection.
 */
#include "platform/wayland/WaylandSourceServer.h"

#include "common/Log.h"
#include "platform/selection/ContentTypes.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vantor::platform::wayland {

namespace {

// A reader that takes nothing for this long is given up on; its source stays served.
constexpr std::chrono::seconds transferTimeout { 5 };

// A reader that closes its end early makes write() raise SIGPIPE on this thread, which blocks
// it (see WaylandSelectionWorker): the error is EPIPE, and the pending signal is taken back so
// that it never reaches the process.
void discardPendingSigpipe()
{
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    const timespec none {};
    // A zero timeout only collects signals already pending. The loop takes them all and stops when
    // sigtimedwait finds none.
    while (sigtimedwait(&pipeOnly, nullptr, &none) == SIGPIPE) { }
}

} // namespace

const DataControl::SourceListener WaylandSourceServer::s_listener { &WaylandSourceServer::onSend,
    &WaylandSourceServer::onCancelled };

WaylandSourceServer::WaylandSourceServer(const DataControl& dataControl)
    : m_dataControl(dataControl)
{
}

WaylandSourceServer::~WaylandSourceServer()
{
    // Open pipes are closed so their readers reach end of data before the sources go.
    for (Transfer& transfer : m_transfers)
        ::close(transfer.fd);
    for (const Source& source : m_sources)
        DataControl::destroySource(source.proxy);
}

void WaylandSourceServer::offer(wl_proxy* device, const selection::SelectionOffer& offer)
{
    wl_proxy* proxy = m_dataControl.createSource(&s_listener, this);
    // Without a source nothing is set. currentWriteId keeps its old value, so this write's sync
    // decides it as failed.
    if (!proxy)
        return;
    for (const selection::SelectionOffer::Entry& entry : offer.entries)
        DataControl::offerType(proxy, entry.target.constData());
    // Tells every reader, our own included, that this content is Vantor's.
    DataControl::offerType(proxy, selection::contentTypes::ownMarker);
    DataControl::setSelection(device, proxy);
    // Each source is kept until its cancel event, so it can still answer requests for its types.
    m_sources.push_back({ proxy, offer.writeId, offer.entries });
    m_currentSource = proxy;
    m_currentWriteId = offer.writeId;
}

WaylandSourceServer::Source* WaylandSourceServer::find(wl_proxy* proxy)
{
    for (Source& source : m_sources) {
        if (source.proxy == proxy)
            return &source;
    }
    return nullptr;
}

void WaylandSourceServer::onSend(void* data, wl_proxy* source, const char* mimeType, int32_t fd)
{
    static_cast<WaylandSourceServer*>(data)->send(source, mimeType, fd);
}

void WaylandSourceServer::onCancelled(void* data, wl_proxy* source)
{
    static_cast<WaylandSourceServer*>(data)->cancelled(source);
}

void WaylandSourceServer::send(wl_proxy* proxy, const char* mimeType, int fd)
{
    const Source* source = find(proxy);
    const QByteArray type(mimeType);
    // An unknown source or a type it lacks gets empty data: writeSome returns false at once, the
    // pipe is closed, and the reader sees empty content.
    Transfer transfer { fd, {}, 0, Clock::now() + transferTimeout };
    if (source) {
        for (const selection::SelectionOffer::Entry& entry : source->entries) {
            if (entry.target == type) {
                transfer.data = entry.data;
                break;
            }
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // true means data is left to write. Otherwise the descriptor is closed here, which ends the
    // transfer.
    if (writeSome(transfer))
        m_transfers.push_back(std::move(transfer));
    else
        ::close(fd);
}

void WaylandSourceServer::cancelled(wl_proxy* proxy)
{
    // Transfers already running from this source hold their own QByteArray of the data, so they go
    // on after it is erased.
    std::erase_if(m_sources, [proxy](const Source& source) { return source.proxy == proxy; });
    DataControl::destroySource(proxy);
    // Clearing the write id makes a pending sync for this write report failure. It also keeps
    // selectionChanged from taking a later marker as ours.
    if (proxy == m_currentSource) {
        m_currentSource = nullptr;
        m_currentWriteId = 0;
    }
}

bool WaylandSourceServer::writeSome(Transfer& transfer)
{
    // Example: 100 KiB into a pipe with 64 KiB free. The first write takes 65536 bytes, the next
    // fails with EAGAIN, and the transfer waits for POLLOUT at offset 65536.
    while (transfer.offset < transfer.data.size()) {
        const ssize_t written = ::write(transfer.fd, transfer.data.constData() + transfer.offset,
                                        size_t(transfer.data.size() - transfer.offset));
        if (written > 0) {
            transfer.offset += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN)
            return true;
        // EPIPE: the reader closed early. The SIGPIPE raised with it is taken back before the
        // transfer is dropped.
        if (written < 0 && errno == EPIPE)
            discardPendingSigpipe();
        return false;
    }
    return false; // all written: closing the pipe ends the transfer
}

void WaylandSourceServer::appendPollFds(std::vector<pollfd>& fds) const
{
    for (const Transfer& transfer : m_transfers)
        fds.push_back({ transfer.fd, POLLOUT, 0 });
}

void WaylandSourceServer::handlePollFds(const std::vector<pollfd>& fds, size_t first, Clock::time_point now)
{
    // The transfers are in the order their descriptors were appended.
    std::vector<Transfer> open;
    // Transfers are matched with poll entries by position. Between appendPollFds and this call,
    // pollOnce dispatches no events, so m_transfers has not changed.
    for (size_t i = 0; i < m_transfers.size(); ++i) {
        Transfer& transfer = m_transfers[i];
        // A transfer with no poll entry is treated as idle.
        const short events = first + i < fds.size() ? fds[first + i].revents : short(0);
        // The deadline counts from send() and is checked only on turns where the pipe reported
        // nothing. Any event, POLLERR or POLLHUP included, leads to a write attempt, and a failed
        // attempt closes the transfer.
        const bool goOn = events == 0 ? now < transfer.deadline : writeSome(transfer);
        if (goOn) {
            open.push_back(std::move(transfer));
        } else {
            // No event here means the deadline passed. A finished or failed write closes silently.
            if (events == 0)
                qCDebug(lcWayland) << "a reader of our clipboard took nothing for" << transferTimeout.count() << "s";
            ::close(transfer.fd);
        }
    }
    m_transfers = std::move(open);
}

std::optional<Clock::time_point> WaylandSourceServer::deadline() const
{
    // Empty when nothing is being written, so the server then sets no bound on the worker's poll.
    std::optional<Clock::time_point> next;
    for (const Transfer& transfer : m_transfers) {
        if (!next || transfer.deadline < *next)
            next = transfer.deadline;
    }
    return next;
}

} // namespace vantor::platform::wayland
