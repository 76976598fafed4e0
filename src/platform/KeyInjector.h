#pragma once

#include <QtGlobal>

#include <optional>

namespace vantor::platform {

// Types keys into the application in front, as if on the keyboard: the paste keystroke
// that follows a pick (on X11 XTEST). A backend without one leaves picks on the clipboard,
// copied only.
class KeyInjector {
public:
    virtual ~KeyInjector() = default;

    // Whether keys can be typed into other applications. Cheap, no side effects, never
    // prompts; any thread.
    virtual bool canInject() const = 0;

    // Types Ctrl+V into the focused window, Ctrl+Shift+V for a terminal. `pid` is the
    // process that was in front when the paste was asked for. Keys the user still holds
    // (Alt from Alt+V) do not turn it into another combination. False when nothing could be
    // sent. Main thread.
    virtual bool sendPaste(std::optional<qint64> pid, bool terminal) = 0;

    // Whether a paste waits until the window it is meant for is in front again before typing.
    // Then a panel that took the keyboard focus for itself can still paste once it lets go;
    // elsewhere the keys could reach whatever the window manager focuses next.
    virtual bool waitsForTarget() const { return false; }
};

} // namespace vantor::platform
