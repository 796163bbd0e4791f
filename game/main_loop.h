#pragma once
// The main loop: wait for an event, then advance the world by one step if the timer ticked.

namespace rundel {

/// What follows every event wait: when the timer's tick count differs from lastTicks, moves the
/// camera, runs one world step, draws the frame and records the count read afresh. However many
/// ticks passed, at most one step runs. Returns 1 when a step ran, 0 otherwise.
int AfterWait();

/// Waits for events and runs AfterWait after each wait, until the window is closed. Returns 0.
int RunMainLoop();

}  // namespace rundel
