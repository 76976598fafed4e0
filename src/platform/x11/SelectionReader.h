#pragma once

#include "XcbConnection.h"
#include "platform/selection/ClipboardContent.h"
#include "platform/selection/PayloadPlan.h"

#include <xcb/xcb.h>

#include <QList>

#include <chrono>
#include <optional>

namespace vantor::platform::x11 {

using Clock = std::chrono::steady_clock;

// One clipboard change to be read: who owned the clipboard from when, and how many of our
// own writes the worker had taken on when it saw the change.
struct FetchRequest {
    xcb_window_t owner = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    quint64 writesSeen = 0;
};

// Reads one clipboard content from its owner, conversion by conversion, without ever
// waiting: the worker hands it the events and deadlines. It asks for the offered targets,
// then for what the payload plan asks for, one conversion each.
// Each conversion is received on a window of its own, never used for another: an owner that
// goes on with a transfer given up (a late answer, further INCR chunks) writes into that
// window, never into a later conversion. A window is destroyed once its answer is complete;
// one given up is kept a while longer, as some owners end when their requestor's window
// disappears under them.
class SelectionReader {
public:
    explicit SelectionReader(XcbConnection& connection);

    // How long the owner has to answer each conversion, counted from when it is asked.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setLimits(const ReadLimits& limits) { m_limits = limits; }
    void start(const FetchRequest& request);
    void abandon();
    bool isActive() const { return m_active; }
    const FetchRequest& request() const { return m_request; }
    // The same owner took the clipboard again: later conversions ask for the newer content.
    void updateTime(xcb_timestamp_t time) { m_request.time = time; }

    void handleSelectionNotify(const xcb_selection_notify_event_t& event);
    void handlePropertyNotify(const xcb_property_notify_event_t& event);
    void handleDeadline(Clock::time_point now);
    std::optional<Clock::time_point> deadline() const;

    // The finished content, handed out once.
    std::optional<selection::ClipboardContent> takeResult();
    // Whether the last finished read got every answer it asked for: false when the owner
    // did not answer in time, or kept taking the clipboard again while being read.
    bool lastReadComplete() const { return m_complete; }

private:
    void convertNext();
    void releaseRequestor();
    void received(const PropertyData& data);
    void startIncremental(const PropertyData& announcement);
    qsizetype limit() const;
    void skip(qint64 bytes);
    QList<QByteArray> offeredTypes(const PropertyData& targets) const;
    void finish();

    XcbConnection& m_x;
    std::chrono::milliseconds m_timeout { 1000 };
    ReadLimits m_limits;
    bool m_active = false;
    FetchRequest m_request;
    xcb_atom_t m_property = XCB_NONE;
    xcb_window_t m_requestor = XCB_NONE; // the window of the conversion under way
    bool m_answered = false; // the owner has sent all it will send for this conversion
    QList<xcb_window_t> m_givenUp; // windows of conversions given up, oldest first
    std::optional<selection::PayloadPlan> m_plan; // none while the targets are asked for
    xcb_atom_t m_target = XCB_NONE;
    xcb_timestamp_t m_convertTime = XCB_CURRENT_TIME;
    bool m_incremental = false;
    PropertyData m_incrementalData;
    Clock::time_point m_deadline;
    bool m_complete = true;
    int m_retakeRetries = 0;
    std::optional<selection::ClipboardContent> m_result;
};

} // namespace vantor::platform::x11
