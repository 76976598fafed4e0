#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace vantor::platform::x11 {

enum class GrabStatus {
    Grabbed,
    // Lock variants only: another client holds the combination with Caps Lock and/or Num
    // Lock on; the plain combination and the other variants are ours.
    Partial,
    Taken, // another client holds the plain combination (passive) or the keyboard (active)
    Failed, // no connection, window not viewable in time, or another X error
};

// Grabs `keycode` with exactly `modifiers` (core bits) on `window`, in each Caps Lock and
// Num Lock variant, so the combination works whatever lock is on. A combination whose plain
// variant is refused is released again as a whole (Taken); one whose lock variants only are
// held elsewhere keeps what it got (Partial), and `refusedVariants`, when given, receives the
// full core states that were refused. The grabbing connection receives the key's events;
// the focused window does not.
GrabStatus grabKeyCombination(xcb_connection_t* connection, xcb_window_t window, xcb_keycode_t keycode,
                              uint16_t modifiers, uint16_t numLockMask,
                              std::vector<uint16_t>* refusedVariants = nullptr);
void ungrabKeyCombination(xcb_connection_t* connection, xcb_window_t window, xcb_keycode_t keycode,
                          uint16_t modifiers, uint16_t numLockMask);

// Sends every key to `window`'s client, whatever has the focus. A window that is not yet
// viewable (just mapped) or a keyboard another client holds briefly is tried again until
// `patience` has passed.
GrabStatus grabKeyboard(xcb_connection_t* connection, xcb_window_t window,
                        std::chrono::milliseconds patience = std::chrono::milliseconds(500));
// Releases a keyboard grab of this connection; effective when it returns.
void ungrabKeyboard(xcb_connection_t* connection);

} // namespace vantor::platform::x11
