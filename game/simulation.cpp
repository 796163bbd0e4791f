#include "game/simulation.h"

#include "game/follow_camera.h"
#include "game/game_state.h"
#include "game/run_record.h"
#include "game/sled.h"
#include "game/track_floor.h"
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
    const float fromX = sled ? sled->GetX() : 0, fromY = sled ? sled->GetY() : 0;
    FollowCamera();
    kinemo::TPhysics::Update();
    if (!sled) return;
    const float x = sled->GetX(), y = sled->GetY();
    RecordStep(Game().run, fromX, fromY, x, y, RiderAttached(*sled), FellOffEveryLine(y, lines));
}

}  // namespace rundel
