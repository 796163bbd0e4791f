// The world's step on shared scenes: discs raining into a box, and a hanging cloth.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include "physics/kinemo.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

constexpr int kWarmUpSteps = 100;  // let the discs land and pile up before timing

size_t HeapInUse() { return mallinfo2().uordblks; }

void DiscRain(benchmark::State& state, bool grid, int32_t eventMode = TColEvent::MODE_UPDATE) {
    const int n = static_cast<int>(state.range(0));
    TColEvent::SetMode(eventMode);
    const size_t before = HeapInUse();
    auto scene = scenes::DiscRain(n, grid);
    const size_t bytes = HeapInUse() - before;
    for (int k = 0; k < kWarmUpSteps; ++k) TPhysics::Update();
    size_t events = 0;
    for (auto _ : state) {
        TPhysics::Update();
        state.PauseTiming();
        while (TColEvent::Poll()) ++events;
        state.ResumeTiming();
    }
    state.counters["bytes/mass"] = static_cast<double>(bytes) / n;
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["masses/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    TPhysics::Free();
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
}

void BM_DiscRainGrid(benchmark::State& state) { DiscRain(state, true); }
// The same scene with contacts reported to no queue: what recording the events costs.
void BM_DiscRainNoEvents(benchmark::State& state) { DiscRain(state, true, TColEvent::MODE_DISCARD); }
void BM_DiscRainAllPairs(benchmark::State& state) { DiscRain(state, false); }

BENCHMARK(BM_DiscRainGrid)->Name("DiscRain/kinemo")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscRainNoEvents)->Name("DiscRainDiscardEvents/kinemo")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscRainAllPairs)->Name("DiscRainNoGrid/kinemo")->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Cloth(benchmark::State& state) {
    auto scene = scenes::Cloth(100, 100);
    for (auto _ : state) TPhysics::Update();
    state.counters["constraints"] = static_cast<double>(scene.constraints.size());
    TPhysics::Free();
}
BENCHMARK(BM_Cloth)->Name("Cloth100x100/kinemo")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinemo
