#pragma once
// The main loop: wait for an event, then advance the world by the steps the timer asks for.

#include <cstdint>

namespace rundel {

/// The most steps taken before one frame is drawn. When frames come slowly the run keeps the
/// clock by taking the steps of every tick that passed since the last frame, up to this many; the
/// steps are the same, only frames are skipped. When even that cannot keep up, the ticks beyond
/// are let go and the run falls behind the clock, which the read-out then says.
inline constexpr int32_t kMaxStepsPerFrame = 4;

/// How long the read-out keeps saying that the run is behind the clock after it last was, in steps.
inline constexpr int32_t kBehindClockShown = 30;

/// What follows every event wait: when the timer's tick count differs from lastTicks, takes a step
/// for every tick since (every playSpeedDivisor-th tick in slow motion), at most
/// kMaxStepsPerFrame, each as the game's step (camera, world, the run's figures and timeline),
/// then draws the frame. Returns the steps taken.
int AfterWait();

/// Waits for events and runs AfterWait after each wait, until the window is closed. Returns 0.
int RunMainLoop();

}  // namespace rundel
