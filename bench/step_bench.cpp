// The world's step on shared scenes: discs raining into a box, a hanging cloth, and chains
// falling onto lines.

#include <benchmark/benchmark.h>

#include "bench/step_figures.h"
#include "physics/kinemo.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

constexpr int kWarmUpSteps = 100;  // let the discs land and pile up before timing

void DiscRain(benchmark::State& state, bool grid, int32_t eventMode = TColEvent::MODE_UPDATE) {
    const int n = static_cast<int>(state.range(0));
    TColEvent::SetMode(eventMode);
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::DiscRain(n, grid);
    bench::ReportMasses(state, n, heapBefore);
    const size_t heapBuilt = bench::HeapInUse();
    for (int k = 0; k < kWarmUpSteps; ++k) TPhysics::Update();
    // What stepping holds on to: event records, the pair table, the step's working buffers.
    const size_t heapStepped = bench::HeapInUse();
    state.counters["step bytes/mass"] =
        heapStepped > heapBuilt ? static_cast<double>(heapStepped - heapBuilt) / n : 0.0;
    size_t events = 0;
    for (auto _ : state) {
        TPhysics::Update();
        state.PauseTiming();
        while (TColEvent::Poll()) ++events;
        state.ResumeTiming();
    }
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["masses/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    TColEvent::Flush();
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
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::Cloth(100, 100);
    bench::ReportMasses(state, static_cast<int>(scene.masses.size()), heapBefore);
    for (auto _ : state) TPhysics::Update();
    state.counters["constraints"] = static_cast<double>(scene.constraints.size());
    TColEvent::Flush();
    TPhysics::Free();
}
BENCHMARK(BM_Cloth)->Name("Cloth100x100/kinemo")->Unit(benchmark::kMillisecond);

// range(0) chains of 20 masses falling onto slanted lines, half of them hanging from their first
// mass; they pile up on the lines and on each other.
void BM_ChainsOnLines(benchmark::State& state) {
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::ChainsOnLines(static_cast<int>(state.range(0)), 20);
    bench::ReportMasses(state, static_cast<int>(scene.masses.size()), heapBefore);
    for (int k = 0; k < kWarmUpSteps; ++k) TPhysics::Update();
    for (auto _ : state) TPhysics::Update();
    state.counters["constraints"] = static_cast<double>(scene.constraints.size());
    TColEvent::Flush();
    TPhysics::Free();
}
BENCHMARK(BM_ChainsOnLines)->Name("ChainsOnLines/kinemo")->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinemo
