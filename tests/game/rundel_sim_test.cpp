// The headless runner, run as the real program on canvases written here and on the sample tracks.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "game/canvas_file.h"
#include "game/game_state.h"
#include "game/line_kind.h"
#include "game/run_moment.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/kinemo.h"
#include "tests/game/damaged_canvases.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

struct SimRun {
    int status = -1;
    std::vector<std::string> out;
    std::string err;
};

/// One state line, read back.
struct State {
    int step = 0;
    int crashed = -1;
    std::vector<std::array<float, 3>> masses;  // slot, x, y
    double time = -1, distance = -1;
    int crashStep = -1, fellOffStep = -1;  // -1 for null
};

class RundelSim : public ::testing::Test {
  protected:
    void SetUp() override {
        kinemo::KinemoStartup();
        kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
    void TearDown() override { kinemo::TPhysics::Free(); }

    SimRun Sim(const std::string& args) {
        const std::string out = dir.File("out"), err = dir.File("err");
        const std::string command = std::string(RUNDEL_SIM_BINARY) + " " + args + " >" + out + " 2>" + err;
        SimRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::istringstream lines(ReadFileBytes(out));
        for (std::string line; std::getline(lines, line);) run.out.push_back(line);
        run.err = ReadFileBytes(err);
        return run;
    }

    std::string Canvas(const std::vector<kinemo::ZonePtr>& lines) {
        const std::string path = dir.File("canvas.rdc");
        EXPECT_TRUE(SaveCanvasFile(path, lines));
        for (const kinemo::ZonePtr& line : lines) line->Free();
        return path;
    }

    TempDir dir;
};

// Parses a line of the exact shape {"step":S,"crashed":C,"masses":[[slot,x,y],...],"time":T,
// "distance":D,"crashStep":C,"fellOffStep":F}, with four decimals on every coordinate, the time
// and the distance, and null or a step for the last two; fails the test on anything else.
State Parse(const std::string& line) {
    static const std::regex shape(
        R"(\{"step":(\d+),"crashed":([01]),"masses":\[((\[\d+,-?\d+\.\d{4},-?\d+\.\d{4}\],?)*)\],)"
        R"("time":(\d+\.\d{4}),"distance":(\d+\.\d{4}),"crashStep":(\d+|null),"fellOffStep":(\d+|null)\})");
    static const std::regex mass(R"(\[(\d+),(-?\d+\.\d{4}),(-?\d+\.\d{4})\])");
    State state;
    std::smatch m;
    if (!std::regex_match(line, m, shape)) {
        ADD_FAILURE() << "not a state line: " << line;
        return state;
    }
    state.step = std::stoi(m[1]);
    state.crashed = std::stoi(m[2]);
    const std::string masses = m[3];
    for (std::sregex_iterator it(masses.begin(), masses.end(), mass), end; it != end; ++it)
        state.masses.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])});
    state.time = std::stod(m[5]);
    state.distance = std::stod(m[6]);
    state.crashStep = m[7] == "null" ? -1 : std::stoi(m[7]);
    state.fellOffStep = m[8] == "null" ? -1 : std::stoi(m[8]);
    return state;
}

TEST_F(RundelSim, SledSlidesDownASlopedLine) {
    const SimRun run = Sim(Canvas({DrawnLine({-150, 40, 1500, 640})}) + " --steps 300 --every 50");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 6u);
    std::vector<State> states;
    for (const std::string& line : run.out) states.push_back(Parse(line));
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].step, 50 * static_cast<int>(i + 1));
        EXPECT_EQ(states[i].crashed, 0);
        std::vector<float> slots;
        for (const auto& m : states[i].masses) slots.push_back(m[0]);
        EXPECT_EQ(slots, std::vector<float>({0, 1, 2, 3, 4, 7, 9, 10, 11, 12, 13}));
    }
    // Mass 0 moves down the slope, faster and faster, and stays on it (a 0.36 slope).
    const auto& early = states[1].masses[0];
    const auto& late = states.back().masses[0];
    EXPECT_GT(late[1] - early[1], 300);
    EXPECT_NEAR((late[2] - early[2]) / (late[1] - early[1]), 600.0f / 1650, 0.05f);

    // The read-out's figures: the time of play, and a path never shorter than the way as the
    // crow flies nor than the last one.
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(states[i].time, states[i].step / 60.0, 1e-4);
        EXPECT_GE(states[i].distance + 1e-3, std::hypot(states[i].masses[0][1], states[i].masses[0][2]));
        if (i > 0) {
            EXPECT_GT(states[i].distance, states[i - 1].distance);
        }
        EXPECT_EQ(states[i].crashStep, -1);
        EXPECT_EQ(states[i].fellOffStep, -1);
    }
}

TEST_F(RundelSim, ALineAcrossTheHeadCrashesTheRider) {
    // The head is at (-22, -52) with radius 10 when the sled stands at the origin.
    const SimRun run =
        Sim(Canvas({DrawnLine({-60, -52, 20, -52}), DrawnLine({-150, 40, 150, 40})}) + " --steps 40");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 40u);
    const int crashStep = Parse(run.out[0]).crashStep;
    EXPECT_EQ(crashStep, 1);
    for (const std::string& line : run.out) {
        EXPECT_EQ(Parse(line).crashed, 1) << line;
        EXPECT_EQ(Parse(line).crashStep, crashStep) << line;
    }
}

TEST_F(RundelSim, PlaysLineKindsAndStartsAtTheFlagAsTheGameDoes) {
    // A boost floor drawn to the right, under a scenery line that the sled falls through.
    kinemo::ZonePtr floor = DrawnLine({-400, 60, 6000, 60});
    SetKind(*floor, LINE_BOOST);
    kinemo::ZonePtr scenery = DrawnLine({-400, 25, 400, 25});
    SetKind(*scenery, LINE_SCENERY);
    const SimRun kinds = Sim(Canvas({floor, scenery}) + " --steps 300 --every 300");
    ASSERT_EQ(kinds.status, 0) << kinds.err;
    const State ridden = Parse(kinds.out.back());
    EXPECT_GT(ridden.masses[0][1], 200) << "the boost line sped the sled to the right";
    EXPECT_GT(ridden.masses[0][2], 25) << "through the scenery line";
    EXPECT_LT(ridden.masses[0][2], 60) << "on the boost line";

    // The game's own run to step 120, its moment kept as the canvas's flag, then 30 steps more.
    ResetGameState();
    CreateGameWorld();
    lines.push_back(DrawnLine({-150, 40, 1500, 640}));
    for (int i = 0; i < 120; ++i) StepGame();
    const RunMoment flag = CaptureMoment();
    for (int i = 0; i < 30; ++i) StepGame();
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%.9g", static_cast<double>(sled->GetX()));
    std::snprintf(y, sizeof y, "%.9g", static_cast<double>(sled->GetY()));
    const std::string path = dir.File("flag.rdc");
    ASSERT_TRUE(SaveCanvasFile(path, lines, &flag));
    ResetGameState();

    const SimRun fromFlag = Sim(path + " --from-flag --exact --steps 30");
    ASSERT_EQ(fromFlag.status, 0) << fromFlag.err;
    ASSERT_EQ(fromFlag.out.size(), 30u);
    EXPECT_EQ(fromFlag.out.front().rfind("{\"step\":121,", 0), 0u) << fromFlag.out.front();
    EXPECT_NE(fromFlag.out.back().find(std::string("[0,") + x + "," + y + "]"), std::string::npos)
        << "the sled where the game had it: " << x << ", " << y << " in " << fromFlag.out.back();

    // Without a flag there is nothing to start from.
    const SimRun none = Sim(Canvas({DrawnLine({-150, 40, 1500, 640})}) + " --from-flag");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("the canvas has no flag"), std::string::npos) << none.err;
    EXPECT_TRUE(none.out.empty());
}

TEST_F(RundelSim, ASledThatFallsFarBelowEveryLineEndsTheRun) {
    // An empty canvas: the sled falls from the start until it is 2000 units below it.
    const std::string canvas = Canvas({});
    const SimRun all = Sim(canvas + " --steps 600");
    ASSERT_EQ(all.status, 0) << all.err;
    ASSERT_GT(all.out.size(), 2u);
    ASSERT_LT(all.out.size(), 600u);
    const State last = Parse(all.out.back()), before = Parse(all.out[all.out.size() - 2]);
    EXPECT_EQ(last.fellOffStep, last.step);
    EXPECT_EQ(before.fellOffStep, -1);
    EXPECT_GT(last.masses[0][2], 2000);
    EXPECT_LE(before.masses[0][2], 2000);
    EXPECT_EQ(last.distance, 0) << "a fall into the void scores nothing";

    // Every K-th step is printed, and the last step of the run whatever K is.
    const SimRun sparse = Sim(canvas + " --steps 600 --every 7");
    ASSERT_EQ(sparse.status, 0) << sparse.err;
    ASSERT_NE(last.step % 7, 0);
    EXPECT_EQ(sparse.out.size(), static_cast<size_t>(last.step / 7 + 1));
    EXPECT_EQ(sparse.out.back(), all.out.back());
}

TEST_F(RundelSim, TheSampleTracksPlayAsDescribed) {
    // The long run gets down its first slope and over the first jump with the rider on.
    SimRun run = Sim("levels/long_run.rdc --steps 600 --every 600");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 1u);
    State end = Parse(run.out[0]);
    EXPECT_EQ(end.crashed, 0);
    EXPECT_GT(end.masses.at(0)[1], 1200) << "past the first jump";

    // Under the low ceiling the rider is knocked off some way down the slope, not at the start.
    run = Sim("levels/low_ceiling.rdc --steps 900 --every 10");
    ASSERT_EQ(run.status, 0) << run.err;
    int firstCrash = 0;
    for (const std::string& line : run.out) {
        const State state = Parse(line);
        if (firstCrash) {
            EXPECT_EQ(state.crashed, 1) << "a crash is for good";
        }
        if (!firstCrash && state.crashed) {
            firstCrash = state.step;
            EXPECT_GT(state.crashStep, firstCrash - 10);
            EXPECT_LE(state.crashStep, firstCrash);
        }
    }
    EXPECT_GT(firstCrash, 100);
}

TEST_F(RundelSim, BadFilesAndArgumentsExitWithTwo) {
    const std::string canvas = Canvas({DrawnLine({-150, 40, 150, 40})});
    ASSERT_TRUE(WriteFileBytes(dir.File("body.rdc"), ReadFileBytes("media/sled.kmb")));
    std::string damaged;
    for (const DamagedCanvas& c : DamagedCanvases())
        if (std::string(c.name) == "cut record") damaged = c.bytes;
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.rdc"), damaged));

    struct Case {
        std::string args;
        int errLines;  // one clear line for a file, the problem and the usage line for arguments
    };
    for (const Case& c :
         {Case{dir.File("missing.rdc"), 1}, Case{dir.File("body.rdc"), 1}, Case{dir.File("cut.rdc"), 1},
          Case{dir.Path(), 1}, Case{"", 2}, Case{canvas + " --speed 2", 2}, Case{canvas + " --steps 0", 2},
          Case{canvas + " --steps ten", 2}, Case{canvas + " --every -1", 2}, Case{canvas + " --every", 2},
          Case{canvas + " " + canvas, 2}}) {
        SCOPED_TRACE(c.args);
        const SimRun run = Sim(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.errLines) << run.err;
    }
}

}  // namespace
}  // namespace rundel::test
