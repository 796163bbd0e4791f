// The disc rain among zones with swept zones off and on: what following each mass's path through
// the step costs over meeting the zones where the masses end up, in the ordered and the reordered
// step.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/kinemo.h"

namespace kinemo {
namespace {

// n discs of radius 2 in rows at the top of a box 600 units square, raining under gravity 0.05
// onto eight slanted lines in two staggered rows and a filled block on the floor; each disc a
// group of its own, grid on, 2 iterations.
struct RainAmongZones {
    std::vector<MassPtr> masses;
    std::vector<ZonePtr> zones;

    explicit RainAmongZones(int n) {
        TPhysics::Create(600, 600, 0.05f, 0, 2);
        TPhysics::UseShiftedGrid(1);
        TPhysics::SetGridSize(100);
        for (int k = 0; k < 4; ++k) {
            const float x = 20 + 150 * static_cast<float>(k);
            zones.push_back(TZone::Create({x, 250, x + 110, 290}, TZone::LINE, 0.2f, 2, 4));
            zones.push_back(TZone::Create({x + 190, 400, x + 80, 430}, TZone::LINE, 0.2f, 2, 4));
        }
        zones.push_back(TZone::Create({200, 560, 400, 560, 400, 600, 200, 600}, TZone::FILL, 0.2f, 2, 4));
        const int perRow = 140;
        for (int k = 0; k < n; ++k) {
            auto m = TMass::Create(10 + 4.1f * static_cast<float>(k % perRow), 10 + 4.1f * static_cast<float>(k / perRow),
                                   1, 2, 0.1f, -1);
            m->AddRef();
            masses.push_back(m);
        }
    }
    ~RainAmongZones() {
        for (auto& m : masses) m->SubRef();
        TPhysics::Free();
    }
};

// Args: discs, swept (0 off, 1 every mass), reordered (0 ordered, 1 reordered on one thread).
// Each iteration times the same 100 steps, 150 to 250 of the rain: the discs are among the lines,
// many of them fast. The time is per iteration, so per 100 steps.
void BM_RainAmongZones(benchmark::State& state) {
    int64_t zoneContacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RainAmongZones>(static_cast<int>(state.range(0)));
        TPhysics::SetSweptZones(static_cast<int32_t>(state.range(1)));
        TPhysics::UseReorderedStep(static_cast<int32_t>(state.range(2)));
        for (int k = 0; k < 150; ++k) TPhysics::Update();
        state.ResumeTiming();
        for (int k = 0; k < 100; ++k) TPhysics::Update();
        state.PauseTiming();
        zoneContacts = 0;
        while (auto e = TColEvent::Poll()) zoneContacts += e->GetID() == TColEvent::MASS_ZONE;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["zone contacts in the last step"] = static_cast<double>(zoneContacts);
}
BENCHMARK(BM_RainAmongZones)
    ->ArgNames({"discs", "swept", "reordered"})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinemo
