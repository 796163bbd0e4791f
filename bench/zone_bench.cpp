// Zones under load: one mass against one long line, a rider's worth of masses against many
// drawn lines through the world's step, and quadtree builds by level.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/kinemo.h"

namespace kinemo {
namespace {

// A wavy line of n vertices 1 unit apart, starting at (x, y).
std::vector<float> Wave(int n, float x, float y) {
    std::vector<float> v;
    v.reserve(static_cast<size_t>(n) * 2);
    for (int k = 0; k < n; ++k) {
        v.push_back(x + static_cast<float>(k));
        v.push_back(y + 5 * std::sin(static_cast<float>(k) * 0.05f));
    }
    return v;
}

// The exact test runs over every edge once the tree lets a mass through: a mass resting on a
// line of 10,000 vertices pays for all of them.
void BM_MassAgainstLongLine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TPhysics::Create(20000, 20000, 0, 0, 1);
    auto zone = TZone::Create(Wave(n, 0, 100), TZone::LINE, 0, 2, static_cast<int32_t>(state.range(1)));
    auto mass = TMass::Create(5000, 100, 1, 3, 0, 1);
    for (auto _ : state) {
        mass->Position(static_cast<float>(n / 2), 100 + 5 * std::sin(static_cast<float>(n / 2) * 0.05f) - 2);
        zone->Collide(*mass);
        benchmark::DoNotOptimize(mass->posY);
    }
    TColEvent::Flush();
    state.counters["edges/s"] = benchmark::Counter(
        static_cast<double>(n - 1) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    TPhysics::Free();
}
BENCHMARK(BM_MassAgainstLongLine)->Args({10000, 1})->Args({10000, 6})->Unit(benchmark::kMicrosecond);

// The game's load: a sled's 14 masses falling onto a field of 1,000 drawn lines of 100
// vertices each, stepped with the game's world settings. Every step tests each mass against
// every zone's tree; the masses that touch a line pay for its 99 edges.
void BM_StepFourteenMassesThousandLines(benchmark::State& state) {
    TPhysics::Create(4000, 4000, 0.1f, 0, 2);
    std::vector<ZonePtr> lines;
    for (int k = 0; k < 1000; ++k) {
        const float x = static_cast<float>((k % 40) * 100);
        const float y = static_cast<float>((k / 40) * 150 + 200);
        lines.push_back(TZone::Create(Wave(100, x, y), TZone::LINE, 0, 2, 1));
    }
    std::vector<MassPtr> masses;
    for (int k = 0; k < 14; ++k) {
        auto m = TMass::Create(1000 + static_cast<float>(k % 7) * 8, 150 + static_cast<float>(k / 7) * 8, 1,
                               3, 0, -1);
        m->AddRef();
        masses.push_back(m);
    }
    for (int k = 0; k < 100; ++k) TPhysics::Update();  // land on the lines first
    for (auto _ : state) TPhysics::Update();
    int64_t contacts = 0;
    while (TColEvent::Poll()) ++contacts;
    state.counters["contacts/step"] = static_cast<double>(contacts);
    for (auto& m : masses) m->SubRef();
    TPhysics::Free();
}
BENCHMARK(BM_StepFourteenMassesThousandLines)->Unit(benchmark::kMicrosecond);

// Building examines every edge for every cell it looks at, so the cost grows with the number
// of cells near the outline, about 2^level for a curve.
void BM_QuadTreeBuildFill(benchmark::State& state) {
    const int n = 1000;
    std::vector<float> blob;
    for (int k = 0; k < n; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / n;
        const float r = 400 + 60 * std::sin(a * 7);
        blob.push_back(r * std::cos(a));
        blob.push_back(r * std::sin(a));
    }
    const int32_t level = static_cast<int32_t>(state.range(0));
    size_t nodes = 0;
    for (auto _ : state) {
        auto tree = TQuadTree::Create(blob, TZone::FILL, -461, -461, 922, 922, level);
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        std::vector<TQuadTree*> todo = {tree.get()};
        nodes = 0;
        while (!todo.empty()) {
            TQuadTree* t = todo.back();
            todo.pop_back();
            ++nodes;
            for (auto& c : t->childList) todo.push_back(c.get());
        }
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
// Levels past the point where the budgets stop the build cost what that point costs.
BENCHMARK(BM_QuadTreeBuildFill)->DenseRange(1, 6)->Arg(10)->Arg(INT32_MAX)->Unit(benchmark::kMillisecond);

// The worst a level can ask of a plain line: a segment a thousand units long at any level past
// the cap of 16 is built as deep as the node budget allows.
void BM_QuadTreeBuildLongLine(benchmark::State& state) {
    const std::vector<float> line = {0, 0, 1000, 3};
    const int32_t level = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        auto tree = TQuadTree::Create(line, TZone::LINE, -1, -1, 1002, 5, level);
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_QuadTreeBuildLongLine)->Arg(8)->Arg(16)->Arg(INT32_MAX)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinemo
