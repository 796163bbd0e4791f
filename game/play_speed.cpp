#include "game/play_speed.h"

#include "game/game_state.h"
#include "game/render_scene.h"
#include "game/timeline_strip.h"

namespace rundel {

void SetPlaySpeed(int32_t divisor) {
    if (divisor != 1 && divisor != 2 && divisor != 4) return;
    Game().playSpeedDivisor = divisor;
    RenderScene();
}

int StepOnce() {
    // Editing has no run to advance: the sled waits at the start for Play.
    if (playing || !Game().run.started) return 0;
    const int32_t before = Game().run.steps;
    return StepTimeline(1) != before ? 1 : 0;
}

}  // namespace rundel
