// The sled on a long drawn track: the step's broad phase over the lines must move it exactly as
// asking every line does, crash included.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "game/init_app.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/track.h"

namespace rundel::test {
namespace {

std::vector<uint32_t>* trace = nullptr;

kinemo::ObjectPtr RecordEvent(int, const kinemo::ObjectPtr& data, const kinemo::ObjectPtr&) {
    if (const auto* e = dynamic_cast<const kinemo::TColEvent*>(data.get()))
        trace->insert(trace->end(), {static_cast<uint32_t>(e->id), std::bit_cast<uint32_t>(e->x),
                                     std::bit_cast<uint32_t>(e->y), std::bit_cast<uint32_t>(e->force)});
    return data;
}

int32_t ActiveLinks() {
    return kinemo::constraintRegistry.highWater - kinemo::constraintRegistry.freeCount;
}

struct Ride {
    std::vector<uint32_t> trace;
    float endX = 0;
    int32_t linksAtStart = 0, links = 0;
};

Ride RideTheTrack(int32_t broadPhase) {
    Ride ride;
    kinemo::zoneBroadPhase.enabled = broadPhase;
    CreateGameWorld();
    const auto track = kinemo::scenes::DrawnTrack(400, 12);
    lines.assign(track.begin(), track.end());
    ride.linksAtStart = ActiveLinks();
    trace = &ride.trace;
    kinemo::AddHook(kinemo::colHookId, &RecordEvent, nullptr, 1);
    for (int n = 0; n < 3000; ++n) {
        StepGame();
        for (int32_t k = 0; k < kinemo::massRegistry.Limit(); ++k) {
            if (const kinemo::TMass* m = kinemo::massRegistry.At(k)) {
                ride.trace.push_back(std::bit_cast<uint32_t>(m->posX));
                ride.trace.push_back(std::bit_cast<uint32_t>(m->posY));
            }
        }
    }
    kinemo::RemoveHook(kinemo::colHookId, &RecordEvent);
    trace = nullptr;
    ride.endX = sled->GetX();
    ride.links = ActiveLinks();
    ResetGameState();
    kinemo::TPhysics::Free();
    kinemo::zoneBroadPhase.enabled = 1;
    return ride;
}

TEST(SledOnTrack, BroadPhaseRidesExactlyAsAskingEveryLine) {
    StartUp();
    const Ride plain = RideTheTrack(0);
    const Ride broad = RideTheTrack(1);
    // The ride is a real one: the sled travels far along the track, and the rider comes loose.
    EXPECT_GT(plain.endX, 2000);
    EXPECT_LT(plain.links, plain.linksAtStart);
    EXPECT_EQ(plain.endX, broad.endX);
    EXPECT_EQ(plain.links, broad.links);
    EXPECT_TRUE(plain.trace == broad.trace);
}

// Without the crash check (the moment the rider comes loose would differ), the sled rides the
// same track as far in the reordered step as in the ordered one: its motion does not depend on
// the order of the contacts.
float RideWithoutCrashes(int32_t reordered) {
    CreateGameWorld();
    kinemo::RemoveHook(kinemo::colRecordHookId, &CollisionHook);
    kinemo::TPhysics::UseReorderedStep(reordered);
    kinemo::TPhysics::SetThreadCount(2);
    const auto track = kinemo::scenes::DrawnTrack(60, 12);
    lines.assign(track.begin(), track.end());
    for (int n = 0; n < 1500; ++n) StepGame();
    EXPECT_STREQ(kinemo::TPhysics::StepFallback(), "");
    const float endX = sled->GetX();
    ResetGameState();
    kinemo::TPhysics::Free();
    return endX;
}

TEST(SledOnTrack, ReorderedStepRidesAsFar) {
    StartUp();
    const float ordered = RideWithoutCrashes(0);
    const float reordered = RideWithoutCrashes(1);
    InstallCollisionHook();
    EXPECT_GT(ordered, 2000);
    EXPECT_NEAR(reordered, ordered, 0.05f * ordered);
}

}  // namespace
}  // namespace rundel::test
