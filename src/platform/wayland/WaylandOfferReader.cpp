/*
 * Reads one clipboard offer type by type. start() builds a PayloadPlan, and advance() opens a
 * non-blocking pipe for the plan's next type until a transfer is in flight or the plan is done.
 * The caller polls fd() and calls handleReadable() when data arrives and handleDeadline() once
 * deadline() has passed. Each handler gives the plan the bytes, a failure, an oversize or a
 * give-up, then advances again. A finished plan's content waits in m_result until takeResult()
 * hands it over, and abandon() drops everything at any point.
 */
#include "platform/wayland/WaylandOfferReader.h"

#include "common/Log.h"
#include "platform/wayland/DataControl.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantor::platform::wayland {

namespace {

// Largest read per call. Together with the limit+1 cap in handleReadable, a read never grows the
// buffer more than one byte past the plan's limit.
constexpr qsizetype chunkBytes = 64 * 1024;

} // namespace

WaylandOfferReader::WaylandOfferReader(wl_display* display)
    : m_display(display)
{
}

WaylandOfferReader::~WaylandOfferReader()
{
    // Closes the pipe of a transfer still in flight. The offer belongs to the caller and is not
    // destroyed here.
    endTransfer();
}

void WaylandOfferReader::start(wl_proxy* offer, const QList<QByteArray>& types, const ReadLimits& limits,
                               Clock::time_point now)
{
    // A read still in progress is dropped first, so the reader serves one offer at a time and no
    // stale result is handed out with the new one.
    abandon();
    m_offer = offer;
    m_plan.emplace(types, limits);
    // If the plan is already done, m_result is set before start returns.
    advance(now);
}

void WaylandOfferReader::abandon()
{
    endTransfer();
    m_plan.reset();
    m_offer = nullptr;
    m_result.reset();
}

std::optional<Clock::time_point> WaylandOfferReader::deadline() const
{
    // There is no deadline without a pipe, so a finished transfer does not bound the worker's poll
    // timeout.
    if (m_fd < 0)
        return std::nullopt;
    return m_deadline;
}

void WaylandOfferReader::startTransfer(Clock::time_point now)
{
    int fds[2];
    // On failure the type is reported to the plan as unreadable and m_fd stays -1, so the loop in
    // advance() goes on to the plan's next step.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcWayland) << "no pipe for a clipboard transfer:" << std::strerror(errno);
        m_plan->received(std::nullopt);
        return;
    }
    DataControl::receive(m_offer, m_plan->nextType().constData(), fds[1]);
    // The request holds its own copy of the descriptor until it is sent: the owner's end
    // must be closed here, or the pipe never reports the end of the data.
    wl_display_flush(m_display);
    ::close(fds[1]);
    // The read end is non-blocking, so handleReadable drains only what is there and returns on
    // EAGAIN.
    m_fd = fds[0];
    m_buffer.clear();
    // Set once per transfer and never moved by incoming data. With the 1000 ms default, a transfer
    // started at t is given up at t+1 s, however much data is still trickling in.
    m_deadline = now + m_timeout;
}

void WaylandOfferReader::endTransfer()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // -1 is the idle mark that fd(), deadline() and both handlers test.
    m_fd = -1;
    m_buffer.clear();
}

void WaylandOfferReader::handleReadable(Clock::time_point now)
{
    if (m_fd < 0)
        return;
    const qsizetype limit = m_plan->limit();
    for (;;) {
        const qsizetype before = m_buffer.size();
        // One byte past the limit tells that the content is bigger than it.
        const qsizetype wanted = std::min(chunkBytes, limit + 1 - before);
        // Example: with a limit of 100 and 60 bytes already read, wanted is min(65536, 41) = 41.
        // Reading all 41 makes 101 > 100, and the type is reported too large.
        m_buffer.resize(before + wanted);
        const ssize_t got = ::read(m_fd, m_buffer.data() + before, size_t(wanted));
        // Shrinks back to what was actually read. A failed read (-1) leaves the buffer as it was.
        m_buffer.resize(before + std::max<ssize_t>(got, 0));
        if (got > 0 && m_buffer.size() > limit) {
            const qint64 known = m_buffer.size();
            endTransfer();
            // known is always limit+1 here, not the real size of the content.
            m_plan->tooLarge(known);
            advance(now);
            return;
        }
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return; // more to come
        // got == 0 is end of file: the owner closed its end, so the buffer is the whole content.
        // Any other error counts as a failed type. The bytes are copied because endTransfer clears
        // the buffer.
        const QByteArray bytes = m_buffer;
        const bool failed = got < 0;
        endTransfer();
        transferDone(failed ? std::nullopt : std::optional<QByteArray>(bytes), now);
        return;
    }
}

void WaylandOfferReader::handleDeadline(Clock::time_point now)
{
    // Called on every poll turn, so it does nothing unless a transfer is open and its deadline has
    // passed.
    if (m_fd < 0 || now < m_deadline)
        return;
    qCDebug(lcWayland) << "the owner did not answer for" << m_plan->nextType() << "in time; giving up on it";
    endTransfer();
    m_plan->giveUp();
    advance(now);
}

void WaylandOfferReader::transferDone(const std::optional<QByteArray>& bytes, Clock::time_point now)
{
    m_plan->received(bytes);
    advance(now);
}

void WaylandOfferReader::advance(Clock::time_point now)
{
    while (!m_plan->isDone() && m_fd < 0)
        startTransfer(now);
    if (!m_plan->isDone())
        return;
    // The plan and offer are released once content exists, so isActive() is false while a result
    // waits for takeResult().
    m_result = m_plan->content();
    m_plan.reset();
    m_offer = nullptr;
}

std::optional<selection::ClipboardContent> WaylandOfferReader::takeResult()
{
    // Moving out of an optional leaves it engaged with a moved-from value, hence the reset.
    std::optional<selection::ClipboardContent> result = std::move(m_result);
    m_result.reset();
    return result;
}

} // namespace vantor::platform::wayland
