/*
 * Forwards the SnapshotPasteboard hooks to a WaylandSelectionWorker, which owns its own compositor
 * connection and thread. The worker's sink runs on that thread and hands each change to post(), so
 * it is applied on this object's thread. Writes, pause and read limits go straight to the worker.
 */
#include "platform/wayland/WaylandPasteboard.h"

#include "common/Log.h"
#include "platform/wayland/WaylandSelectionWorker.h"

namespace vantor::platform {

WaylandPasteboard::WaylandPasteboard(QObject* parent, const QByteArray& displayName, wayland::Selection watched)
    : SnapshotPasteboard(lcWayland(), parent)
{
    // The sink runs on the worker thread; the change is applied on ours.
    m_worker = std::make_unique<wayland::WaylandSelectionWorker>(
        displayName, [this](selection::SelectionChange change) { post(std::move(change)); }, watched);
    // A worker that failed to connect starts no thread. isConnected() then stays false, and no
    // change ever reaches post().
    if (m_worker->isConnected())
        qCInfo(lcWayland) << "watching the" << (watched == wayland::Selection::Primary ? "primary selection" : "clipboard")
                          << "through" << m_worker->protocol();
}

WaylandPasteboard::~WaylandPasteboard()
{
    // Joins the worker before QObject drops the changes still queued for us.
    m_worker.reset();
}

bool WaylandPasteboard::isConnected() const
{
    return m_worker->isConnected();
}

void WaylandPasteboard::setConversionTimeout(std::chrono::milliseconds timeout)
{
    m_worker->setConversionTimeout(timeout);
}

void WaylandPasteboard::setReadLimits(const ReadLimits& limits)
{
    m_worker->setReadLimits(limits);
}

void WaylandPasteboard::sendWrite(const selection::SelectionOffer& offer)
{
    m_worker->write(offer);
}

// Blocks the calling thread until the worker's sync round trip decides the write, or until the
// timeout runs out.
bool WaylandPasteboard::waitForWrite(quint64 writeId, std::chrono::milliseconds timeout)
{
    return m_worker->waitForWrite(writeId, timeout);
}

void WaylandPasteboard::sendPaused(bool paused)
{
    m_worker->setPaused(paused);
}

} // namespace vantor::platform
