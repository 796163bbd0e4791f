// The run's timeline in the game: what keeping it costs each step, what going back to a step
// costs (put back the keyframe before it, then step on), and the memory of a ten-minute run.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/game_canvas.h"
#include "game/game_state.h"
#include "game/run_timeline.h"
#include "game/simulation.h"

namespace rundel {
namespace {

void StartRun() {
    Game().run.started = 1;
    Game().timeline.Start();
}

// The sled's step on a canvas of 1,000 lines with the timeline kept (range(0) 1) or not (0).
void BM_SledStepWithTimeline(benchmark::State& state) {
    MakeCanvas(1000, 100);
    StartRun();
    const bool keep = state.range(0) != 0;
    int steps = 0;
    for (auto _ : state) {
        StepGame();
        if (keep) Game().timeline.Stepped();
        if (++steps == 300) {
            state.PauseTiming();
            sled->reset();
            Game().run = RunRecord{};
            StartRun();
            steps = 0;
            state.ResumeTiming();
        }
    }
    EndCanvas();
}
BENCHMARK(BM_SledStepWithTimeline)->Arg(0)->Arg(1)->ArgName("timeline")->Unit(benchmark::kMicrosecond);

// Going to a step of a ten-minute run, steps spread over it; the timeline's bytes as a counter.
void BM_TimelineSeek(benchmark::State& state) {
    MakeCanvas(1000, 100);
    StartRun();
    constexpr int32_t kTenMinutes = 10 * 60 * 60;
    for (int32_t i = 0; i < kTenMinutes; ++i) {
        StepGame();
        Game().timeline.Stepped();
    }
    state.counters["bytes"] = static_cast<double>(Game().timeline.ByteSize());
    state.counters["keyframes"] = static_cast<double>(Game().timeline.KeyframeCount());
    uint32_t at = 12345;
    for (auto _ : state) {
        at = at * 1664525u + 1013904223u;  // a spread of steps the same in every run
        benchmark::DoNotOptimize(Game().timeline.Seek(static_cast<int32_t>(at % kTenMinutes)));
    }
    EndCanvas();
}
BENCHMARK(BM_TimelineSeek)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rundel
