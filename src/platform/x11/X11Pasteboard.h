#pragma once

#include "platform/selection/SnapshotPasteboard.h"

#include <QByteArray>

#include <chrono>
#include <memory>

namespace vantor::platform {

namespace x11 {
class SelectionWorker;
} // namespace x11

// The X11 CLIPBOARD selection. A worker thread with its own X connection watches the
// owner (XFixes), reads each new content once and serves our writes; the main thread
// only ever reads the last snapshot the worker handed over, so it never waits on X.
class X11Pasteboard final : public selection::SnapshotPasteboard {
    Q_OBJECT
public:
    // An empty display name means $DISPLAY.
    explicit X11Pasteboard(QObject* parent = nullptr, const QByteArray& displayName = {});
    ~X11Pasteboard() override;

    // False when there is no X server (or it lacks XFIXES): the clipboard then stays empty.
    bool isConnected() const;

    // Shortest time between the starts of two reads of the same owner's content (150 ms,
    // growing while it keeps offering the same content); its changes in between are
    // coalesced into the newest. Throttles owners that take the clipboard again and again.
    void setFetchInterval(std::chrono::milliseconds interval);
    // The same for a read of a new owner (0 ms: at once, before the next copy replaces it).
    void setNewOwnerInterval(std::chrono::milliseconds interval);
    // How long one conversion may take before its owner is given up on (1 s).
    void setConversionTimeout(std::chrono::milliseconds timeout);

    void setReadLimits(const ReadLimits& limits) override;

protected:
    void sendWrite(const selection::SelectionOffer& offer) override;
    bool waitForWrite(quint64 writeId, std::chrono::milliseconds timeout) override;
    void sendPaused(bool paused) override;

private:
    std::unique_ptr<x11::SelectionWorker> m_worker;
};

} // namespace vantor::platform
