#include "game/main_loop.h"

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
    // In slow motion the timer keeps its 60 Hz and only every playSpeedDivisor-th tick steps: the
    // step itself never changes, so the run is the same, step for step, at every speed.
    lastTicks = ticks;
    GameState& game = Game();
    if (++game.ticksSinceStep < game.playSpeedDivisor) return 0;
    game.ticksSinceStep = 0;
    StepGame();
    // A sled far below every line can never come back: the run stops as Pause stops it, which
    // draws the frame too.
    if (game.run.fellOffStep >= 0 && playing)
        Pause();
    else
        RenderScene();
    // Read again: ticks that passed during the step are not made up for.
    lastTicks = host->TimerTicks(timer);
    return 1;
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
