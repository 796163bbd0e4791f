#include "game/simulation.h"

#include "game/follow_camera.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/run_record.h"
#include "game/sled.h"
#include "game/track_floor.h"
#include "physics/core/physics.h"

namespace rundel {

void CreateGameWorld() {
    InstallCollisionHook();
    kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    kinemo::TPhysics::SetSweptZones(Game().sweptContacts);
    lines.clear();
    currentLine.reset();
    sled = TSled::Create();
}

CanvasStatus StartHeadlessGame(const std::string& path) {
    StartUp();
    CreateGameWorld();
    const CanvasStatus status = ReadCanvas(path, lines, &Game().flag);
    if (status)
        for (const kinemo::ZonePtr& line : lines) line->Activate();
    return status;
}

void EndHeadlessGame() {
    ResetGameState();
    kinemo::TPhysics::Free();
}

void StepGame() {
    const float fromX = sled ? sled->GetX() : 0, fromY = sled ? sled->GetY() : 0;
    FollowCamera();
    kinemo::TPhysics::Update();
    if (!sled) return;
    const float x = sled->GetX(), y = sled->GetY();
    StepOutcome outcome;
    outcome.riderOn = RiderAttached(*sled);
    // Once fallen off or out of reach the sled stays so (the record keeps the first step): the
    // lines are not looked at again in this run.
    outcome.fellOff = Game().run.fellOffStep >= 0 || FellOffEveryLine(y, lines);
    outcome.outOfReach = Game().run.outOfReachStep >= 0 || OutOfReachOfLines(y, y - fromY, lines);
    RecordStep(Game().run, fromX, fromY, x, y, outcome);
}

}  // namespace rundel
