#pragma once

#include "platform/Pasteboard.h"
#include "platform/selection/ClipboardContent.h"
#include "platform/selection/PayloadPlan.h"

#include <QByteArray>

#include <chrono>
#include <optional>

struct wl_display;
struct wl_proxy;

namespace vantor::platform::wayland {

using Clock = std::chrono::steady_clock;

// Reads one offered content as its PayloadPlan says, one type at a time through a pipe the
// owner writes into: each transfer is bounded by the plan's limit and by a deadline, so a
// huge or silent owner costs neither memory nor the next copy. Driven by the worker's poll.
class WaylandOfferReader {
public:
    explicit WaylandOfferReader(wl_display* display);
    ~WaylandOfferReader();
    WaylandOfferReader(const WaylandOfferReader&) = delete;
    WaylandOfferReader& operator=(const WaylandOfferReader&) = delete;

    // How long one transfer may take before its owner is given up on (1 s).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Starts reading `offer` (kept by the caller until the read ends or is abandoned).
    void start(wl_proxy* offer, const QList<QByteArray>& types, const ReadLimits& limits, Clock::time_point now);
    // Drops the read in progress, if any.
    void abandon();
    bool isActive() const { return m_plan.has_value(); }
    wl_proxy* offer() const { return m_offer; }

    // The pipe of the transfer in progress, to poll for reading; -1 when none.
    int fd() const { return m_fd; }
    std::optional<Clock::time_point> deadline() const;
    void handleReadable(Clock::time_point now);
    void handleDeadline(Clock::time_point now);

    // The content once the read ended; then the reader is idle again.
    std::optional<selection::ClipboardContent> takeResult();

private:
    void startTransfer(Clock::time_point now);
    void endTransfer();
    void transferDone(const std::optional<QByteArray>& bytes, Clock::time_point now);
    void advance(Clock::time_point now);

    wl_display* m_display;
    std::chrono::milliseconds m_timeout { 1000 };
    wl_proxy* m_offer = nullptr;
    std::optional<selection::PayloadPlan> m_plan;
    int m_fd = -1;
    QByteArray m_buffer;
    Clock::time_point m_deadline;
    std::optional<selection::ClipboardContent> m_result;
};

} // namespace vantor::platform::wayland
