// The game with big canvases: the sled stepped on canvases of 10 to 10,000 lines, and the
// library's step of many masses among zones spread over the world. Each step figure is given
// with the broad phase over zones (broad:1) and with every zone asked in turn (broad:0). The
// frames drawn of such canvases are in game_draw_bench.cpp.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game_canvas.h"
#include "bench/step_figures.h"
#include "game/game_state.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/kinemo.h"
#include "physics/core/detail/library_state.h"

namespace rundel {
namespace {

using kinemo::TPhysics;

// The sled stepped on a canvas of range(0) lines of 100 segments; every 300 steps it starts
// again at the origin, so that it is always riding the track.
void BM_SledStep(benchmark::State& state) {
    MakeCanvas(static_cast<int>(state.range(0)), 100);
    kinemo::zoneBroadPhase.enabled = static_cast<int32_t>(state.range(1));
    state.counters["masses"] = sled->ab->mIndex;
    int steps = 0;
    for (auto _ : state) {
        StepGame();
        if (++steps == 300) {
            state.PauseTiming();
            sled->reset();
            steps = 0;
            state.ResumeTiming();
        }
    }
    EndCanvas();
}
BENCHMARK(BM_SledStep)
    ->ArgsProduct({{10, 1000, 10000}, {0, 1}})
    ->ArgNames({"lines", "broad"})
    ->Unit(benchmark::kMicrosecond);

// 2,000 masses falling over a 4,000-unit world, with range(0) zones spread over it. Few zones are
// near any mass, so the step should cost about what it costs without zones, whatever their number.
void BM_MassesAmongZones(benchmark::State& state) {
    const size_t heapBefore = kinemo::bench::HeapInUse();
    kinemo::KinemoStartup();
    TPhysics::Create(4000, 4000, 0.05f, 0, 2);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(TPhysics::MAX_GRID);
    kinemo::zoneBroadPhase.enabled = static_cast<int32_t>(state.range(1));
    uint32_t seed = 7;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<kinemo::ZonePtr> zones;
    for (int k = 0; k < state.range(0); ++k) {
        std::vector<float> xy;
        float x = next(0, 3800), y = next(200, 3900);
        for (int v = 0; v < 6; ++v) {
            xy.insert(xy.end(), {x, y});
            x += next(10, 40);
            y += next(-10, 10);
        }
        zones.push_back(kinemo::TZone::Create(std::move(xy), kinemo::TZone::LINE, 0, 2, 1));
    }
    std::vector<kinemo::MassPtr> masses;
    for (int k = 0; k < 2000; ++k) {
        masses.push_back(kinemo::TMass::Create(next(10, 3990), next(10, 3990), 1, 3, 0.2f, 1));
        masses.back()->AddRef();
    }
    kinemo::bench::ReportMasses(state, static_cast<int>(masses.size()), heapBefore);
    for (int n = 0; n < 100; ++n) TPhysics::Update();
    for (auto _ : state) TPhysics::Update();
    kinemo::TColEvent::Flush();
    for (auto& m : masses) m->SubRef();
    TPhysics::Free();
    kinemo::zoneBroadPhase.enabled = 1;
}
BENCHMARK(BM_MassesAmongZones)
    ->ArgsProduct({{0, 25, 100, 400}, {0, 1}})
    ->ArgNames({"zones", "broad"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rundel
