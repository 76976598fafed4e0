#pragma once

#include "platform/selection/SnapshotPasteboard.h"
#include "platform/wayland/DataControl.h"

#include <QByteArray>

#include <chrono>
#include <memory>

namespace vantor::platform {

namespace wayland {
class WaylandSelectionWorker;
} // namespace wayland

// The Wayland clipboard, through the clipboard manager's protocol (ext- or wlr-data-control)
// on a connection of our own: Qt's clipboard sees changes only while one of our windows has
// the focus. A worker thread reads each new content once and serves our writes; the main
// thread only ever reads the last snapshot it handed over. One of the primary selection is
// read only: its writes fail.
class WaylandPasteboard final : public selection::SnapshotPasteboard {
    Q_OBJECT
public:
    // An empty display name means $WAYLAND_DISPLAY.
    explicit WaylandPasteboard(QObject* parent = nullptr, const QByteArray& displayName = {},
                               wayland::Selection watched = wayland::Selection::Clipboard);
    ~WaylandPasteboard() override;

    // False without a compositor that lets a clipboard manager in: the clipboard then stays empty.
    bool isConnected() const;
    // How long one transfer may take before its owner is given up on (1 s).
    void setConversionTimeout(std::chrono::milliseconds timeout);

    void setReadLimits(const ReadLimits& limits) override;

protected:
    void sendWrite(const selection::SelectionOffer& offer) override;
    bool waitForWrite(quint64 writeId, std::chrono::milliseconds timeout) override;
    void sendPaused(bool paused) override;

private:
    std::unique_ptr<wayland::WaylandSelectionWorker> m_worker;
};

} // namespace vantor::platform
