#pragma once
// Slow motion and single steps, for watching a crash closely. Neither changes the step: slow
// motion only steps on fewer of the timer's ticks, and a single step is the main loop's step.

#include <cstdint>

namespace rundel {

/// Plays at 1/divisor of full speed: 1 full, 2 half, 4 quarter; any other divisor is ignored.
/// The 60 Hz timer keeps running and the main loop steps on every divisor-th tick. Draws the
/// frame, whose read-out names a slow speed. Works in every mode and lasts until changed.
void SetPlaySpeed(int32_t divisor);

/// While paused (a run under way and not playing): runs exactly one step and draws it, as the
/// main loop would. Returns 1 when it stepped, 0 in any other mode.
int StepOnce();

}  // namespace rundel
