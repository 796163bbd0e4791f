/*
 * Checks the mapping between world and screen points in both directions, and the pointer position
 * read through it. The fixture gives each test an 800 by 600 context and a new world, whose view
 * is the identity until a setter is called. After SetDrawCoords, the given world point lands at
 * the middle of the context.
 */
#include <gtest/gtest.h>

#include "physics/kinemo.h"
#include "platform/gl_context.h"
#include "tests/support/approx.h"

namespace kinemo {
namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::MakeCurrent(800, 600);
        TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
};

TEST_F(ViewTest, NewWorldMapsWorldOntoScreen) {
    EXPECT_FLOAT_EQ(currentWorld->centerX, 400);
    EXPECT_FLOAT_EQ(TPhysics::ScreenX(123, 45), 123);
    EXPECT_FLOAT_EQ(TPhysics::ScreenY(123, 45), 45);
    EXPECT_FLOAT_EQ(TPhysics::SimX(7, 8), 7);
}

TEST_F(ViewTest, ZoomAroundTheCentre) {
    TPhysics::SetDrawZoom(0.4f);
    TPhysics::SetDrawCoords(0, 0);
    EXPECT_FLOAT_EQ(TPhysics::ScreenX(0, 0), 400);
    EXPECT_FLOAT_EQ(TPhysics::ScreenY(0, 0), 300);
    // The screen point is 100 right of the middle, which is 100 / 0.4 = 250 world units.
    EXPECT_NEAR_F(TPhysics::SimX(500, 300), 250);
}

TEST_F(ViewTest, RotationTurnsClockwiseOnScreen) {
    TPhysics::SetDrawCoords(0, 0);
    TPhysics::SetDrawRotation(90);
    EXPECT_NEAR_F(TPhysics::ScreenX(1, 0), 400);
    // Screen y grows downwards, so a quarter turn clockwise takes the point from one unit right of
    // the middle to one unit below it.
    EXPECT_NEAR_F(TPhysics::ScreenY(1, 0), 301);
}

TEST_F(ViewTest, SimInvertsScreenForAnyRotationAndZoom) {
    for (float rot : {0.0f, 33.0f, 90.0f, -150.0f, 271.0f}) {
        for (float zoom : {0.4f, 1.0f, 2.5f}) {
            TPhysics::SetDrawZoom(zoom);
            TPhysics::SetDrawRotation(rot);
            TPhysics::SetDrawCoords(-120, 75);
            for (auto [x, y] : {std::pair{0.0f, 0.0f}, {37.5f, -12.0f}, {-400.0f, 900.0f}}) {
                const float sx = TPhysics::ScreenX(x, y), sy = TPhysics::ScreenY(x, y);
                // The tolerance grows with the coordinate, as float rounding does: 0.001 at 0,
                // about 0.9 at 900.
                EXPECT_NEAR(TPhysics::SimX(sx, sy), x, 1e-3 * (1 + std::abs(x)));
                EXPECT_NEAR(TPhysics::SimY(sx, sy), y, 1e-3 * (1 + std::abs(y)));
            }
        }
    }
}

TEST_F(ViewTest, ResizeTakesEffectAtTheNextViewChange) {
    TPhysics::SetDrawCoords(0, 0);
    gfx::MakeCurrent(1000, 800);
    EXPECT_FLOAT_EQ(TPhysics::ScreenX(0, 0), 400);  // offsets as they were
    TPhysics::SetDrawCoords(0, 0);
    EXPECT_FLOAT_EQ(TPhysics::ScreenX(0, 0), 500);
    EXPECT_FLOAT_EQ(TPhysics::ScreenY(0, 0), 400);
}

TEST_F(ViewTest, MouseGoesThroughTheView) {
    TPhysics::SetDrawZoom(0.5f);
    TPhysics::SetDrawCoords(10, 20);
    gfx::SetPointerPosition(500, 300);
    // (500 - 400) / 0.5 + 10 = 210.
    EXPECT_NEAR_F(TPhysics::MouseX(), 210);
    EXPECT_NEAR_F(TPhysics::MouseY(), 20);
}

}  // namespace
}  // namespace kinemo
