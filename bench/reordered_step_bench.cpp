// The reordered step on the shared scenes, by thread count: discs raining into a box and a
// hanging cloth. Their ordered figures are step_bench.cpp's; the peers' are peer_box2d_v3.cpp's.

#include <benchmark/benchmark.h>

#include "bench/step_figures.h"
#include "physics/kinemo.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

constexpr int kWarmUpSteps = 100;  // as the ordered benchmark: the discs land and pile up first

// range(0) discs, range(1) threads.
void BM_ReorderedDiscRain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::DiscRain(n, true);
    TPhysics::UseReorderedStep(1);
    TPhysics::SetThreadCount(static_cast<int32_t>(state.range(1)));
    bench::ReportMasses(state, n, heapBefore);
    for (int k = 0; k < kWarmUpSteps; ++k) TPhysics::Update();
    size_t events = 0;
    const size_t heapSettled = bench::HeapInUse();
    for (auto _ : state) {
        TPhysics::Update();
        state.PauseTiming();
        while (TColEvent::Poll()) ++events;
        state.ResumeTiming();
    }
    if (*TPhysics::StepFallback()) state.SkipWithError(TPhysics::StepFallback());
    // What the timed steps added to the heap: nothing, once the scene has settled.
    const size_t heapAfter = bench::HeapInUse();
    state.counters["heap growth bytes"] = heapAfter > heapSettled ? static_cast<double>(heapAfter - heapSettled) : 0.0;
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    TColEvent::Flush();
    TPhysics::Free();
}
BENCHMARK(BM_ReorderedDiscRain)
    ->Name("DiscRain/kinemo_reordered")
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {1, 2}})
    ->ArgNames({"", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0) threads.
void BM_ReorderedCloth(benchmark::State& state) {
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::Cloth(100, 100);
    TPhysics::UseReorderedStep(1);
    TPhysics::SetThreadCount(static_cast<int32_t>(state.range(0)));
    bench::ReportMasses(state, static_cast<int>(scene.masses.size()), heapBefore);
    for (auto _ : state) TPhysics::Update();
    if (*TPhysics::StepFallback()) state.SkipWithError(TPhysics::StepFallback());
    TColEvent::Flush();
    TPhysics::Free();
}
BENCHMARK(BM_ReorderedCloth)
    ->Name("Cloth100x100/kinemo_reordered")
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kinemo
