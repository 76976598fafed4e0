#pragma once

#include "platform/TapEvent.h"
#include "platform/TapObstacle.h"

#include <QList>

#include <chrono>

namespace vantor::platform {

// Receives a device's events, on the thread that pumps it, in the order they happened.
class TapHandler {
public:
    virtual ~TapHandler() = default;
    virtual void handleTapEvent(const TapEvent& event) = 0;
};

// The desktop end of a keyboard tap that works by grabs: observes every key press, modifier
// change and mouse click of the session and keeps the requested key combinations from the
// focused application. TapRunner drives it on a thread of its own; a backend that has such
// a device offers it as its trigger source and input observer at once.
//
// Division of work: on X11 a key cannot be swallowed after it has been seen, so the device
// decides delivery only by the grabs it was asked for (setGrabs), while the platform-free
// policy above it decides which events become commands and which grabs it wants, so that
// the two agree: every combination it turns into a command is grabbed, every other one
// passes.
//
// Threads: the runner creates one thread per run. open(), pump(), setGrabs(),
// refusedGrabs(), isHealthy() and close() are called only on that thread, in that order
// (open once, then any of pump/setGrabs/isHealthy, then close once). After close() the same
// object may be opened again by a later run on a new thread. isTrusted(), obstacle(),
// promptForTrust() and wake() may be called from any thread at any time.
class TapDevice {
public:
    // pump() without a time limit.
    static constexpr std::chrono::milliseconds noTimeout{-1};

    virtual ~TapDevice() = default;

    // Whether the desktop lets this process observe and take keys (X11: a display is
    // reachable and offers XTEST and RECORD). Cheap, no side effects, never prompts. open()
    // may still fail.
    virtual bool isTrusted() const = 0;

    // Why isTrusted() is false, in the terms a user can act on; None while it is true.
    // Same threads and cost as isTrusted().
    virtual TapObstacle obstacle() const { return isTrusted() ? TapObstacle::None : TapObstacle::NoDisplay; }

    // Asks the desktop to let this process observe keys. Where there is no such prompt
    // (X11) it does nothing; the user binds `vantor toggle` instead.
    virtual void promptForTrust() {}

    // Starts observing and delivering events to `handler` (which outlives the open device).
    // False when it cannot run; nothing is left open then. Holds no grabs yet.
    virtual bool open(TapHandler& handler) = 0;

    // Replaces the grabs with `grabs`: what is no longer listed is released at once, what is
    // new is taken. False when a grab was refused (on X11: the combination is grabbed by
    // another client, BadAccess; or the keyboard is grabbed by another client); the grabs
    // that could be taken are held all the same, and a later call with the same set tries
    // the refused ones again.
    virtual bool setGrabs(const TapGrabs& grabs) = 0;

    // Of the combinations the latest setGrabs asked for, those another program holds in
    // their plain form (no lock key on): they never reach this device. A combination held
    // elsewhere only with Caps Lock or Num Lock on is not listed; its other variants are
    // taken.
    virtual QList<KeyGrab> refusedGrabs() const = 0;

    // Waits up to `timeout` (noTimeout: as long as it takes) for events and delivers every
    // event that is ready to the handler; returns early after wake(), after delivering
    // events, and when the device stops working (isHealthy() is false then). Changes the
    // desktop announces (a new modifier mapping) are taken care of here.
    virtual void pump(std::chrono::milliseconds timeout) = 0;

    // Makes a pump() that is waiting (or the next one) return at once.
    virtual void wake() = 0;

    // Asked after every pump(), so it is cheap (no round trip). False when the device can
    // no longer work (the X connection broke, the RECORD context was lost); the runner then
    // closes it and reports the loss.
    virtual bool isHealthy() const = 0;

    // Releases every grab and stops observing. Safe to call when it is no longer healthy.
    virtual void close() = 0;
};

} // namespace vantor::platform
