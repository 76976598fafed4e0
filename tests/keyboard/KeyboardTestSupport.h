#pragma once

#include "keyboard/EventTapEngine.h"
#include "keyboard/KeyCodes.h"
#include "platform/TapEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace vantor {

void PrintTo(const EventTapEngine::Decision& decision, std::ostream* os);
void PrintTo(const NavKey& key, std::ostream* os);

namespace platform {
void PrintTo(const KeyGrab& grab, std::ostream* os);
} // namespace platform

namespace test {

// A clock the test moves by hand; seconds, starting well after 0 (0 means "none" to the engine).
struct ManualClock {
    std::shared_ptr<double> now = std::make_shared<double>(1000.0);
    EventTapEngine::Clock function() const
    {
        return [now = now] { return *now; };
    }
    void set(double seconds) const { *now = seconds; }
};

platform::TapEvent keyDown(qint64 keyCode, quint64 flags = 0);
platform::TapEvent keyUp(qint64 keyCode, quint64 flags = 0);
platform::TapEvent flagsChanged(qint64 keyCode, quint64 flags);
platform::TapEvent mouseDown(int button, QPoint position);

// Names for parameterised tests: anything but letters and digits becomes '_'.
std::string testName(const std::string& description);

} // namespace test
} // namespace vantor
