// Slow motion and single steps: the run is the same step for step at every speed, and the keys
// reach them in the real window.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/play_speed.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"
#include "tests/game/ticking_host.h"
#include "tests/support/track.h"

namespace rundel::test {
namespace {

struct TimedRun {
    std::vector<uint32_t> positions;  // every mass of the sled after every step, as bits
    int ticks = 0;                    // timer ticks it took
    RunRecord record;
};

class SlowMotion : public CoreGame {
  protected:
    /// Plays the drawn track for `steps` steps, changing to the next of `divisors` every 100
    /// steps (the last one stays).
    TimedRun Ride(const std::vector<int32_t>& divisors, int steps) {
        EndGame();
        StartGame();
        const auto track = kinemo::scenes::DrawnTrack(40, 12);
        lines.assign(track.begin(), track.end());
        TimedRun run;
        rundel::Play();
        for (int done = 0; done < steps; ++done) {
            const size_t phase = static_cast<size_t>(done / 100);
            SetPlaySpeed(divisors[std::min(phase, divisors.size() - 1)]);
            for (int stepped = 0, ticks = 0; !stepped && ticks < 10; ++ticks) {
                ticking.Tick();
                ++run.ticks;
                stepped = AfterWait();
            }
            for (int32_t slot = 0; slot <= sled->ab->MassMaxIndex(); ++slot) {
                if (!sled->ab->MassExists(slot)) continue;
                run.positions.push_back(std::bit_cast<uint32_t>(sled->ab->MassGetX(slot)));
                run.positions.push_back(std::bit_cast<uint32_t>(sled->ab->MassGetY(slot)));
            }
        }
        run.record = Game().run;
        return run;
    }
};

TEST_F(SlowMotion, EveryNthTickStepsAndTheRunStaysTheSameBitForBit) {
    constexpr int kSteps = 500;
    const TimedRun full = Ride({1}, kSteps);
    // The sled really rode: far along the track.
    EXPECT_GT(sled->GetX(), 300);
    EXPECT_EQ(full.ticks, kSteps);

    struct Case {
        std::vector<int32_t> divisors;
        int ticks;
    };
    for (const Case& c :
         {Case{{2}, 2 * kSteps}, Case{{4}, 4 * kSteps}, Case{{4, 1, 2, 4, 1}, 400 + 100 + 200 + 400 + 100}}) {
        SCOPED_TRACE(c.divisors.size());
        const TimedRun slow = Ride(c.divisors, kSteps);
        EXPECT_EQ(slow.ticks, c.ticks);
        EXPECT_TRUE(slow.positions == full.positions);
        EXPECT_EQ(slow.record.steps, full.record.steps);
        EXPECT_EQ(slow.record.distance, full.record.distance);
        EXPECT_EQ(slow.record.crashStep, full.record.crashStep);
    }
}

TEST_F(SlowMotion, OnlyTheKnownSpeedsAreTaken) {
    for (const int32_t divisor : {0, 3, -2, 8}) {
        SetPlaySpeed(divisor);
        EXPECT_EQ(Game().playSpeedDivisor, 1) << divisor;
    }
    SetPlaySpeed(4);
    SetPlaySpeed(3);
    EXPECT_EQ(Game().playSpeedDivisor, 4);
}

TEST_F(SlowMotion, SingleStepRunsOnlyWhilePaused) {
    EXPECT_EQ(StepOnce(), 0);  // editing: the sled waits for Play
    EXPECT_EQ(Game().run.steps, 0);
    rundel::Play();
    EXPECT_EQ(StepOnce(), 0);  // playing: the timer steps
    ASSERT_EQ(TickSteps(3), 3);
    Pause();
    const float y = sled->GetY();
    EXPECT_EQ(StepOnce(), 1);
    EXPECT_EQ(Game().run.steps, 4);
    EXPECT_GT(sled->GetY(), y);
    // The timer stays stopped: ticks that come now do nothing.
    ticking.Tick();
    EXPECT_EQ(AfterWait(), 0);
    EXPECT_EQ(Game().run.steps, 4);
    ReturnToStart();
    EXPECT_EQ(StepOnce(), 0);
}

class PlaySpeedKeys : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        ActivateForKeys();
    }
};

TEST_F(PlaySpeedKeys, DigitsSetTheSpeedAndPeriodStepsOnceWhilePaused) {
    for (const auto& [key, divisor] :
         {std::pair{Qt::Key_3, 4}, std::pair{Qt::Key_2, 2}, std::pair{Qt::Key_1, 1}}) {
        Key(key);
        EXPECT_EQ(Game().playSpeedDivisor, divisor);
    }

    Key(Qt::Key_Period);  // editing: nothing to step
    EXPECT_EQ(sled->GetY(), 0);

    Key(Qt::Key_2);
    Key(Qt::Key_Space);
    const int32_t ticksAtPlay = shell->TimerTicks(timer);
    ASSERT_EQ(RunSteps(10), 10);
    // Half speed: at least two ticks of the 60 Hz timer for every step.
    EXPECT_GE(shell->TimerTicks(timer) - ticksAtPlay, 2 * 10);
    Key(Qt::Key_Space);
    ASSERT_EQ(playing, 0);

    const float y = sled->GetY();
    const float centre = kinemo::currentWorld->centerY;
    Key(Qt::Key_Period);
    EXPECT_EQ(Game().run.steps, 11);
    EXPECT_GT(sled->GetY(), y);
    // Drawn at once, around the sled where the step left it.
    EXPECT_EQ(kinemo::currentWorld->centerY, camY);
    EXPECT_NE(kinemo::currentWorld->centerY, centre);
    EXPECT_EQ(playing, 0);
}

}  // namespace
}  // namespace rundel::test
