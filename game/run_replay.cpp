#include "game/run_replay.h"

#include <memory>

#include "game/game_state.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/physics.h"

namespace rundel {

namespace {

// What the replay borrows from the game and gives back: the sled (whose body leaves the world
// meanwhile, so the replayed sled rides alone), the view, the mode and the world's bounds, which
// the camera moves with the sled.
class BorrowedGame {
  public:
    BorrowedGame() : liveSled(sled), x(camX), y(camY), wasPlaying(playing) {
        kinemo::TPhysics::GetBounds(minX, minY, maxX, maxY);
        if (liveSled && liveSled->ab) liveSled->ab->DeActivate();
        sled = TSled::Create();
        camX = camY = 0;
        playing = 1;
    }
    ~BorrowedGame() {
        if (sled && sled->ab) {
            sled->ab->DeActivate();
            sled->ab->Free();
        }
        sled = liveSled;
        if (liveSled && liveSled->ab) liveSled->ab->Activate();
        camX = x;
        camY = y;
        playing = wasPlaying;
        kinemo::TPhysics::SetBounds(minX, minY, maxX, maxY);
    }
    BorrowedGame(const BorrowedGame&) = delete;
    BorrowedGame& operator=(const BorrowedGame&) = delete;

  private:
    std::shared_ptr<TSled> liveSled;
    float x, y;
    int32_t wasPlaying;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

}  // namespace

bool RiderAttached(kinemo::TAdvBody& body) {
    for (int32_t i = TSled::kFirstRiderLink; i <= body.ConMaxIndex(); ++i)
        if (body.ConExists(i)) return true;
    return false;
}

int32_t RunToReplay() {
    if (playing) return 0;
    return Game().runSteps > 0 ? Game().runSteps : Game().lastRunSteps;
}

int32_t ReplayRun(int32_t steps, int32_t stepsPerFrame, const std::function<bool(int32_t step)>& frame) {
    if (stepsPerFrame < 1) stepsPerFrame = 1;
    BorrowedGame borrowed;
    if (!sled || !sled->ab) return 0;
    int32_t frames = 0;
    // The window draws after each step with the camera where that step's start put it, and the
    // run's first frame at the start, where Return to start left the view.
    if (!frame(0)) return frames;
    ++frames;
    int32_t crashStep = -1;
    for (int32_t step = 1; step <= steps; ++step) {
        StepGame();
        if (crashStep < 0 && !RiderAttached(*sled->ab)) crashStep = step;
        const bool last = step == steps || (crashStep >= 0 && step >= crashStep + kStepsAfterCrash);
        if (step % stepsPerFrame == 0 || last) {
            if (!frame(step)) return frames;
            ++frames;
        }
        if (last) break;
    }
    return frames;
}

}  // namespace rundel
