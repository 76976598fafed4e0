#pragma once

#include "platform/ReducedMotion.h"

namespace vantor::platform {

// The desktop's wish for less motion as a test sets it.
class FakeReducedMotion final : public ReducedMotion {
public:
    bool isOn() const override { return on; }

    bool on = false;
};

} // namespace vantor::platform
