#pragma once

#include "XcbConnection.h"

#include <xcb/xcb.h>

#include <functional>
#include <optional>

namespace vantor::platform::x11 {

// Vantor's part as the desktop's clipboard manager: it owns the CLIPBOARD_MANAGER selection,
// so that an application quitting while it owns the clipboard hands its content over
// (it converts CLIPBOARD_MANAGER to SAVE_TARGETS and waits for the answer) instead of
// taking it along. The worker decides when a held request is answered: once the quitting
// owner's content has been read, and whether it was saved.
//
// Another clipboard manager is left alone: Vantor then goes on without the role.
class ClipboardManagerSelection {
public:
    // `isOwnWindow` tells windows of this process: one manager per process is enough.
    ClipboardManagerSelection(XcbConnection& connection, std::function<bool(xcb_window_t)> isOwnWindow);

    // Asks for a timestamp to take the selection with, unless another manager owns it.
    void claim();
    bool isOwner() const { return m_owning; }

    // True when the event belonged to the manager selection.
    bool handlePropertyNotify(const xcb_property_notify_event_t& event);
    bool handleSelectionRequest(const xcb_selection_request_event_t& event);
    bool handleSelectionClear(const xcb_selection_clear_event_t& event);

    // The window of the application whose SAVE_TARGETS request waits for its answer.
    std::optional<xcb_window_t> heldRequestor() const
    {
        return m_held ? std::optional<xcb_window_t>(m_held->requestor) : std::nullopt;
    }
    // Tells the waiting application whether its content was kept.
    void answerHeldRequest(bool saved);

private:
    void takeSelection(xcb_timestamp_t time);
    void announce(xcb_timestamp_t time);
    bool ownedByOther(xcb_atom_t selection);
    void reportOtherManager();

    XcbConnection& m_x;
    std::function<bool(xcb_window_t)> m_isOwnWindow;
    bool m_awaitingTimestamp = false;
    bool m_owning = false;
    bool m_reportedOther = false;
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    std::optional<xcb_selection_request_event_t> m_held;
};

} // namespace vantor::platform::x11
