#pragma once

namespace vantor::platform {

// What keeps the backend from taking the trigger or observing the keys, as far as the
// desktop can tell without trying; in terms a user can act on.
enum class TapObstacle {
    None, // the desktop offers everything needed (the trigger may still be taken)
    NoDisplay, // the display cannot be reached
    WaylandSession, // an X server of a Wayland session: it sees only the keys of X windows
    MissingRecord, // the X server lacks the RECORD extension (watching keys)
    MissingXTest, // the X server lacks the XTEST extension (typing the paste keystroke)
};

} // namespace vantor::platform
