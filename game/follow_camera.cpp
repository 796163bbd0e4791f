#include "game/follow_camera.h"

#include "game/game_state.h"
#include "game/sled.h"
#include "physics/core/physics.h"

namespace rundel {

void FollowCamera() {
    if (sled) {
        camX = sled->GetX();
        camY = sled->GetY();
    }
    kinemo::TPhysics::SetBounds(camX - 10000, camY - 10000, camX + 10000, camY + 10000);
}

}  // namespace rundel
