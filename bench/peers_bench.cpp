// The disc-rain scene written against Box2D and Chipmunk2D, so that one run compares our step
// with theirs. Same discs, box, gravity per step and number of solver iterations; their steps do
// not produce collision events, ours do.

#ifdef KINEMO_BENCH_PEERS

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWarmUpSteps = 100;  // as in the shared scene's benchmark
constexpr float kRadius = 2;
constexpr float kDt = 1.0f / 60;
// Our gravity is 0.05 units per step squared; over a step of kDt that is 0.05 / kDt² per s².
constexpr float kGravity = 0.05f / (kDt * kDt);

struct Layout {
    float side;
    std::vector<std::pair<float, float>> discs;
};

// The same placement as the shared DiscRain scene.
Layout DiscLayout(int n) {
    const float spacing = 2 * kRadius + 1;
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    const int rows = (n + perRow - 1) / perRow;
    Layout layout{perRow * spacing * 1.5f, {}};
    for (int k = 0; k < n; ++k) {
        const int row = k / perRow, col = k % perRow;
        layout.discs.emplace_back(kRadius + 1 + col * spacing + (row % 2) * kRadius,
                                  layout.side - kRadius - 1 - (rows - 1 - row) * spacing);
    }
    return layout;
}

// Box2D is tuned for bodies of 0.1 to 10 metres and earth-like gravity, so its copy of the scene
// is scaled down tenfold: the same motion, in the units it is made for.
constexpr float kBox2DScale = 0.1f;

void BM_Box2D(benchmark::State& state) {
    Layout layout = DiscLayout(static_cast<int>(state.range(0)));
    layout.side *= kBox2DScale;
    for (auto& [x, y] : layout.discs) {
        x *= kBox2DScale;
        y *= kBox2DScale;
    }
    b2World world(b2Vec2(0, kGravity * kBox2DScale));
    // We have no continuous collision, so neither does Box2D here: both solve the same contacts.
    world.SetContinuousPhysics(false);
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
    for (int k = 0; k < kWarmUpSteps; ++k) world.Step(kDt, 2, 2);
    for (auto _ : state) world.Step(kDt, 2, 2);
}

void BM_Chipmunk(benchmark::State& state) {
    const Layout layout = DiscLayout(static_cast<int>(state.range(0)));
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
