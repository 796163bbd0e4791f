// Snapshots of the settled disc rain: what taking one and restoring one cost against a step of
// the same world, and what a snapshot holds per mass. The rain keeps its contacts' events (the
// default mode), so a snapshot holds them too; "event bytes" is their share.

#include <benchmark/benchmark.h>

#include <chrono>

#include "physics/kinemo.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

constexpr int kSettleSteps = 300;
constexpr int kStepsTimed = 20;

// The mean time of a step of the current world, in seconds.
double StepSeconds() {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kStepsTimed; ++k) TPhysics::Update();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kStepsTimed;
}

// range(0) discs; range(1) 1 for the reordered step (one thread), 0 for the ordered one; range(2)
// 1 when the contacts are recorded as events (the default), 0 when they are discarded.
void Settle(benchmark::State& state) {
    TPhysics::UseReorderedStep(static_cast<int32_t>(state.range(1)));
    TColEvent::SetMode(state.range(2) ? TColEvent::MODE_UPDATE : TColEvent::MODE_DISCARD);
    for (int k = 0; k < kSettleSteps; ++k) TPhysics::Update();
}

void BM_SnapshotTake(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = scenes::DiscRain(n, true);
    Settle(state);
    for (int k = 0; k < kSettleSteps; ++k) TPhysics::Update();
    const double step = StepSeconds();
    TSnapshot snapshot;
    TPhysics::TakeSnapshot(snapshot);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) TPhysics::TakeSnapshot(snapshot);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["share of a step"] = took / step;
    state.counters["step ms"] = step * 1e3;
    state.counters["bytes"] = static_cast<double>(snapshot.ByteSize());
    // The events' share: the same world's snapshot without them.
    TColEvent::Flush();
    const TSnapshot bare = TPhysics::Snapshot();
    state.counters["bytes per mass"] = static_cast<double>(bare.ByteSize()) / n;
    state.counters["event bytes"] = static_cast<double>(snapshot.ByteSize() - bare.ByteSize());
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
    TPhysics::Free();
}

void BM_SnapshotRestore(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = scenes::DiscRain(n, true);
    Settle(state);
    const TSnapshot snapshot = TPhysics::Snapshot();
    const double step = StepSeconds();  // the world moves on: the first restore has lists to mend
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) TPhysics::Restore(snapshot);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["share of a step"] = took / step;
    state.counters["step ms"] = step * 1e3;
    if (!TPhysics::RestoreRefusal(snapshot).empty()) state.SkipWithError("refused");
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
    TPhysics::Free();
}

// A restore after each step, as a rollback that rewinds every frame does: the lists have moved on
// each time.
void BM_SnapshotStepAndRestore(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = scenes::DiscRain(n, true);
    for (int k = 0; k < kSettleSteps; ++k) TPhysics::Update();
    const TSnapshot snapshot = TPhysics::Snapshot();
    for (auto _ : state) {
        TPhysics::Update();
        TPhysics::Restore(snapshot);
    }
    TPhysics::Free();
}

BENCHMARK(BM_SnapshotTake)->Name("Snapshot/take")->ArgsProduct({{10000}, {0, 1}, {1, 0}})->ArgNames({"", "reordered", "events"})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SnapshotRestore)->Name("Snapshot/restore")->ArgsProduct({{10000}, {0, 1}, {1, 0}})->ArgNames({"", "reordered", "events"})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SnapshotStepAndRestore)->Name("Snapshot/step_and_restore")->Arg(10000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kinemo
