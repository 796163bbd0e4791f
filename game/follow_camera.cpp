#include "game/follow_camera.h"

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/render_scene.h"
#include "game/sled.h"
#include "physics/core/physics.h"

namespace rundel {

namespace {

// The rider's hips, where his picture hangs: the middle of him as he tumbles.
constexpr int32_t kRiderMass = 7;
// How long the word of the camera's new choice stays up.
constexpr int32_t kCameraMessageMs = 2000;

}  // namespace

bool FollowedPoint(float& x, float& y) {
    if (!sled) return false;
    if (Game().followRider && sled->ab && sled->ab->MassExists(kRiderMass)) {
        x = sled->ab->MassGetX(kRiderMass);
        y = sled->ab->MassGetY(kRiderMass);
    } else {
        x = sled->GetX();
        y = sled->GetY();
    }
    return true;
}

void FollowCamera() {
    // The bounds go around the sled, never around the view: which of them the player watches
    // must not change a step of the run.
    float x = camX, y = camY;
    if (sled) {
        x = sled->GetX();
        y = sled->GetY();
    }
    kinemo::TPhysics::SetBounds(x - 10000, y - 10000, x + 10000, y + 10000);
    FollowedPoint(camX, camY);
}

void ToggleFollowRider() {
    GameState& game = Game();
    game.followRider = game.followRider ? 0 : 1;
    if (host)
        host->ShowStatus(game.followRider ? "The camera follows the rider" : "The camera follows the sled",
                         kCameraMessageMs);
    RenderScene();
}

}  // namespace rundel
