// Long runs: a chain of five masses resting on a line, stepped a million times, without a hook,
// with a collision hook that passes every event on, and with a hook that reads the records after
// each step, in each event mode. The heap in use after 10^5 and
// 10^6 steps must be the same (flat), whatever the hook and the mode. The time per step is given
// too, but the figures that matter are the heap counters and the events alive.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/step_figures.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace kinemo {
namespace {

ObjectPtr PassOn(int, const ObjectPtr& data, const ObjectPtr&) { return data; }

// range(0): 0 no hook, 1 a collision hook, 2 a record hook; range(1): the event mode.
void BM_SoakRestingChain(benchmark::State& state) {
    const bool hooked = state.range(0) != 0;
    const int32_t hookId = state.range(0) == 2 ? colRecordHookId : colHookId;
    KinemoStartup();
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    TColEvent::SetMode(static_cast<int32_t>(state.range(1)));
    if (hooked) AddHook(hookId, &PassOn);
    auto body = std::make_shared<TAdvBody>();
    for (int i = 0; i < 5; ++i) body->MassAdd(100 + 12 * i, 240, 1, 5, 0.3f, 1);
    for (int i = 1; i < 5; ++i) body->ConAdd(i - 1, i, 0, 1);
    body->Activate();
    auto ground = TZone::Create({0, 250, 800, 250}, TZone::LINE, 0.4f, 2, 1);
    // The chain settles and the buffers of the step reach their size first.
    for (int step = 0; step < 1000; ++step) TPhysics::Update();
    const double start = static_cast<double>(bench::HeapInUse());

    double after1e5 = 0, after1e6 = 0;
    for (auto _ : state) {
        for (int step = 1; step <= 1000000; ++step) {
            TPhysics::Update();
            if (step == 100000) after1e5 = static_cast<double>(bench::HeapInUse());
        }
        after1e6 = static_cast<double>(bench::HeapInUse());
    }
    state.counters["heapKB_start"] = start / 1024;
    state.counters["heapKB_1e5"] = after1e5 / 1024;
    state.counters["heapKB_1e6"] = after1e6 / 1024;
    state.counters["eventsAlive"] = static_cast<double>(detail::LiveCount<TColEvent>::Live());

    if (hooked) RemoveHook(hookId, &PassOn);
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
    ground->Free();
    body->DeActivate();
    TPhysics::Free();
}
BENCHMARK(BM_SoakRestingChain)
    ->ArgsProduct({{0, 1, 2},
                   {TColEvent::MODE_DISCARD, TColEvent::MODE_UPDATE, TColEvent::MODE_REPLACE}})
    ->ArgNames({"hook", "mode"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kinemo
