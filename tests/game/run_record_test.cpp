// How a run went, through the game's core: the figures the step books, the run that stops by
// itself far below every line, the last and best runs, and the read-out's words.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/drawn_line.h"
#include "game/file_commands.h"
#include "game/line_kind.h"
#include "game/run_readout.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "game/track_floor.h"
#include "tests/game/ticking_host.h"

namespace rundel::test {
namespace {

class RunFigures : public CoreGame {
  protected:
    void AddLine(std::vector<float> points) { lines.push_back(CreateDrawnLine(std::move(points), 0, 0, 0)); }
    // Undo, Select color, Return to start, Play, Pause.
    std::string ModeRow() const { return ticking.EnabledModeItems({5, 6, 8, 9, 10}); }
};

TEST_F(RunFigures, TheFallLimitLiesBelowTheLowestLineAndNeverAboveTheStart) {
    struct Case {
        std::vector<std::vector<float>> lines;
        float limit;
    };
    for (const Case& c : {Case{{}, 2000},                           // nothing to fall past but the start
                          Case{{{-100, -5000, 100, -4000}}, 2000},  // only above the start
                          Case{{{-100, 40, 100, 40}, {300, 90, 500, 350}}, 2350},  // the lowest vertex of all
                          Case{{{0, 10, 0, 20}, {-50, 700, 50, 700}}, 2700},
                          Case{{{-50, 700, 50, 700}, {0, 10, 0, 20}}, 2700}}) {  // the deepest first
        SCOPED_TRACE(c.limit);
        lines.clear();
        for (const auto& points : c.lines) AddLine(points);
        EXPECT_EQ(FallLimitY(lines), c.limit);
        EXPECT_FALSE(FellOffEveryLine(c.limit, lines));
        EXPECT_TRUE(FellOffEveryLine(std::nextafter(c.limit, 1e9f), lines));
    }
    EXPECT_FALSE(FellOffEveryLine(NAN, lines));
}

TEST_F(RunFigures, AFreeFallBooksTimeDistanceAndSpeed) {
    AddLine({-500, 5000, 500, 5000});  // far below: the sled could still land on it
    rundel::Play();
    ASSERT_EQ(TickSteps(30), 30);
    const RunRecord& run = Game().run;
    EXPECT_EQ(run.steps, 30);
    EXPECT_DOUBLE_EQ(StepsToSeconds(run.steps), 0.5);
    // Straight down under gravity 0.1 per step: the path is the drop, 0.1 + 0.2 + ... + 3.0.
    EXPECT_NEAR(run.distance, 0.1 * 30 * 31 / 2, 1e-3);
    EXPECT_NEAR(run.distance, sled->GetY(), 1e-3);
    EXPECT_NEAR(run.speed, 3.0f, 1e-4f);
    EXPECT_EQ(run.crashStep, -1);
    EXPECT_EQ(run.fellOffStep, -1);
    EXPECT_EQ(run.outOfReachStep, -1);
}

TEST_F(RunFigures, AFallIntoTheVoidScoresNothing) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> lines;
        int32_t outOfReachStep;  // the first step the sled's first mass is 100 below the lowest line
    };
    for (const Case& c : {Case{"an empty canvas", {}, 1},
                          Case{"a scenery line below", {}, 1},
                          Case{"a line beside the fall", {{300, 100, 600, 100}}, 63}}) {
        SCOPED_TRACE(c.name);
        NewCanvas();
        for (const auto& points : c.lines) AddLine(points);
        if (std::string(c.name) == "a scenery line below") {
            AddLine({-500, 300, 500, 300});
            SetKind(*lines.back(), LINE_SCENERY);
        }
        rundel::Play();
        ASSERT_EQ(TickSteps(100), 100);
        const RunRecord& run = Game().run;
        EXPECT_EQ(run.outOfReachStep, c.outOfReachStep);
        // The distance is the fall up to that step: 0.1 + 0.2 + ... to the step before it.
        const int32_t counted = c.outOfReachStep - 1;
        EXPECT_NEAR(run.distance, 0.1 * counted * (counted + 1) / 2, 1e-3);
        EXPECT_GT(run.speed, 9.9f) << "the speed is still told";
        ReturnToStart();
        EXPECT_NEAR(Game().runHistory.best, 0.1 * counted * (counted + 1) / 2, 1e-3);
    }
}

TEST_F(RunFigures, TheCrashIsBookedInTheStepTheRiderCameLoose) {
    AddLine({-60, -52, 20, -52});  // across the head
    rundel::Play();
    int loose = 0;
    for (int step = 1; step <= 20 && !loose; ++step) {
        ASSERT_EQ(TickSteps(1), 1);
        if (!RiderAttached(*sled)) loose = step;
    }
    ASSERT_GT(loose, 0);
    EXPECT_EQ(Game().run.crashStep, loose);
    ASSERT_EQ(TickSteps(5), 5);
    EXPECT_EQ(Game().run.crashStep, loose);  // the first strike is kept
}

TEST_F(RunFigures, ASledFarBelowEveryLineStopsTheRunAsPauseDoes) {
    AddLine({300, 100, 600, 100});  // beside the sled's path: nothing catches it
    rundel::Play();
    float yBefore = 0;
    int steps = 0;
    while (playing && steps < 400) {
        yBefore = sled->GetY();
        steps += TickSteps(1);
    }
    ASSERT_EQ(playing, 0) << "still playing at y " << sled->GetY();
    const RunRecord& run = Game().run;
    EXPECT_EQ(run.fellOffStep, steps);
    EXPECT_EQ(run.steps, steps);
    EXPECT_LE(yBefore, 2100);
    EXPECT_GT(sled->GetY(), 2100);
    EXPECT_FALSE(ticking.timerRunning);
    EXPECT_EQ(ModeRow(), "11110");  // the paused row: Return to start and Play enabled
    ticking.Tick();
    EXPECT_EQ(AfterWait(), 0);
    const std::vector<std::string> said = ReadoutLines(run, Game().runHistory, 1);
    EXPECT_NE(std::find(said.begin(), said.end(), "FELL OFF THE TRACK"), said.end());

    // Return to start works as ever, and the fall becomes the last run.
    const double distance = run.distance;
    ReturnToStart();
    EXPECT_EQ(ModeRow(), "11010");
    EXPECT_EQ(sled->GetX(), 0);
    EXPECT_EQ(sled->GetY(), 0);
    EXPECT_EQ(Game().run.started, 0);
    EXPECT_EQ(Game().run.fellOffStep, -1);
    EXPECT_EQ(Game().runHistory.last, distance);
}

TEST_F(RunFigures, ReturnToStartKeepsTheLastAndBestRunUntilNewOrOpen) {
    AddLine({-200, 40, 400, 40});  // flat: the sled comes to rest soon
    const int runSteps[] = {120, 20, 60};
    std::vector<double> distances;
    for (const int steps : runSteps) {
        rundel::Play();
        ASSERT_EQ(TickSteps(steps), steps);
        distances.push_back(Game().run.distance);
        ReturnToStart();
        EXPECT_EQ(Game().runHistory.last, distances.back());
    }
    EXPECT_EQ(Game().runHistory.runs, 3);
    EXPECT_EQ(Game().runHistory.best, *std::max_element(distances.begin(), distances.end()));
    EXPECT_GT(distances[0], distances[1]);

    NewCanvas();
    EXPECT_EQ(Game().runHistory.runs, 0);
    EXPECT_TRUE(ReadoutLines(Game().run, Game().runHistory, 1).empty());
}

TEST(RunReadout, SaysWhatThePlayerNeeds) {
    RunRecord crashed;
    crashed.started = 1;
    crashed.steps = 150;
    crashed.distance = 1234.4;
    crashed.speed = 2.5f;
    crashed.crashStep = 90;
    RunHistory history;
    history.runs = 2;
    history.last = 800;
    history.best = 2345.6;
    struct Case {
        RunRecord run;
        RunHistory history;
        int32_t divisor;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{RunRecord{}, RunHistory{}, 1, {}},
             Case{RunRecord{}, RunHistory{}, 4, {"SLOW MOTION 1/4"}},
             Case{crashed,
                  RunHistory{},
                  1,
                  {"TIME 2.50 S", "DISTANCE 1234", "SPEED 150 /S", "CRASHED AT 1.50 S"}},
             Case{crashed,
                  history,
                  2,
                  {"TIME 2.50 S", "DISTANCE 1234", "SPEED 150 /S", "CRASHED AT 1.50 S", "BEST 2346",
                   "SLOW MOTION 1/2"}},
             Case{RunRecord{}, history, 1, {"LAST RUN 800", "BEST 2346"}},
         }) {
        EXPECT_EQ(ReadoutLines(c.run, c.history, c.divisor), c.lines);
    }
}

}  // namespace
}  // namespace rundel::test
