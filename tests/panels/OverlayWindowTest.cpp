#include "TestSupport.h"

#include "panels/OverlayWindow.h"
#include "platform/fake/FakeWindowEffects.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantor {
namespace {

class OverlayWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(m_panel.loadSource(QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/Card.qml")))));
        m_panel.resize(400, 200);
    }

    // Shows the panel and waits for its first frame.
    void showAndDraw()
    {
        m_effects.clearInputShapes();
        QSignalSpy frames(&m_panel, &QQuickWindow::frameSwapped);
        m_panel.show();
        ASSERT_TRUE(frames.count() > 0 || frames.wait(5000));
    }

    QQmlEngine m_engine;
    platform::FakeWindowEffects m_effects;
    OverlayWindow m_panel{m_engine, m_effects, OverlayWindow::Level::Floating};
};

// What the surface is, the window system decides: the window only says so.
TEST_F(OverlayWindowTest, IsMadeASurfaceOfItsLevelAndRole)
{
    const std::optional<platform::FakeWindowEffects::Surface> surface = m_effects.surface(m_panel);
    ASSERT_TRUE(surface.has_value());
    EXPECT_EQ(surface->level, platform::SurfaceLevel::Floating);
    EXPECT_EQ(surface->role, platform::SurfaceRole::Panel);

    m_panel.place(QRect(300, 200, 400, 200));
    EXPECT_EQ(m_panel.geometry(), QRect(300, 200, 400, 200));
}

// Warmed up out of sight, the window leaves again after its first frame unless it is
// needed by then.
TEST_F(OverlayWindowTest, WarmsUpOutOfSight)
{
    for (const bool stillUnused : {true, false}) {
        SCOPED_TRACE(stillUnused);
        QSignalSpy frames(&m_panel, &QQuickWindow::frameSwapped);
        m_panel.warmUp(QSize(400, 200), [&] { return stillUnused; });
        EXPECT_EQ(m_effects.warmedUp().size(), stillUnused ? 1 : 2);
        ASSERT_TRUE(frames.wait(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_panel.isVisible() != stillUnused; }));
        m_panel.hide();
    }
}

// A reparenting window manager keeps the input shape only when it is set after the window
// is managed: it is set at each show and again after the first frame of each show.
TEST_F(OverlayWindowTest, InputShapeIsSetAgainAfterEveryShow)
{
    const QRegion card = m_panel.visibleRegion();
    EXPECT_EQ(card.boundingRect(), QRect(50, 50, 300, 100));
    EXPECT_FALSE(card.contains(QPoint(52, 52))) << "corners are rounded";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        showAndDraw();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_effects.inputShapes().size() >= 2; }));
        for (const auto& shape : m_effects.inputShapes())
            EXPECT_EQ(shape.region, card);
        m_panel.hide();
    }
}

TEST_F(OverlayWindowTest, InputShapeFollowsTheView)
{
    showAndDraw();
    m_panel.rootObject()->childItems().at(0)->setX(0);
    EXPECT_EQ(m_effects.inputShapes().last().region.boundingRect(), QRect(0, 50, 300, 100));
    m_panel.setIgnoresMouseEvents(true);
    EXPECT_TRUE(m_effects.inputShapes().last().region.isEmpty());
}

TEST_F(OverlayWindowTest, WithoutCompositorOnlyTheCardIsDrawn)
{
    m_effects.setCompositorActive(false);
    showAndDraw();
    EXPECT_FALSE(m_panel.isTranslucent());
    EXPECT_EQ(m_panel.mask(), m_panel.visibleRegion());

    // A compositor that starts later is used from the next show on.
    m_panel.hide();
    m_effects.setCompositorActive(true);
    showAndDraw();
    EXPECT_TRUE(m_panel.isTranslucent());
    EXPECT_TRUE(m_panel.mask().isEmpty());
}

struct BlurCase {
    const char* name;
    bool wanted;
    bool compositor;
    bool offered;
    bool blurred;
};

class OverlayWindowBlurTest : public OverlayWindowTest, public testing::WithParamInterface<BlurCase> {};

// The blur is asked for under the drawn part only, follows it, and is taken back when a
// later show finds no compositor to do it.
TEST_P(OverlayWindowBlurTest, BlursBelowTheDrawnPartWhereOffered)
{
    const BlurCase& c = GetParam();
    m_panel.setBlurBehind(c.wanted);
    m_effects.setCompositorActive(c.compositor);
    m_effects.setBlurOffered(c.offered);
    showAndDraw();
    EXPECT_EQ(m_panel.isBlurred(), c.blurred);
    EXPECT_EQ(m_effects.blurBehind(m_panel), c.blurred ? std::optional(m_panel.visibleRegion()) : std::nullopt);
    if (!c.blurred)
        return;
    m_panel.rootObject()->childItems().at(0)->setX(0);
    EXPECT_EQ(m_effects.blurBehind(m_panel)->boundingRect(), QRect(0, 50, 300, 100));

    m_panel.hide();
    m_effects.setCompositorActive(false);
    showAndDraw();
    EXPECT_FALSE(m_panel.isBlurred());
    EXPECT_EQ(m_effects.blurBehind(m_panel), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlayWindowBlurTest,
                         testing::Values(BlurCase{"offered", true, true, true, true},
                                         BlurCase{"notWanted", false, true, true, false},
                                         BlurCase{"notOffered", true, true, false, false},
                                         BlurCase{"noCompositor", true, false, true, false}),
                         [](const testing::TestParamInfo<BlurCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor
