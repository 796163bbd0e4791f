#include "game/run_replay.h"

#include <memory>

#include "game/game_state.h"
#include "game/run_record.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/physics.h"

namespace rundel {

namespace {

// What the replay borrows from the game and gives back: the sled (whose body leaves the world
// meanwhile, so the replayed sled rides alone), the view, the mode, the world's bounds, which
// the camera moves with the sled, and the run's figures and play speed, which the replayed steps
// book and its frames show as the window showed them at full speed. The frames are pictures of
// no display: they are drawn at scale 1, as a window on an ordinary display draws.
class BorrowedGame {
  public:
    BorrowedGame()
        : liveSled(sled),
          x(camX),
          y(camY),
          wasPlaying(playing),
          liveRun(Game().run),
          liveSpeed(Game().playSpeedDivisor),
          liveScale(Game().canvasScale) {
        kinemo::TPhysics::GetBounds(minX, minY, maxX, maxY);
        if (liveSled && liveSled->ab) liveSled->ab->DeActivate();
        sled = TSled::Create();
        camX = camY = 0;
        playing = 1;
        Game().run = RunRecord{};
        Game().run.started = 1;
        Game().playSpeedDivisor = 1;
        Game().canvasScale = 1;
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
        Game().run = liveRun;
        Game().playSpeedDivisor = liveSpeed;
        Game().canvasScale = liveScale;
        kinemo::TPhysics::SetBounds(minX, minY, maxX, maxY);
    }
    BorrowedGame(const BorrowedGame&) = delete;
    BorrowedGame& operator=(const BorrowedGame&) = delete;

  private:
    std::shared_ptr<TSled> liveSled;
    float x, y;
    int32_t wasPlaying;
    RunRecord liveRun;
    int32_t liveSpeed;
    float liveScale;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

}  // namespace

int32_t RunToReplay() {
    if (playing) return 0;
    return Game().run.steps > 0 ? Game().run.steps : Game().lastRunSteps;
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
    for (int32_t step = 1; step <= steps; ++step) {
        StepGame();
        const RunRecord& run = Game().run;
        const bool last = step == steps || (run.crashStep >= 0 && step >= run.crashStep + kStepsAfterCrash) ||
                          run.fellOffStep >= 0;
        if (step % stepsPerFrame == 0 || last) {
            if (!frame(step)) return frames;
            ++frames;
        }
        if (last) break;
    }
    return frames;
}

}  // namespace rundel
