#include "panels/FloatPanelPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantor {
namespace {

// Names parameterised cases after their `name` field.
const auto caseName = [](const auto& param) { return std::string(param.param.name); };

using FloatPanelPlacement::place;
using FloatPanelPlacement::Placement;
using SettingTypes::PanelSize;

struct PlacementCase {
    const char* name;
    QRectF usableArea;
    QPointF pointer;
    QSizeF size;
    QRectF panel;
    QPointF anchor;
    QRect window;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c)
{
    return out << c.name;
}

class FloatPanelPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(FloatPanelPlacementTest, FitsThePanelNearThePointer)
{
    const PlacementCase& c = GetParam();
    const Placement placement = place(c.pointer, c.usableArea, c.size);
    EXPECT_EQ(placement.panel, c.panel);
    EXPECT_NEAR(placement.anchor.x(), c.anchor.x(), 1e-9);
    EXPECT_NEAR(placement.anchor.y(), c.anchor.y(), 1e-9);
    EXPECT_EQ(placement.window, c.window);
    // Inside the usable area whenever it has room for the margins.
    if (c.usableArea.width() > 24 && c.usableArea.height() > 56) {
        EXPECT_TRUE(c.usableArea.adjusted(12, 44, -12, -12).contains(placement.panel));
    }
}

const QRectF laptop(0, 0, 1440, 875);
const QSizeF medium(400, 380);

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatPanelPlacementTest,
    testing::Values(
        // Room everywhere: 40 left of and 14 below the pointer, which lies above the panel's top
        // edge (the anchor's y is 0); the window adds 80 all round.
        PlacementCase{"middle", laptop, {720, 437}, medium, {680, 451, 400, 380}, {0.1, 0}, {600, 371, 560, 540}},
        // The right edge stays 12 inside; the pointer moves towards the panel's right side.
        PlacementCase{"nearRightEdge", laptop, {1430, 300}, medium, {1028, 314, 400, 380}, {1, 0}, {948, 234, 560, 540}},
        PlacementCase{"nearLeftEdge", laptop, {5, 300}, medium, {12, 314, 400, 380}, {0, 0}, {-68, 234, 560, 540}},
        // Pushed up until its bottom is 12 above the area's bottom.
        PlacementCase{"nearBottom", laptop, {720, 860}, medium, {680, 483, 400, 380}, {0.1, 377.0 / 380}, {600, 403, 560, 540}},
        // Never closer than 44 to the top; the pointer lies above the panel.
        PlacementCase{"nearTop", laptop, {720, 3}, medium, {680, 44, 400, 380}, {0.1, 0}, {600, -36, 560, 540}},
        // Too narrow for the panel: the width shrinks to the area's width minus 24.
        PlacementCase{"narrowArea", {0, 0, 300, 875}, {150, 200}, medium, {12, 214, 276, 380}, {138.0 / 276, 0}, {-68, 134, 436, 540}},
        // Too low: the height shrinks to leave 44 above and 12 below.
        PlacementCase{"lowArea", {0, 0, 1440, 300}, {720, 150}, medium, {680, 44, 400, 244}, {0.1, 106.0 / 244}, {600, -36, 560, 404}},
        // A second screen right of the first, below a 24-pixel top bar.
        PlacementCase{"offsetArea", {1280, 24, 1920, 1056}, {1300, 30}, medium, {1292, 68, 400, 380}, {0.02, 0}, {1212, -12, 560, 540}},
        // A fractional size (small, 0.9) keeps its fractions; the window is rounded.
        PlacementCase{"fractionalSize", laptop, {720, 437}, {360, 342.5}, {680, 451, 360, 342.5}, {40.0 / 360, 0}, {600, 371, 520, 503}},
        // No room at all: an empty panel, the anchor at its corner rather than undefined.
        PlacementCase{"noRoom", {0, 0, 20, 40}, {10, 10}, medium, {8, 44, 0, 0}, {0, 0}, {-72, -36, 160, 160}}),
    caseName);

struct CentredCase {
    const char* name;
    QRectF usableArea;
    QRectF panel;
};

std::ostream& operator<<(std::ostream& out, const CentredCase& c)
{
    return out << c.name;
}

class FloatPanelCentredTest : public testing::TestWithParam<CentredCase> {};

// Where the pointer is not known, the panel takes the middle of the area and grows out of
// its own centre.
TEST_P(FloatPanelCentredTest, TakesTheMiddleOfTheArea)
{
    const CentredCase& c = GetParam();
    const Placement placement = FloatPanelPlacement::centred(c.usableArea, medium);
    EXPECT_EQ(placement.panel, c.panel);
    EXPECT_EQ(placement.anchor, QPointF(0.5, 0.5));
    EXPECT_EQ(placement.window, c.panel.toRect().adjusted(-80, -80, 80, 80));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatPanelCentredTest,
    testing::Values(CentredCase{"middle", {0, 0, 1440, 880}, {520, 250, 400, 380}},
                    CentredCase{"offsetArea", {1280, 24, 1920, 1056}, {2040, 362, 400, 380}},
                    // Too low: shrunk as at the pointer, and never closer than 44 to the top.
                    CentredCase{"lowArea", {0, 0, 1440, 300}, {520, 44, 400, 244}}),
    caseName);

struct SizeCase {
    PanelSize size;
    double extraHeight;
    QSizeF expected;
};

TEST(FloatPanelSizeTest, ScalesTheBaseSizeThenAddsTheExtraHeight)
{
    const SizeCase cases[] = {
        {PanelSize::Small, 0, {360, 342}},
        {PanelSize::Medium, 0, {400, 380}},
        {PanelSize::Large, 0, {460, 437}},
        {PanelSize::Large, 40, {460, 477}},
        {PanelSize::Medium, 12.5, {400, 392.5}},
    };
    for (const SizeCase& c : cases) {
        const QSizeF size = FloatPanelPlacement::sizeFor(c.size, c.extraHeight);
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9) << int(c.size) << " " << c.extraHeight;
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9) << int(c.size) << " " << c.extraHeight;
    }
}

} // namespace
} // namespace vantor
