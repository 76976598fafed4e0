#pragma once

#include "platform/TapObstacle.h"

namespace vantor::platform {

class TapPolicy;

// Takes the trigger from the desktop, so that its keys open the panel wherever the focus
// is: keeps the combinations the policy wants from the focused application and hands the
// policy the presses (on X11 passive key grabs, an active grab while a new trigger is
// recorded, and RECORD). A backend without one leaves the trigger to the desktop, which
// runs `vantor toggle`.
//
// Main thread, except updateGrabs() and obstacle(), which may be called from any thread.
class TriggerSource {
public:
    virtual ~TriggerSource() = default;

    // Why the trigger cannot be taken; None when nothing the desktop tells stands in the way
    // (start() may still fail, and another program may hold the combination). Cheap, no
    // side effects, never prompts.
    virtual TapObstacle obstacle() const = 0;

    // Asks the desktop to let this process take the trigger, where it has such a prompt.
    // X11 has none: the user binds `vantor toggle` instead.
    virtual void requestAccess() {}

    // Starts taking what `policy` wants and handing it the events, on a thread of the
    // backend; waits a moment for that to work. True when running (also when it ran
    // already). `policy` must outlive the run: stop() or the source's end. After it stopped
    // by itself (TapPolicy::inputLost) a later start() tries again.
    virtual bool start(TapPolicy& policy) = 0;

    // Stops and waits for the backend's thread to end: `policy` is not called afterwards.
    virtual void stop() = 0;

    virtual bool isRunning() const = 0;

    // Running, and the trigger's own combination is ours: no other program has taken it.
    virtual bool isTriggerHeld() const = 0;

    // The policy's wanted grabs may have changed other than by an event (a new trigger was
    // chosen, a recording started): they are asked for again at once.
    virtual void updateGrabs() = 0;
};

} // namespace vantor::platform
