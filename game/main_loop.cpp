#include "game/main_loop.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/render_scene.h"
#include "game/simulation.h"
#include "game/toolbar_commands.h"

namespace rundel {

int AfterWait() {
    if (!host || programEnded) return 0;
    const int32_t ticks = host->TimerTicks(timer);
    if (ticks == lastTicks) return 0;
    GameState& game = Game();
    // The count only grows while a timer runs; a new timer counts from 0 again, and its first
    // change is one tick.
    const int64_t due = ticks > lastTicks ? int64_t{ticks} - lastTicks : 1;
    lastTicks = ticks;
    // In slow motion the timer keeps its 60 Hz and only every playSpeedDivisor-th tick steps: the
    // step itself never changes, so the run is the same, step for step, at every speed.
    const int64_t divisor = std::max(game.playSpeedDivisor, 1);
    const int64_t pending = std::min<int64_t>(game.ticksSinceStep + due, divisor * (kMaxStepsPerFrame + 1));
    int64_t steps = pending / divisor;
    game.ticksSinceStep = static_cast<int32_t>(pending % divisor);
    if (steps == 0) return 0;
    if (steps > kMaxStepsPerFrame) {
        // Even four steps a frame cannot keep up: the ticks beyond are let go.
        steps = kMaxStepsPerFrame;
        game.behindClockUntil = game.run.steps + kMaxStepsPerFrame + kBehindClockShown;
    }
    int taken = 0;
    while (taken < steps) {
        StepGame();
        game.timeline.Stepped();
        ++taken;
        // A sled far below every line can never come back: the run stops as Pause stops it,
        // which draws the frame too.
        if (game.run.fellOffStep >= 0) break;
    }
    if (game.run.fellOffStep >= 0 && playing)
        Pause();
    else
        RenderScene();
    return taken;
}

int RunMainLoop() {
    while (host && !programEnded) {
        host->WaitEvent();
        // Closing the window ends the program at once, without a further step.
        if (programEnded) break;
        AfterWait();
    }
    return 0;
}

}  // namespace rundel
