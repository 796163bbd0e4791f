// What the camera follows, the sled or the rider, moves the view alone: never the run.

#include "game/follow_camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/run_readout.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/physics.h"
#include "tests/game/ticking_host.h"

namespace rundel::test {
namespace {

// Every figure a run's step leaves behind: each mass of the sled, the world's bounds, the crash.
struct Trace {
    std::vector<float> masses, bounds;
    std::vector<float> viewX, viewY;  // the view centre after each step
    std::vector<float> riderX, riderY, sledX, sledY;
    int32_t crashStep = -1;
};

Trace PlayCanvas(const std::string& path, int32_t followRider, int steps) {
    Trace trace;
    EXPECT_TRUE(StartHeadlessGame(path));
    Game().followRider = followRider;
    for (int step = 0; step < steps && sled && sled->ab; ++step) {
        StepGame();
        kinemo::TAdvBody& body = *sled->ab;
        for (int32_t i = 0; i <= body.MassMaxIndex(); ++i)
            if (body.MassExists(i)) {
                trace.masses.push_back(body.MassGetX(i));
                trace.masses.push_back(body.MassGetY(i));
            }
        float minX, minY, maxX, maxY;
        kinemo::TPhysics::GetBounds(minX, minY, maxX, maxY);
        trace.bounds.insert(trace.bounds.end(), {minX, minY, maxX, maxY});
        trace.viewX.push_back(camX);
        trace.viewY.push_back(camY);
        trace.riderX.push_back(body.MassGetX(7));
        trace.riderY.push_back(body.MassGetY(7));
        trace.sledX.push_back(sled->GetX());
        trace.sledY.push_back(sled->GetY());
    }
    trace.crashStep = Game().run.crashStep;
    EndHeadlessGame();
    return trace;
}

TEST(FollowCamera, TheRiderCameraLeavesEveryStepOfTheRunAsItWas) {
    // Under the low ceiling the rider is knocked off a while after the start.
    const int steps = 500;
    const Trace sled = PlayCanvas("levels/low_ceiling.rdc", 0, steps);
    const Trace rider = PlayCanvas("levels/low_ceiling.rdc", 1, steps);
    ASSERT_EQ(sled.viewX.size(), static_cast<size_t>(steps));
    ASSERT_GT(sled.crashStep, 100);
    ASSERT_LT(sled.crashStep, steps - 100);

    // Bit for bit: every mass at every step, and the bounds, which follow the sled either way.
    EXPECT_EQ(rider.masses, sled.masses);
    EXPECT_EQ(rider.bounds, sled.bounds);
    EXPECT_EQ(rider.crashStep, sled.crashStep);

    // Each step's view was centred where the step began: on the sled's first mass, or the rider.
    for (int i = 1; i < steps; ++i) {
        const size_t at = static_cast<size_t>(i), before = at - 1;
        ASSERT_EQ(sled.viewX[at], sled.sledX[before]) << i;
        ASSERT_EQ(sled.viewY[at], sled.sledY[before]) << i;
        ASSERT_EQ(rider.viewX[at], rider.riderX[before]) << i;
        ASSERT_EQ(rider.viewY[at], rider.riderY[before]) << i;
        ASSERT_EQ(sled.bounds[4 * at], sled.sledX[before] - 10000) << i;
    }
    // Thrown off, the rider ends up far from the sled: the two views part.
    const size_t last = static_cast<size_t>(steps - 1);
    EXPECT_GT(std::hypot(rider.viewX[last] - sled.viewX[last], rider.viewY[last] - sled.viewY[last]), 150);
}

TEST_F(CoreGame, CSaysWhichTheCameraFollowsInTheReadoutAndTheMessageLine) {
    EXPECT_TRUE(GameReadoutLines().empty());
    ToggleFollowRider();
    EXPECT_EQ(Game().followRider, 1);
    EXPECT_EQ(ticking.status, "The camera follows the rider");
    EXPECT_EQ(GameReadoutLines(), std::vector<std::string>{"CAMERA ON THE RIDER"});
    ToggleFollowRider();
    EXPECT_EQ(Game().followRider, 0);
    EXPECT_EQ(ticking.status, "The camera follows the sled");
    EXPECT_TRUE(GameReadoutLines().empty());
}

}  // namespace
}  // namespace rundel::test
