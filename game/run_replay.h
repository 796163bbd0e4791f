#pragma once
// Playing the run again from the start, for its animation: the step is deterministic, so the
// same canvas played from the start gives the same sled at every step number as the run did.

#include <cstdint>
#include <functional>

namespace rundel {

/// Steps shown after the head struck: two seconds at 60 steps a second.
constexpr int32_t kStepsAfterCrash = 120;

/// The steps of the run that can be saved as an animation, counted from where it started (the
/// start or its flag): of the run under way while paused, of the run the last Return to start
/// ended while editing, 0 while playing or when there is no run.
int32_t RunToReplay();

/// Plays `steps` steps of the canvas's lines from where the run started (the start, or the flag
/// it started at, `runStart`) with a sled of its own, stopping
/// kStepsAfterCrash steps after the head struck, or where the sled fell off the track (where the
/// game stops a run). `frame` is called with the step number where the run starts (0, or the
/// flag's step) and after every `stepsPerFrame`-th step from there, with the view set as the playing
/// window sets it (the camera on the replayed sled, playing zoom), so DrawScene draws the frame
/// the window showed at that step; returning false stops the replay. The game's own sled, view
/// and mode are as they were afterwards, and the world's lines are not touched. Returns the
/// frames handed to `frame`.
int32_t ReplayRun(int32_t steps, int32_t stepsPerFrame, const std::function<bool(int32_t step)>& frame);

}  // namespace rundel
