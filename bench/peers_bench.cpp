// The disc-rain scene written against Box2D 2.4 and Chipmunk2D 7, so that one run compares our
// step with theirs. Same discs, box, gravity per step and number of solver iterations; nobody
// sleeps (we never do); their steps do not produce collision events, ours do.

#ifdef KINEMO_BENCH_PEERS

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <chipmunk/chipmunk.h>

#include <vector>

#include "bench/peer_scene.h"
#include "bench/step_figures.h"

namespace {

using namespace kinemo::bench;

void BM_Box2D(benchmark::State& state) {
    const size_t heapBefore = HeapInUse();
    const DiscLayout layout = MakeDiscLayout(static_cast<int>(state.range(0)), kBox2DScale);
    b2World world(b2Vec2(0, kGravity * kBox2DScale));
    // We have no continuous collision, so neither does Box2D here: both solve the same contacts.
    world.SetContinuousPhysics(false);
    world.SetAllowSleeping(false);
    b2BodyDef wallDef;
    b2Body* walls = world.CreateBody(&wallDef);
    const float s = layout.side;
    const b2Vec2 corners[4] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    for (int k = 0; k < 4; ++k) {
        b2EdgeShape edge;
        edge.SetTwoSided(corners[k], corners[(k + 1) % 4]);
        walls->CreateFixture(&edge, 0);
    }
    for (auto [x, y] : layout.discs) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius * kBox2DScale;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = 0.2f;
        body->CreateFixture(&fixture);
    }
    ReportMasses(state, static_cast<int>(layout.discs.size()), heapBefore);
    for (int k = 0; k < kWarmUpSteps; ++k) world.Step(kDt, 2, 2);
    for (auto _ : state) world.Step(kDt, 2, 2);
}

void BM_Chipmunk(benchmark::State& state) {
    const size_t heapBefore = HeapInUse();
    const DiscLayout layout = MakeDiscLayout(static_cast<int>(state.range(0)));
    cpSpace* space = cpSpaceNew();
    cpSpaceSetIterations(space, 2);
    cpSpaceSetGravity(space, cpv(0, kGravity));
    // The spatial hash is Chipmunk's fastest broad phase for many equal discs.
    cpSpaceUseSpatialHash(space, 2.5 * kRadius, static_cast<int>(layout.discs.size()) * 4 + 64);
    std::vector<cpShape*> shapes;
    std::vector<cpBody*> bodies;
    const float s = layout.side;
    const cpVect corners[4] = {cpv(0, 0), cpv(s, 0), cpv(s, s), cpv(0, s)};
    for (int k = 0; k < 4; ++k)
        shapes.push_back(cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), corners[k], corners[(k + 1) % 4], 0)));
    for (auto [x, y] : layout.discs) {
        const cpFloat mass = 1;
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, cpMomentForCircle(mass, 0, kRadius, cpvzero)));
        cpBodySetPosition(body, cpv(x, y));
        cpShape* shape = cpSpaceAddShape(space, cpCircleShapeNew(body, kRadius, cpvzero));
        cpShapeSetFriction(shape, 0.2);
        bodies.push_back(body);
        shapes.push_back(shape);
    }
    ReportMasses(state, static_cast<int>(layout.discs.size()), heapBefore);
    for (int k = 0; k < kWarmUpSteps; ++k) cpSpaceStep(space, kDt);
    for (auto _ : state) cpSpaceStep(space, kDt);
    for (cpShape* shape : shapes) {
        cpSpaceRemoveShape(space, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : bodies) {
        cpSpaceRemoveBody(space, body);
        cpBodyFree(body);
    }
    cpSpaceFree(space);
}

BENCHMARK(BM_Box2D)->Name("DiscRain/box2d")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chipmunk)->Name("DiscRain/chipmunk")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // KINEMO_BENCH_PEERS
