#include "KeyboardTestSupport.h"

#include "keyboard/NavKey.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct NavKeyCase {
    qint64 keyCode;
    std::optional<NavKey> expected;
};

class NavKeyMapping : public testing::TestWithParam<NavKeyCase> {};

TEST_P(NavKeyMapping, MapsKeyCode)
{
    EXPECT_EQ(NavKey::fromKeyCode(GetParam().keyCode), GetParam().expected);
}

// The main-row digits sit out of order on the keyboard: 5 at 23, 6 at 22, 7 at 26, 8 at 28, 9 at 25.
INSTANTIATE_TEST_SUITE_P(Keys, NavKeyMapping,
                         testing::Values(NavKeyCase{18, NavKey::digitKey(1)}, NavKeyCase{19, NavKey::digitKey(2)},
                                         NavKeyCase{20, NavKey::digitKey(3)}, NavKeyCase{21, NavKey::digitKey(4)},
                                         NavKeyCase{23, NavKey::digitKey(5)}, NavKeyCase{22, NavKey::digitKey(6)},
                                         NavKeyCase{26, NavKey::digitKey(7)}, NavKeyCase{28, NavKey::digitKey(8)},
                                         NavKeyCase{25, NavKey::digitKey(9)}, NavKeyCase{126, NavKey::up()},
                                         NavKeyCase{125, NavKey::down()}, NavKeyCase{36, NavKey::activate()},
                                         NavKeyCase{76, NavKey::activate()}, NavKeyCase{48, NavKey::switchTab()},
                                         NavKeyCase{29, std::nullopt}, // digit 0
                                         NavKeyCase{83, std::nullopt}, // keypad 1
                                         NavKeyCase{123, std::nullopt}, // left arrow
                                         NavKeyCase{53, std::nullopt}, NavKeyCase{-1, std::nullopt}),
                         [](const auto& testInfo) { return "code" + std::to_string(testInfo.param.keyCode + 1); });

} // namespace
} // namespace vantor
