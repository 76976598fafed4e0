#pragma once

#include "platform/TapObstacle.h"

namespace vantor::platform {

class TapPolicy;

// Sees the keys and clicks of the whole session without holding the focus, and hands them
// to the policy: an open panel is driven by them while the application in front keeps the
// focus (Escape and navigation, clicks elsewhere, the pointer crossing the top-edge strips,
// the end of a drag, the Alt and V keys of the walkthrough's try-out). On X11: RECORD.
// A backend without one leaves the panel to take the keyboard focus and read its own keys;
// a click elsewhere is then the panel losing the focus.
//
// Main thread, except obstacle(), which may be called from any thread.
class InputObserver {
public:
    virtual ~InputObserver() = default;

    // Why the keys cannot be observed; None when nothing the desktop tells stands in the
    // way. Cheap, no side effects, never prompts.
    virtual TapObstacle obstacle() const = 0;

    // Starts handing what it sees to `policy`, on a thread of the backend. True when
    // observing (also when it did already). `policy` must outlive the run: stop() or the
    // observer's end. After it stopped by itself (TapPolicy::inputLost) a later start()
    // tries again.
    virtual bool start(TapPolicy& policy) = 0;

    // Stops and waits for the backend's thread to end: `policy` is not called afterwards.
    virtual void stop() = 0;

    virtual bool isObserving() const = 0;
};

} // namespace vantor::platform
