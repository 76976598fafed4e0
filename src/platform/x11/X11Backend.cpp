/*
 * Reports on the X display from short-lived connections and hands out the X11 implementations of
 * the platform services. The check functions open a connection of their own, query it and
 * disconnect again, and turn what they learn into human-readable details. The create functions
 * build a fresh object per call, except the trigger source and the input observer: both come from
 * keyboardTap, which keeps its runner only through the weak_ptr m_keyboardTap.
 */
#include "platform/x11/X11Backend.h"

#include "platform/sound/CanberraSoundPlayer.h"
#include "platform/x11/X11KeyInjector.h"
#include "platform/x11/X11KeyboardAccess.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/X11KeyboardTap.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11WindowEffects.h"
#include "platform/x11/X11Workspace.h"

#include "platform/x11/XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstring>

namespace vantor::platform {

QString X11Backend::checkDesktop() const
{
    // A null display name makes xcb use $DISPLAY; xcb returns a connection object even on failure,
    // so it is disconnected before the error is looked at.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error != 0)
        return QStringLiteral("cannot connect to the X display %1").arg(qEnvironmentVariable("DISPLAY"));
    return {};
}

namespace {

AccessCheck keyboardCheck()
{
    const QString topic = QStringLiteral("keyboard");
    switch (x11::X11KeyboardAccess().obstacle()) {
    case TapObstacle::None:
        return {topic, true, QStringLiteral("the X server offers RECORD and XTEST: the trigger and the paste keystroke can work")};
    case TapObstacle::NoDisplay:
        return {topic, false, QStringLiteral("cannot connect to the X display")};
    case TapObstacle::WaylandSession:
        return {topic, false, QStringLiteral("this X server is XWayland, which sees only keys typed into X11 windows: "
                                             "bind `vantor toggle` to a shortcut of the desktop")};
    case TapObstacle::MissingRecord:
        return {topic, false, QStringLiteral("the X server lacks the RECORD extension: the trigger cannot watch the keys")};
    case TapObstacle::MissingXTest:
        return {topic, false, QStringLiteral("the X server lacks the XTEST extension: picks are copied, not pasted")};
    }
    // Reached only for a value outside the enumerators handled above.
    return {topic, false, QStringLiteral("unknown")};
}

AccessCheck clipboardManagerCheck()
{
    const QString topic = QStringLiteral("clipboard manager");
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // Starts as a failure; only the XFIXES branch below sets ok, so a missing display or extension
    // stays negative.
    AccessCheck check{topic, false, QStringLiteral("cannot connect to the X display")};
    if (xcb_connection_has_error(connection) == 0) {
        // The extension data is cached by xcb for the connection and is not owned by the caller,
        // so it is not freed.
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present) {
            check.detail = QStringLiteral("the X server lacks the XFIXES extension: copies cannot be watched");
        } else {
            const char name[] = "CLIPBOARD_MANAGER";
            XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
            // When interning the atom fails, no owner is queried and the selection is reported as
            // free, the same as when nobody owns it.
            XcbReply<xcb_get_selection_owner_reply_t> owner(
                atom ? xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr)
                     : nullptr);
            check.ok = true;
            if (!owner || owner->owner == XCB_NONE) {
                check.detail = QStringLiteral("copies can be watched (XFIXES); the CLIPBOARD_MANAGER selection is free");
            } else {
                // The owning window id is printed in base 16, e.g. 0x1e00004.
                check.detail = QStringLiteral("copies can be watched (XFIXES); CLIPBOARD_MANAGER is held by window 0x%1 "
                                              "(Vantor's while it runs, else another clipboard manager's, and Vantor "
                                              "does without the role)")
                                   .arg(owner->owner, 0, 16);
            }
        }
    }
    xcb_disconnect(connection);
    return check;
}

} // namespace

// Each check opens and closes its own connection.
QList<AccessCheck> X11Backend::checkAccess() const
{
    return {keyboardCheck(), clipboardManagerCheck()};
}

std::unique_ptr<Pasteboard> X11Backend::createPasteboard()
{
    return std::make_unique<X11Pasteboard>();
}

std::unique_ptr<Workspace> X11Backend::createWorkspace()
{
    return std::make_unique<X11Workspace>();
}

std::unique_ptr<WindowEffects> X11Backend::createWindowEffects()
{
    return std::make_unique<X11WindowEffects>();
}

std::shared_ptr<TapRunner> X11Backend::keyboardTap()
{
    // The trigger source and the input observer both go through this, sharing the m_keyboardTap
    // slot.
    return sharedTapRunner(m_keyboardTap, [] { return std::make_unique<X11KeyboardTap>(); });
}

std::shared_ptr<TriggerSource> X11Backend::createTriggerSource()
{
    return keyboardTap();
}

std::shared_ptr<InputObserver> X11Backend::createInputObserver()
{
    return keyboardTap();
}

std::unique_ptr<KeyInjector> X11Backend::createKeyInjector()
{
    return std::make_unique<X11KeyInjector>();
}

std::unique_ptr<KeyboardLayout> X11Backend::createKeyboardLayout()
{
    return std::make_unique<x11::X11KeyboardLayout>();
}

std::unique_ptr<SoundPlayer> X11Backend::createSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

} // namespace vantor::platform
