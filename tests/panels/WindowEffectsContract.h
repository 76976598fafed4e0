#pragma once

#include "ProbeWindow.h"

#include "platform/WindowEffects.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// What every backend's window effects promise the panels; instantiated for the fake and for
// X11 on a real X server, so that neither the fake nor the next backend drifts from it.
//
// `Desktop` is the stage: the backend's effects, another application in front that holds
// the focus, a window below the surfaces that covers the screen, and the user's hands. Left
// of x = 500 the screen is the front application's; the surfaces stay right of it. It offers
//   bool prepare()                      the application in front is there and has the focus
//   platform::WindowEffects& effects()
//   bool waitUntilShown(QWindow&)       the window is on the screen (false after a while)
//   QRect shownGeometry(const QWindow&) where the window system shows it
//   bool isActive(const QWindow&)       whether the window system counts it as active
//   bool frontIsActive()                whether the application in front still is
//   QString typedInFront()              what that application got from the keyboard
//   int clicksBelow()                   the clicks that reached the window below
//   void click(QPoint global)           a left click there
//   void type(const QString& text)      typed on the keyboard
namespace vantor::test {

template <typename Desktop>
class WindowEffectsContract : public ::testing::Test {
protected:
    static constexpr int waitMs = 5000;

    void SetUp() override { ASSERT_TRUE(this->desktop.prepare()); }

    // A dark surface of `role` at `geometry`, on the screen.
    std::unique_ptr<ProbeWindow> showSurface(platform::SurfaceLevel level, platform::SurfaceRole role,
                                             const QRect& geometry)
    {
        auto surface = std::make_unique<ProbeWindow>(QColor(40, 40, 40));
        desktop.effects().makeSurface(*surface, level, role);
        desktop.effects().place(*surface, geometry);
        surface->show();
        EXPECT_TRUE(desktop.waitUntilShown(*surface));
        return surface;
    }

    Desktop desktop;
};

TYPED_TEST_SUITE_P(WindowEffectsContract);

TYPED_TEST_P(WindowEffectsContract, ASurfaceShowsWhereItWasPlaced)
{
    for (const platform::SurfaceLevel level : {platform::SurfaceLevel::Floating, platform::SurfaceLevel::AboveFullScreen}) {
        const QRect geometry(300, 200, 400, 200);
        const std::unique_ptr<ProbeWindow> surface = this->showSurface(level, platform::SurfaceRole::Panel, geometry);
        EXPECT_EQ(this->desktop.shownGeometry(*surface), geometry) << int(level);
        const QRect moved(900, 500, 400, 200);
        this->desktop.effects().place(*surface, moved);
        EXPECT_TRUE(QTest::qWaitFor([&] { return this->desktop.shownGeometry(*surface) == moved; }, this->waitMs))
            << int(level);
    }
}

// Keys typed while a notice is shown reach the application in front, which stays active.
TYPED_TEST_P(WindowEffectsContract, ANoticeNeverTakesTheFocus)
{
    const std::unique_ptr<ProbeWindow> notice = this->showSurface(
        platform::SurfaceLevel::AboveFullScreen, platform::SurfaceRole::Notice, QRect(660, 60, 600, 80));
    notice->requestActivate();
    this->desktop.type(QStringLiteral("n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->desktop.typedInFront() == QStringLiteral("n"); }, this->waitMs));
    EXPECT_TRUE(notice->typed.isEmpty());
    EXPECT_FALSE(this->desktop.isActive(*notice));
    EXPECT_TRUE(this->desktop.frontIsActive());
}

// A click outside the input shape reaches the window below; an empty shape lets every
// click through.
TYPED_TEST_P(WindowEffectsContract, AnInputShapeLetsClicksThroughOutsideIt)
{
    const QRect geometry(600, 300, 400, 200);
    const std::unique_ptr<ProbeWindow> surface
        = this->showSurface(platform::SurfaceLevel::AboveFullScreen, platform::SurfaceRole::Panel, geometry);
    this->desktop.effects().setInputShape(*surface, QRegion(100, 50, 200, 100));
    const int below = this->desktop.clicksBelow();

    this->desktop.click(geometry.topLeft() + QPoint(200, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->presses == 1; }, this->waitMs));
    this->desktop.click(geometry.topLeft() + QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->desktop.clicksBelow() == below + 1; }, this->waitMs));

    this->desktop.effects().setInputShape(*surface, QRegion());
    this->desktop.click(geometry.topLeft() + QPoint(200, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->desktop.clicksBelow() == below + 2; }, this->waitMs));
    EXPECT_EQ(surface->presses, 1);
}

// A panel given the keyboard gets the typing while the application in front stays active;
// let go, the keys go back to that application.
TYPED_TEST_P(WindowEffectsContract, APanelGivenTheKeyboardReceivesTypedKeys)
{
    const std::unique_ptr<ProbeWindow> panel = this->showSurface(
        platform::SurfaceLevel::AboveFullScreen, platform::SurfaceRole::Panel, QRect(600, 300, 400, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->desktop.effects().grabKeyboard(*panel); }, this->waitMs));
    this->desktop.type(QStringLiteral("abc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->typed == QStringLiteral("abc"); }, this->waitMs));
    EXPECT_TRUE(this->desktop.typedInFront().isEmpty());
    EXPECT_TRUE(this->desktop.frontIsActive());

    this->desktop.effects().releaseKeyboard(*panel);
    this->desktop.type(QStringLiteral("xyz"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->desktop.typedInFront() == QStringLiteral("xyz"); }, this->waitMs))
        << this->desktop.typedInFront().toStdString() << " / " << panel->typed.toStdString();
    EXPECT_EQ(panel->typed, QStringLiteral("abc"));
}

// Warmed up, a surface is shown where no screen shows it.
TYPED_TEST_P(WindowEffectsContract, AWarmedUpSurfaceIsShownOutOfSight)
{
    ProbeWindow surface;
    this->desktop.effects().makeSurface(surface, platform::SurfaceLevel::AboveFullScreen,
                                        platform::SurfaceRole::Panel);
    ASSERT_TRUE(this->desktop.effects().showOutOfSight(surface, QSize(560, 540)));
    ASSERT_TRUE(this->desktop.waitUntilShown(surface));
    const QRect shown = this->desktop.shownGeometry(surface);
    EXPECT_EQ(shown.size(), QSize(560, 540));
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        EXPECT_FALSE(screen->geometry().intersects(shown)) << screen->name().toStdString();
}

REGISTER_TYPED_TEST_SUITE_P(WindowEffectsContract, ASurfaceShowsWhereItWasPlaced, ANoticeNeverTakesTheFocus,
                            AnInputShapeLetsClicksThroughOutsideIt, APanelGivenTheKeyboardReceivesTypedKeys,
                            AWarmedUpSurfaceIsShownOutOfSight);

} // namespace vantor::test
