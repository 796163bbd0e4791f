/*
 * Keeps the farthest run of the canvas as a track of poses in the game state and draws it beside
 * the run under way. OfferGhost stores the track, and DrawGhost looks up the pose at the current
 * run's step and writes it into a body copied from the sled, which later frames reuse.
 */
#include "game/ghost_run.h"

#include <cstddef>
#include <utility>

#include "game/game_state.h"
#include "game/render_scene.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "physics/core/mass.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;

void OfferGhost(const PoseTrack& poses, const RunRecord& run) {
    GhostRun& ghost = Game().ghost;
    if (!(run.distance > 0)) return;
    // A tie keeps the older ghost: against a stored 120, a run of 120 is turned away and one of
    // 121 taken.
    if (ghost.track.Count() > 0 && !(run.distance > ghost.distance)) return;
    // A run gone back along before it ended ends where it stood.
    PoseTrack track = poses;
    track.Truncate(run.steps);
    if (track.Count() == 0) return;
    ghost.track = std::move(track);
    ghost.distance = run.distance;
}

void ClearGhost() {
    // The body goes with the track, so the next ghost drawn copies the sled anew.
    Game().ghost = GhostRun{};
}

void ToggleGhost() {
    Game().ghostShown = !Game().ghostShown;
    ShowToolChoices();
    RenderScene();
}

void DrawGhost() {
    GhostRun& ghost = Game().ghost;
    if (!Game().ghostShown || !Game().run.started || !sled || !sled->temp) return;
    const float* pose = ghost.track.At(Game().run.steps);
    if (!pose) return;
    if (!ghost.body) ghost.body = sled->temp->Copy(0);
    if (!ghost.body) return;
    size_t k = 0;
    ForEachBodyMass(*ghost.body, [&](kinemo::TMass& mass) {
        // Each mass takes an x, y pair, so a poseSize of 4 fills two masses and leaves any further
        // ones alone.
        if (k + 1 >= ghost.track.poseSize) return;
        mass.posX = mass.oldPosX = pose[k];
        mass.posY = mass.oldPosY = pose[k + 1];
        k += 2;
    });
    const gfx::SavedState saved = gfx::SavedState::Current();
    gfx::SetColor(255, 255, 255);
    gfx::SetAlpha(kGhostAlpha);
    ghost.body->Draw();
    saved.Restore();
}

}  // namespace rundel
