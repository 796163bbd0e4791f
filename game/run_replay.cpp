#include "game/run_replay.h"

#include <memory>
#include <optional>

#include "game/game_state.h"
#include "game/line_kind.h"
#include "game/run_moment.h"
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
          runStart(Game().runStart),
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
        // The replay's frames show the run alone, as rundel-render draws it: no timeline strip, no
        // ghost, nothing of the tools chosen for drawing.
        liveTimeline = std::move(Game().timeline);
        Game().timeline.Clear();
        liveGhost = std::move(Game().ghost);
        Game().ghost = GhostRun{};
        liveKind = Game().lineKind;
        Game().lineKind = LINE_NORMAL;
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
        Game().timeline = std::move(liveTimeline);
        Game().ghost = std::move(liveGhost);
        Game().lineKind = liveKind;
        Game().canvasScale = liveScale;
        kinemo::TPhysics::SetBounds(minX, minY, maxX, maxY);
    }
    /// Where the borrowed game's run started: its flag, or none for the true start.
    const std::optional<RunMoment>& StartsAt() const { return runStart; }
    BorrowedGame(const BorrowedGame&) = delete;
    BorrowedGame& operator=(const BorrowedGame&) = delete;

  private:
    std::shared_ptr<TSled> liveSled;
    std::optional<RunMoment> runStart;
    float x, y;
    int32_t wasPlaying;
    RunRecord liveRun;
    int32_t liveSpeed;
    RunTimeline liveTimeline;
    GhostRun liveGhost;
    int32_t liveKind = LINE_NORMAL;
    float liveScale;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

}  // namespace

int32_t RunToReplay() {
    if (playing) return 0;
    // Counted from where the run started: the true start, or its flag.
    const int32_t end = Game().run.steps > 0 ? Game().run.steps : Game().lastRunSteps;
    const int32_t start = Game().runStart ? Game().runStart->run.steps : 0;
    return end > start ? end - start : 0;
}

int32_t ReplayRun(int32_t steps, int32_t stepsPerFrame, const std::function<bool(int32_t step)>& frame) {
    if (stepsPerFrame < 1) stepsPerFrame = 1;
    BorrowedGame borrowed;
    if (!sled || !sled->ab) return 0;
    // A run that started at a flag starts there again, with its figures.
    if (borrowed.StartsAt() && !ApplyMoment(*borrowed.StartsAt())) return 0;
    const int32_t first = Game().run.steps;
    int32_t frames = 0;
    // The window draws after each step with the camera where that step's start put it, and the
    // run's first frame at the start, where Return to start left the view.
    if (!frame(first)) return frames;
    ++frames;
    const int32_t end = first + steps;
    for (int32_t step = first + 1; step <= end; ++step) {
        StepGame();
        const RunRecord& run = Game().run;
        const bool last = step == end || (run.crashStep >= 0 && step >= run.crashStep + kStepsAfterCrash) ||
                          run.fellOffStep >= 0;
        if ((step - first) % stepsPerFrame == 0 || last) {
            if (!frame(step)) return frames;
            ++frames;
        }
        if (last) break;
    }
    return frames;
}

}  // namespace rundel
