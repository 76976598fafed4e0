#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace vantor::platform::x11 {

// Types Ctrl+V (Ctrl+Shift+V with `withShift`, what terminals take) into the window that
// has the keyboard focus, through XTEST. V is the key that types "v" in the active layout.
// Modifier keys the user still holds (Alt from Alt+V) would turn it into Ctrl+Alt+V, which
// applications ignore: they are lifted first and pressed again afterwards. False when
// nothing could be sent (no XTEST, connection lost).
bool sendPasteKeystroke(xcb_connection_t* connection, bool withShift);

// The paste keystroke on an X connection of its own, made on first use and made again
// after it broke (the X server restarted). One thread at a time.
class X11PasteKeystroke {
public:
    explicit X11PasteKeystroke(QByteArray displayName = {});
    ~X11PasteKeystroke();
    X11PasteKeystroke(const X11PasteKeystroke&) = delete;
    X11PasteKeystroke& operator=(const X11PasteKeystroke&) = delete;

    bool send(bool withShift);

private:
    QByteArray m_displayName;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace vantor::platform::x11
