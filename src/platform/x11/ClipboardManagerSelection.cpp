#include "ClipboardManagerSelection.h"

#include "XcbReply.h"
#include "common/Log.h"

#include <cstring>
#include <utility>

namespace vantor::platform::x11 {

namespace {

const QByteArray managerSelection = "CLIPBOARD_MANAGER";
const QByteArray timestampProperty = "VANTOR_MANAGER_TIMESTAMP";

} // namespace

ClipboardManagerSelection::ClipboardManagerSelection(XcbConnection& connection,
    std::function<bool(xcb_window_t)> isOwnWindow)
    : m_x(connection)
    , m_isOwnWindow(std::move(isOwnWindow))
{
}

bool ClipboardManagerSelection::ownedByOther(xcb_atom_t selection)
{
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_x.get(), xcb_get_selection_owner(m_x.get(), selection), nullptr));
    if (!owner || owner->owner == XCB_NONE || owner->owner == m_x.window())
        return false;
    if (!m_isOwnWindow || !m_isOwnWindow(owner->owner))
        reportOtherManager();
    return true;
}

void ClipboardManagerSelection::claim()
{
    if (ownedByOther(m_x.atom(managerSelection)))
        return;
    m_x.requestTimestamp(m_x.atom(timestampProperty));
    m_awaitingTimestamp = true;
}

bool ClipboardManagerSelection::handlePropertyNotify(const xcb_property_notify_event_t& event)
{
    if (event.window != m_x.window() || event.atom != m_x.atom(timestampProperty))
        return false;
    if (m_awaitingTimestamp && event.state == XCB_PROPERTY_NEW_VALUE) {
        m_awaitingTimestamp = false;
        takeSelection(event.time);
    }
    return true;
}

void ClipboardManagerSelection::takeSelection(xcb_timestamp_t time)
{
    const xcb_atom_t selection = m_x.atom(managerSelection);
    // Checked again: another manager may have started since the claim.
    if (ownedByOther(selection))
        return;
    xcb_set_selection_owner(m_x.get(), m_x.window(), selection, time);
    XcbReply<xcb_get_selection_owner_reply_t> after(
        xcb_get_selection_owner_reply(m_x.get(), xcb_get_selection_owner(m_x.get(), selection), nullptr));
    m_owning = after && after->owner == m_x.window();
    if (!m_owning) {
        reportOtherManager();
        return;
    }
    m_ownedSince = time;
    announce(time);
    qCDebug(lcX11) << "clipboard manager since" << time;
}

// Manager selections are announced to the root window (ICCCM 2.8).
void ClipboardManagerSelection::announce(xcb_timestamp_t time)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_x.get())).data->root;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = root;
    message.type = m_x.atom("MANAGER");
    message.data.data32[0] = time;
    message.data.data32[1] = m_x.atom(managerSelection);
    message.data.data32[2] = m_x.window();
    xcb_send_event(m_x.get(), 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&message));
    m_x.flush();
}

void ClipboardManagerSelection::reportOtherManager()
{
    m_owning = false;
    if (m_reportedOther)
        return;
    m_reportedOther = true;
    qCInfo(lcX11) << "another clipboard manager owns CLIPBOARD_MANAGER; Vantor leaves the handing over of the"
                     " clipboard of quitting applications to it";
}

bool ClipboardManagerSelection::handleSelectionRequest(const xcb_selection_request_event_t& request)
{
    if (request.selection != m_x.atom(managerSelection))
        return false;
    // Obsolete clients name no property; ICCCM says to use the target then.
    const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (!m_owning || request.owner != m_x.window()) {
        m_x.sendSelectionNotify(request, XCB_ATOM_NONE);
        return true;
    }
    if (request.target == m_x.atom("TARGETS")) {
        const xcb_atom_t targets[] = { m_x.atom("TARGETS"), m_x.atom("TIMESTAMP"), m_x.atom("SAVE_TARGETS") };
        xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
            uint32_t(std::size(targets)), targets);
        m_x.sendSelectionNotify(request, property);
    } else if (request.target == m_x.atom("TIMESTAMP")) {
        xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1,
            &m_ownedSince);
        m_x.sendSelectionNotify(request, property);
    } else if (request.target == m_x.atom("SAVE_TARGETS")) {
        // One application hands over at a time; an earlier one no longer owns the clipboard.
        if (m_held)
            answerHeldRequest(false);
        m_held = request;
        m_held->property = property;
    } else {
        m_x.sendSelectionNotify(request, XCB_ATOM_NONE);
    }
    return true;
}

bool ClipboardManagerSelection::handleSelectionClear(const xcb_selection_clear_event_t& event)
{
    if (event.selection != m_x.atom(managerSelection))
        return false;
    if (event.owner == m_x.window()) {
        if (m_held)
            answerHeldRequest(false);
        reportOtherManager();
    }
    return true;
}

void ClipboardManagerSelection::answerHeldRequest(bool saved)
{
    const std::optional<xcb_selection_request_event_t> held = std::exchange(m_held, std::nullopt);
    if (!held)
        return;
    const xcb_selection_request_event_t& request = *held;
    if (saved) {
        // SAVE_TARGETS is a side-effect target: success is a property of type NULL (ICCCM 2.6.3).
        xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, request.requestor, request.property,
            m_x.atom("NULL"), 32, 0, nullptr);
    }
    m_x.sendSelectionNotify(request, saved ? request.property : xcb_atom_t(XCB_ATOM_NONE));
}

} // namespace vantor::platform::x11
