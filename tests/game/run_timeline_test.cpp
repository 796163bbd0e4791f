// The run's timeline without a window: going back to any step and playing on gives the bits of
// the run that never stopped, a line drawn while paused takes effect from that step on, memory
// stays bounded however long the run, and the flag and the ghost stand on the same moments.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/drawn_line.h"
#include "game/game_state.h"
#include "game/ghost_run.h"
#include "game/run_flag.h"
#include "game/run_moment.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/kinemo.h"

namespace rundel::test {
namespace {

/// Every mass's position and previous position, as bits.
using State = std::vector<uint32_t>;

State Now() {
    const RunMoment moment = CaptureMoment();
    State bits(moment.masses.size());
    std::memcpy(bits.data(), moment.masses.data(), bits.size() * sizeof(float));
    bits.push_back(static_cast<uint32_t>(moment.riderOn));
    return bits;
}

class Timeline : public ::testing::Test {
  protected:
    void SetUp() override {
        // A slope under a ceiling too low for the rider: his head strikes it within the first
        // thousand steps, and the sled rides on.
        ASSERT_TRUE(StartHeadlessGame("levels/low_ceiling.rdc"));
    }
    void TearDown() override { EndHeadlessGame(); }

    /// What Play does for a new run, without a window.
    static void StartRun() {
        Game().runStart.reset();
        if (StartAtFlag()) Game().runStart = Game().flag;
        Game().run.started = 1;
        Game().timeline.Start();
    }
    /// What Home does to the run, without a window: the sled at the true start, no run.
    static void GoHome() {
        sled->reset();
        Game().run = RunRecord{};
        Game().timeline.Clear();
    }
    /// Steps as the main loop steps, keeping each step's state when asked.
    static void Play(int steps, std::vector<State>* states = nullptr) {
        Game().timeline.CheckLines();
        for (int i = 0; i < steps; ++i) {
            StepGame();
            Game().timeline.Stepped();
            if (states) states->push_back(Now());
        }
    }
};

TEST_F(Timeline, GoingBackAndPlayingOnGivesTheSameBits) {
    StartRun();
    std::vector<State> first{Now()};  // first[k]: the state after step k
    Play(1000, &first);
    ASSERT_GE(Game().run.crashStep, 0) << "the track must part the rider from the sled";
    const int32_t crash = Game().run.crashStep;

    // A keyframe step, steps between keyframes, the start, the last step, both sides of the crash.
    for (const int32_t step : {200, 240, 437, 0, 1000, crash - 1, crash, crash + 1, 59, 61}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Game().timeline.Seek(step), step);
        EXPECT_EQ(Game().run.steps, step);
        EXPECT_EQ(Now(), first[static_cast<size_t>(step)]);
    }
    // Back to 200 and on to 1000: every step as the first time, and nothing left beyond 1000.
    Game().timeline.Seek(200);
    std::vector<State> again;
    Play(800, &again);
    for (size_t k = 0; k < again.size(); ++k) ASSERT_EQ(again[k], first[201 + k]) << "step " << 201 + k;
    EXPECT_EQ(Game().run.crashStep, crash);
    EXPECT_EQ(Game().timeline.LastStep(), 1000);
    // Seeking clamps to the run so far.
    EXPECT_EQ(Game().timeline.Seek(5000), 1000);
    EXPECT_EQ(Game().timeline.Seek(-3), 0);
}

TEST_F(Timeline, ALineDrawnWhilePausedTakesEffectFromThatStep) {
    // The run in which the line was drawn at step 300, having never gone further.
    StartRun();
    Play(300);
    const float x = sled->GetX(), y = sled->GetY();
    const auto drawAhead = [x, y] {
        // Across the sled's way a little ahead and below, so that it lands on it.
        lines.push_back(CreateDrawnLine({x + 150, y - 200, x + 250, y + 400}, 0, 0, 0));
    };
    drawAhead();
    std::vector<State> drawnAt300;
    Play(300, &drawnAt300);
    TearDown();
    SetUp();

    // The run that went to 600, back to 300, the line drawn there, then on.
    StartRun();
    std::vector<State> without;
    Play(600, &without);
    Game().timeline.Seek(300);
    drawAhead();
    std::vector<State> edited;
    Play(300, &edited);
    EXPECT_EQ(edited, drawnAt300);
    EXPECT_NE(edited, std::vector<State>(without.begin() + 300, without.end()))
        << "the line must change the run for this test to tell anything";
    EXPECT_EQ(Game().timeline.LastStep(), 600);
}

TEST_F(Timeline, StepsBeforeALineChangeAreReachedFromTheRunsMoments) {
    StartRun();
    std::vector<State> first{Now()};
    Play(400, &first);
    // A line far from the sled changes the world's zones, so the keyframes' snapshots no longer
    // fit it; the moments they hold still give the same steps.
    const kinemo::TSnapshot before = kinemo::TPhysics::Snapshot();
    lines.push_back(CreateDrawnLine({90000, 90000, 90100, 90000}, 0, 0, 0));
    EXPECT_NE(kinemo::TPhysics::RestoreRefusal(before), "");
    EXPECT_EQ(Game().timeline.Seek(250), 250);
    EXPECT_EQ(Now(), first[250]);
    // The timeline now ends where the line was drawn.
    EXPECT_EQ(Game().timeline.LastStep(), 400);
    EXPECT_EQ(Game().timeline.Seek(399), 399);
    EXPECT_EQ(Now(), first[399]);
}

TEST_F(Timeline, MemoryStaysBoundedOverTenMinutes) {
    StartRun();
    constexpr int kTenMinutes = 10 * 60 * 60;
    std::vector<std::pair<int32_t, State>> checks;
    for (int step = 1; step <= kTenMinutes + 7000; ++step) {
        StepGame();
        Game().timeline.Stepped();
        if (step % 9001 == 0) checks.emplace_back(step, Now());
    }
    const RunTimeline& timeline = Game().timeline;
    EXPECT_LE(timeline.KeyframeCount(), RunTimeline::kMaxKeyframes);
    EXPECT_GT(timeline.Interval(), RunTimeline::kFirstInterval);
    EXPECT_LE(timeline.Poses().Count(), RunTimeline::kMaxPoses);
    EXPECT_LT(timeline.ByteSize(), size_t{8} << 20);
    // Far apart keyframes still give the same bits.
    for (const auto& [step, state] : checks) {
        SCOPED_TRACE(step);
        Game().timeline.Seek(step);
        EXPECT_EQ(Now(), state);
    }
}

TEST_F(Timeline, PlayStartsAtTheFlagAsTheRunWasThere) {
    StartRun();
    std::vector<State> first{Now()};
    Play(700, &first);
    const int32_t crash = Game().run.crashStep;
    ASSERT_GE(crash, 0);
    for (const int32_t at : {crash - 20, crash + 20}) {  // the rider on, and already off
        SCOPED_TRACE(at);
        Game().timeline.Seek(at);
        const RunRecord figures = Game().run;
        ASSERT_EQ(SetFlag(), 1);
        // Home: back at the true start, the flag kept.
        GoHome();
        EXPECT_EQ(sled->GetX(), 0);
        EXPECT_EQ(sled->GetY(), 0);
        ASSERT_TRUE(Game().flag);
        StartRun();
        EXPECT_EQ(Now(), first[static_cast<size_t>(at)]);
        EXPECT_EQ(Game().run.steps, at);
        EXPECT_EQ(Game().run.distance, figures.distance);
        EXPECT_EQ(Game().timeline.FirstStep(), at);
        std::vector<State> fromFlag;
        Play(50, &fromFlag);
        for (size_t k = 0; k < fromFlag.size(); ++k)
            ASSERT_EQ(fromFlag[k], first[static_cast<size_t>(at) + 1 + k]);
        EXPECT_EQ(Game().run.crashStep, crash);
    }
    // A flag that does not fit the sled is let go, and the run starts at the true start.
    Game().flag->masses.pop_back();
    GoHome();
    StartRun();
    EXPECT_FALSE(Game().flag);
    EXPECT_EQ(Game().run.steps, 0);
}

TEST_F(Timeline, PosesThinOutAndTheGhostKeepsTheFarthestRun) {
    PoseTrack track;
    track.first = 30;
    for (int step = 30; step <= 40; ++step) {
        const float pose[2] = {static_cast<float>(step), 0};
        track.Append(pose, 2);
    }
    track.last = 40;
    EXPECT_EQ(track.At(29), nullptr);
    EXPECT_EQ(track.At(35)[0], 35);
    EXPECT_EQ(track.At(41), nullptr);
    track.Thin();  // every other step kept
    EXPECT_EQ(track.Count(), 6u);
    EXPECT_EQ(track.At(35)[0], 34);
    EXPECT_EQ(track.At(40)[0], 40);
    track.Truncate(37);
    EXPECT_EQ(track.Count(), 4u);
    EXPECT_EQ(track.At(38), nullptr);
    EXPECT_EQ(track.At(37)[0], 36);

    PoseTrack other;
    const float one[2] = {1, 1};
    other.Append(one, 2);
    other.last = 0;
    RunRecord run;
    run.distance = 100;
    run.steps = 37;
    OfferGhost(track, run);
    EXPECT_EQ(Game().ghost.distance, 100);
    run.distance = 50;  // a shorter run leaves the ghost
    run.steps = 0;
    OfferGhost(other, run);
    EXPECT_EQ(Game().ghost.track.first, 30);
    EXPECT_EQ(Game().ghost.track.last, 37) << "the run ended where it stood";
    run.distance = 150;
    OfferGhost(other, run);
    EXPECT_EQ(Game().ghost.track.first, 0);
    EXPECT_EQ(Game().ghost.distance, 150);

    // The timeline's poses are where the sled was at each step.
    StartRun();
    std::vector<SledPose> poses{CurrentPose()};
    for (int i = 0; i < 100; ++i) {
        Play(1);
        poses.push_back(CurrentPose());
    }
    const PoseTrack& kept = Game().timeline.Poses();
    ASSERT_EQ(kept.poseSize, poses[0].size());
    for (int32_t step = 0; step <= 100; ++step)
        ASSERT_EQ(SledPose(kept.At(step), kept.At(step) + kept.poseSize), poses[static_cast<size_t>(step)]);
}

}  // namespace
}  // namespace rundel::test
