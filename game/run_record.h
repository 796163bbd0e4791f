#pragma once
// How a run went: the figures the read-out shows and rundel-sim prints, kept by the step that both
// run, so the window and the headless runner report the same numbers.

#include <cstdint>

namespace rundel {

/// Steps per second of play: the step is fixed, and the timer ticks at 60 Hz.
inline constexpr int32_t kStepsPerSecond = 60;

/// How far below the lowest vertex of every line (and below the start) the sled must fall
/// before its run stops by itself, in world units.
inline constexpr float kFallDepth = 2000;

/// The run under way, from the sled's start to now.
struct RunRecord {
    int32_t started = 0;  ///< 1 from Play until the sled is put back at the start
    int32_t steps = 0;    ///< steps since the sled was put at the start
    /// Length of the path of the sled's first mass (the point the view follows), in world units:
    /// what an odometer on the sled would show. It never runs backwards.
    double distance = 0;
    float speed = 0;           ///< world units the sled's first mass moved in the last step
    int32_t crashStep = -1;    ///< the step in which the rider came loose; -1 while he is on
    int32_t fellOffStep = -1;  ///< the step in which the sled was found far below every line; -1 before
    /// The step from which the sled could touch no line any more (falling below the lowest), from
    /// which its distance stops counting; -1 before.
    int32_t outOfReachStep = -1;

    bool operator==(const RunRecord&) const = default;
};

/// Finished runs of this canvas since it was started or opened.
struct RunHistory {
    int32_t runs = 0;  ///< how many runs ended with Return to start
    double last = 0;   ///< the distance of the last of them
    double best = 0;   ///< the longest distance of them all
};

/// Seconds of play after `steps` steps.
inline double StepsToSeconds(int32_t steps) {
    return static_cast<double>(steps) / kStepsPerSecond;
}

/// What one step did to the sled besides moving it.
struct StepOutcome {
    bool riderOn = true;     ///< the rider is still tied to the sled
    bool fellOff = false;    ///< the sled is now far below every line (the run stops)
    bool outOfReach = false; ///< the sled can touch no line any more (its distance stops counting)
};

/// Books one step into `run`: the sled's first mass moved from (fromX, fromY) to (toX, toY). The
/// move counts towards the distance until the sled is out of reach of every line, so that a fall
/// into the void scores nothing. The first step of a crash, a fall off the track and the sled
/// going out of reach is kept.
void RecordStep(RunRecord& run, float fromX, float fromY, float toX, float toY, const StepOutcome& outcome);

/// Closes `run` into `history`: it becomes the last run, and the best when it went farther.
void FinishRun(RunHistory& history, const RunRecord& run);

}  // namespace rundel
