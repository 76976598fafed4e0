#pragma once

#include "platform/TapObstacle.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <mutex>

namespace vantor::platform::x11 {

// The X server offers what watching keys and typing the paste keystroke need: the
// RECORD and XTEST extensions, and it sees every key of the session (not so Xwayland,
// which sees only the keys that go to X clients). Whether the trigger can be grabbed is
// known only when it is tried.
bool serverOffersKeyboardAccess(xcb_connection_t* connection);

// What of the above is missing, the first of: the connection, RECORD, XTEST, a server that
// is not Xwayland. None when serverOffersKeyboardAccess() is true.
TapObstacle keyboardAccessObstacle(xcb_connection_t* connection);

// The same for one display, asked on a short connection of its own. A positive answer is
// kept: extensions do not disappear from a running server. Any thread.
class X11KeyboardAccess {
public:
    // `displayName` empty: $DISPLAY.
    explicit X11KeyboardAccess(QByteArray displayName = {});

    bool isOffered() const;
    TapObstacle obstacle() const;

private:
    const QByteArray m_displayName;
    mutable std::mutex m_lock;
    mutable bool m_confirmed = false;
};

} // namespace vantor::platform::x11
