// Playing in real time through the game's commands and a timer the test ticks: slow frames take
// the steps of every tick since the last frame, up to four, and beyond that the run falls behind
// the clock and says so; the timeline's keys move a paused run along itself.

#include <algorithm>
#include <string>
#include <vector>

#include "game/drawn_line.h"
#include "game/main_loop.h"
#include "game/play_speed.h"
#include "game/run_readout.h"
#include "game/sled.h"
#include "game/timeline_strip.h"
#include "game/toolbar_commands.h"
#include "tests/game/ticking_host.h"

namespace rundel::test {
namespace {

class RealTime : public CoreGame {
  protected:
    static bool Says(const std::string& words) {
        const std::vector<std::string> said = GameReadoutLines();
        return std::find(said.begin(), said.end(), words) != said.end();
    }
    /// Lets `ticks` ticks pass during one frame.
    int SlowFrame(int ticks) {
        for (int i = 0; i < ticks; ++i) ticking.Tick();
        return AfterWait();
    }
};

TEST_F(RealTime, SlowFramesKeepTheClockUpToFourStepsAFrame) {
    lines.push_back(CreateDrawnLine({-500, 60, 3000, 400}, 0, 0, 0));
    rundel::Play();
    struct Case {
        int ticks, steps;
        bool behind;
    };
    int32_t steps = 0;
    for (const Case c :
         {Case{1, 1, false}, Case{3, 3, false}, Case{4, 4, false}, Case{9, 4, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(SlowFrame(c.ticks), c.steps);
        steps += c.steps;
        EXPECT_EQ(Game().run.steps, steps);
        EXPECT_EQ(Says("BEHIND THE CLOCK"), c.behind);
    }
    // Keeping up again, the words go after half a second.
    for (int i = 0; i < kBehindClockShown; ++i) SlowFrame(1);
    EXPECT_FALSE(Says("BEHIND THE CLOCK"));

    // In slow motion the ticks add up across frames: every other tick steps at half speed.
    SetPlaySpeed(2);
    const int32_t before = Game().run.steps;
    EXPECT_EQ(SlowFrame(5), 2);
    EXPECT_EQ(SlowFrame(1), 1);
    EXPECT_EQ(Game().run.steps, before + 3);
}

TEST_F(RealTime, TheSameStepsWhateverTheFrames) {
    lines.push_back(CreateDrawnLine({-500, 60, 3000, 400}, 0, 0, 0));
    rundel::Play();
    for (int i = 0; i < 120; ++i) SlowFrame(1);
    const float x = sled->GetX(), y = sled->GetY();
    ReturnToStart();
    rundel::Play();
    int steps = 0;
    for (const int ticks : {3, 4, 1, 2, 4, 4, 2, 3, 1, 4}) steps += SlowFrame(ticks);
    while (steps < 120) steps += SlowFrame(std::min(4, 120 - steps));
    EXPECT_EQ(sled->GetX(), x);
    EXPECT_EQ(sled->GetY(), y);
}

TEST_F(RealTime, TheTimelineKeysMoveAPausedRun) {
    lines.push_back(CreateDrawnLine({-500, 60, 3000, 400}, 0, 0, 0));
    EXPECT_EQ(StepTimeline(-1), 0);  // editing: no run to move along
    rundel::Play();
    for (int i = 0; i < 200; ++i) SlowFrame(1);
    EXPECT_EQ(StepTimeline(-1), 200) << "not while playing";
    Pause();
    const float x = sled->GetX();
    EXPECT_EQ(StepTimeline(-kStepsPerSecondKey), 140);
    EXPECT_EQ(StepTimeline(-1), 139);
    EXPECT_EQ(StepTimeline(1), 140);
    EXPECT_EQ(StepTimeline(kStepsPerSecondKey), 200);
    EXPECT_EQ(sled->GetX(), x);
    EXPECT_EQ(StepTimeline(-1000), 0);  // no further back than the start
    EXPECT_EQ(sled->GetX(), 0);
    // Forward past the end grows the run, as Play would.
    EXPECT_EQ(SeekTimeline(200), 200);
    EXPECT_EQ(StepTimeline(5), 205);
    EXPECT_EQ(Game().timeline.LastStep(), 205);
    // Play goes on from where the run stands.
    SeekTimeline(100);
    rundel::Play();
    SlowFrame(1);
    EXPECT_EQ(Game().run.steps, 101);
}

}  // namespace
}  // namespace rundel::test
