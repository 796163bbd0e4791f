#include "game/simulation.h"

#include "game/follow_camera.h"
#include "game/game_state.h"
#include "game/sled.h"
#include "physics/core/physics.h"

namespace rundel {

void CreateGameWorld() {
    InstallCollisionHook();
    kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    lines.clear();
    currentLine.reset();
    sled = TSled::Create();
}

void StepGame() {
    FollowCamera();
    kinemo::TPhysics::Update();
}

}  // namespace rundel
