// Settled scenes: the disc rain and the cloth stepped 300 times untimed, so that the discs lie in
// a pile and the cloth hangs still, and then timed. This is the steady state a program spends
// most of its steps in; the rain benchmarks in step_bench.cpp time the pile while it still forms.
// Box2D v3's copy of the rain is in peer_box2d_v3.cpp; bench/settled_ratios.py runs them together.
//
// No event is polled: the records are there to be read, as Box2D v3's contact events are.

#include <benchmark/benchmark.h>

#include "bench/step_figures.h"
#include "physics/kinemo.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

constexpr int kSettleSteps = 300;

// What the timed steps added to the heap: nothing, once a scene has settled.
class HeapGrowth {
  public:
    HeapGrowth() : settled(bench::HeapInUse()) {}
    void Report(benchmark::State& state) const {
        const size_t now = bench::HeapInUse();
        state.counters["heap growth bytes"] = now > settled ? static_cast<double>(now - settled) : 0.0;
    }

  private:
    size_t settled;
};

// range(0) discs; range(1) threads, 0 for the ordered step.
void BM_SettledRain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int32_t threads = static_cast<int32_t>(state.range(1));
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::DiscRain(n, true);
    bench::ReportMasses(state, n, heapBefore);
    TPhysics::UseReorderedStep(threads > 0 ? 1 : 0);
    TPhysics::SetThreadCount(threads > 0 ? threads : 1);
    for (int k = 0; k < kSettleSteps; ++k) TPhysics::Update();
    const HeapGrowth growth;
    for (auto _ : state) TPhysics::Update();
    if (*TPhysics::StepFallback()) state.SkipWithError(TPhysics::StepFallback());
    growth.Report(state);
    TColEvent::Flush();
    TPhysics::Free();
}
BENCHMARK(BM_SettledRain)
    ->Name("Settled/kinemo")
    ->ArgsProduct({{1000, 10000, 50000}, {0}})
    ->ArgNames({"", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SettledRain)
    ->Name("Settled/kinemo_reordered")
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {1, 2}})
    ->ArgNames({"", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0) threads, 0 for the ordered step.
void BM_SettledCloth(benchmark::State& state) {
    const int32_t threads = static_cast<int32_t>(state.range(0));
    const size_t heapBefore = bench::HeapInUse();
    auto scene = scenes::Cloth(100, 100);
    bench::ReportMasses(state, static_cast<int>(scene.masses.size()), heapBefore);
    TPhysics::UseReorderedStep(threads > 0 ? 1 : 0);
    TPhysics::SetThreadCount(threads > 0 ? threads : 1);
    for (int k = 0; k < kSettleSteps; ++k) TPhysics::Update();
    const HeapGrowth growth;
    for (auto _ : state) TPhysics::Update();
    if (*TPhysics::StepFallback()) state.SkipWithError(TPhysics::StepFallback());
    growth.Report(state);
    TColEvent::Flush();
    TPhysics::Free();
}
BENCHMARK(BM_SettledCloth)
    ->Name("SettledCloth/kinemo")
    ->ArgName("threads")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SettledCloth)
    ->Name("SettledCloth/kinemo_reordered")
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kinemo
