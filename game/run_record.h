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

/// Books one step into `run`: the sled's first mass moved from (fromX, fromY) to (toX, toY);
/// `riderOn` tells whether the rider is still tied to the sled, `fellOff` whether the sled is now
/// far below every line. The first step in which either changes is kept.
void RecordStep(RunRecord& run, float fromX, float fromY, float toX, float toY, bool riderOn, bool fellOff);

/// Closes `run` into `history`: it becomes the last run, and the best when it went farther.
void FinishRun(RunHistory& history, const RunRecord& run);

}  // namespace rundel
