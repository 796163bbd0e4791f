#pragma once
// The small read-out in the canvas's top-left corner: how the run under way goes (time since
// Play, distance, speed, a crash or a fall off the track), and after Return to start the last run
// and the best of this canvas. The window and every picture of a run draw it the same way.

#include <cstdint>
#include <string>
#include <vector>

#include "game/run_record.h"

namespace rundel {

/// The read-out's lines, top to bottom: during a run (`run.started`) its time, distance, speed
/// (world units per second), "CRASHED AT" the time of the crash and "FELL OFF THE TRACK" when
/// they happened, and the best run when there was one; outside a run the last and the best run
/// when there were any; "SLOW MOTION 1/N" whenever `playSpeedDivisor` is not 1. Empty when there
/// is nothing to tell, as at the start.
std::vector<std::string> ReadoutLines(const RunRecord& run, const RunHistory& history,
                                      int32_t playSpeedDivisor);

/// The game's read-out: ReadoutLines of the game's run, then what else the game tells: swept
/// contacts, the camera on the rider, a run behind the clock, the kind of line being drawn when
/// not normal, the flag's time, a hidden ghost.
std::vector<std::string> GameReadoutLines();

/// Draws GameReadoutLines in the top-left corner of the current context, dark strokes on a pale
/// plate, sized in logical pixels (times canvasScale); draws nothing when there are none. Puts
/// back every drawing state value it changes.
void DrawRunReadout();

}  // namespace rundel
