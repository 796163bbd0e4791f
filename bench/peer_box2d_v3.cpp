// The disc-rain scene written against Box2D v3, the third peer: the same discs, box and gravity as
// the other engines, scaled tenfold down like Box2D 2.4's copy. One worker or two (its own
// scheduler and threads), no sleep, no continuous collision, its default 4 sub-steps. Contact begin events are on (its default) and read after
// every step, its nearest match to our recorded events.
//
// Built only when Box2D v3's sources are beside the repository; its header has the same name as
// Box2D 2.4's, so this file has an include path of its own (see the bench's CMake section).

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include "bench/peer_scene.h"
#include "bench/step_figures.h"

namespace {

using namespace kinemo::bench;

constexpr int kSubSteps = 4;

// range(0) discs, range(1) workers; the first `warmUp` steps are not timed.
void RunBox2DV3(benchmark::State& state, int warmUp) {
    const size_t heapBefore = HeapInUse();
    const DiscLayout layout = MakeDiscLayout(static_cast<int>(state.range(0)), kBox2DScale);
    b2WorldDef worldDef = b2DefaultWorldDef();
    worldDef.gravity = {0, kGravity * kBox2DScale};
    worldDef.workerCount = static_cast<int>(state.range(1));
    worldDef.enableSleep = false;
    worldDef.enableContinuous = false;
    const b2WorldId world = b2CreateWorld(&worldDef);

    const b2BodyDef wallDef = b2DefaultBodyDef();
    const b2BodyId walls = b2CreateBody(world, &wallDef);
    const b2ShapeDef wallShape = b2DefaultShapeDef();
    const float s = layout.side;
    const b2Vec2 corners[4] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    for (int k = 0; k < 4; ++k) {
        const b2Segment segment = {corners[k], corners[(k + 1) % 4]};
        b2CreateSegmentShape(walls, &wallShape, &segment);
    }

    b2BodyDef discDef = b2DefaultBodyDef();
    discDef.type = b2_dynamicBody;
    b2ShapeDef discShape = b2DefaultShapeDef();
    discShape.density = 1;
    discShape.material.friction = 0.2f;
    discShape.enableContactEvents = true;
    const b2Circle circle = {{0, 0}, kRadius * kBox2DScale};
    for (auto [x, y] : layout.discs) {
        discDef.position = {x, y};
        const b2BodyId body = b2CreateBody(world, &discDef);
        b2CreateCircleShape(body, &discShape, &circle);
    }

    // What a step leaves to read: the pairs that began touching in it.
    const auto step = [world] {
        b2World_Step(world, kDt, kSubSteps);
        return b2World_GetContactEvents(world).beginCount;
    };
    ReportMasses(state, static_cast<int>(layout.discs.size()), heapBefore);
    for (int k = 0; k < warmUp; ++k) step();
    int64_t began = 0;
    for (auto _ : state) began += step();
    state.counters["begins/step"] = static_cast<double>(began) / static_cast<double>(state.iterations());
    b2DestroyWorld(world);
}

void BM_Box2DV3(benchmark::State& state) { RunBox2DV3(state, kWarmUpSteps); }
// The pile settled, as bench/settled_bench.cpp times ours.
void BM_Box2DV3Settled(benchmark::State& state) { RunBox2DV3(state, kSettleSteps); }

BENCHMARK(BM_Box2DV3)
    ->Name("DiscRain/box2d_v3")
    ->ArgsProduct({{1000, 10000, 50000}, {1, 2}})
    ->ArgNames({"", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Box2DV3Settled)
    ->Name("Settled/box2d_v3")
    ->ArgsProduct({{1000, 10000, 50000}, {1, 2}})
    ->ArgNames({"", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
