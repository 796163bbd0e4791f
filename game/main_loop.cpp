#include "game/main_loop.h"

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/render_scene.h"
#include "game/simulation.h"

namespace rundel {

int AfterWait() {
    if (!host || programEnded) return 0;
    if (host->TimerTicks(timer) == lastTicks) return 0;
    StepGame();
    Game().runSteps += 1;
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
