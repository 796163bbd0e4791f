#include "game/follow_camera.h"

#include "game/game_state.h"
#include "physics/core/physics.h"

namespace rundel {

void FollowCamera() {
    // Seam for the sled: once it exists, camX and camY become the position of its live body
    // (its first mass) here. Until then the camera stays where it is.
    kinemo::TPhysics::SetBounds(camX - 10000, camY - 10000, camX + 10000, camY + 10000);
}

}  // namespace rundel
