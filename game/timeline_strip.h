#pragma once
// Moving along the run: the strip at the bottom of the canvas that shows the run so far and
// where the sled stands in it, which the left button drags along, and the keys that step back
// and forward (one step, or one second with Shift). All of it works while paused: pressing on
// the strip while playing pauses first.

#include <cstdint>

namespace rundel {

/// Steps of one second: what Shift with a step key moves.
inline constexpr int32_t kStepsPerSecondKey = 60;

/// The strip's box in canvas pixels, for a canvas of width x height pixels.
struct StripBox {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};
StripBox TimelineStripBox(float width, float height);

/// Whether the strip is on the canvas now: while a run is under way.
bool TimelineShown();

/// The step under canvas pixel x on the strip, within the run so far.
int32_t StepAtStripX(float x);

/// Moves the run by `steps` (negative: back) while paused, and draws the frame: forward takes
/// the game's steps (and grows the timeline past its end), back goes to that step of the
/// timeline. Returns the step the run stands at afterwards; nothing moves while playing or
/// outside a run.
int32_t StepTimeline(int32_t steps);

/// Puts a paused run at `step` of its timeline and draws the frame. Returns the step reached.
int32_t SeekTimeline(int32_t step);

/// The left button went down at canvas pixel (x, y): on the strip, it pauses a run that plays,
/// goes to the step under the pointer and starts dragging (`seeking`). Returns 1 when the
/// press was the strip's.
int StripMouseDown(float x, float y);

/// The pointer moved to canvas pixel x while dragging along the strip.
void StripMouseMove(float x);

/// Draws the strip when it is shown: a pale plate, the run so far as a bar, the step the sled
/// stands at as a knob, the flag's step as a tick, and the time. Puts back every drawing state.
void DrawTimelineStrip();

}  // namespace rundel
