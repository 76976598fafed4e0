#pragma once

#include "platform/TapEvent.h"

#include <chrono>
#include <optional>

namespace vantor::platform {

// The platform-free decisions a backend's input thread defers to: what each observed event
// means, and which key combinations must meanwhile be kept from the focused application.
// It also hears how that thread fares. Every member is called on the backend's input thread
// (one at a time, in the order things happened), so each must only decide or hand work on.
class TapPolicy {
public:
    virtual ~TapPolicy() = default;

    // One observed event.
    virtual void decide(const TapEvent& event) = 0;

    // What must be kept from the focused application now. The backend takes it at once
    // and asks again after every event, after grabsExpireIn() and when told the policy
    // changed (TriggerSource::updateGrabs).
    virtual TapGrabs wantedGrabs() = 0;

    // How long wantedGrabs() stays as it is unless an event comes or the policy changes
    // (an armed double tap expires); nullopt: it never changes by itself.
    virtual std::optional<std::chrono::milliseconds> grabsExpireIn() = 0;

    // The trigger's own combination (the first of wantedGrabs()) became ours (true) or
    // another program's (false).
    virtual void triggerHeldChanged(bool held) = 0;

    // The input thread stopped working (on X11: the connection broke, the RECORD context
    // was lost); the backend is no longer running when this is called.
    virtual void inputLost() = 0;
};

} // namespace vantor::platform
