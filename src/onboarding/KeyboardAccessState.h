#pragma once

#include "onboarding/OnboardingTypes.h"
#include "platform/TapObstacle.h"

namespace vantor {

class HotkeyMonitor;

// What the trigger source's state means for the walkthrough: `tapRunning` and `triggerHeld`
// as the hotkey monitor tells them, `obstacle` as the desktop tells why it cannot run.
OnboardingTypes::KeyboardAccess keyboardAccessFrom(bool tapRunning, bool triggerHeld, platform::TapObstacle obstacle);

// The same, read from `monitor` now. Asks the desktop for the obstacle only while the
// trigger source does not run.
OnboardingTypes::KeyboardAccess keyboardAccessOf(HotkeyMonitor& monitor);

} // namespace vantor
