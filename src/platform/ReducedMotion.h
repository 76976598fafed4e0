#pragma once

namespace vantor::platform {

// Whether the desktop asks for less motion: asked at each animation that may be played with
// the reduced motion instead.
class ReducedMotion {
public:
    virtual ~ReducedMotion() = default;
    virtual bool isOn() const = 0;
};

} // namespace vantor::platform
