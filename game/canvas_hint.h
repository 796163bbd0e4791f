#pragma once
// The hint an empty canvas gives a new player: one line of words across the canvas, drawn as
// strokes, until the first line is drawn or a run starts.

#include <string>

namespace rundel {

/// The words of the hint.
inline constexpr const char* kCanvasHint = "Draw a line with the left button, then press Space";

/// Whether frames show the hint: the canvas has no lines and no run is under way (not playing,
/// not paused, not the replay of a run that an animation draws).
bool CanvasHintShown();

/// The hint's plate in canvas pixels for a context of width x height at the given scale (device
/// pixels per logical pixel): centred across, its middle a quarter of the way down, the words as
/// large as the read-out's but never wider than nine tenths of the canvas.
struct HintPlate {
    float x = 0, y = 0, width = 0, height = 0;  ///< the plate
    float unit = 0;                             ///< pixels per grid unit of the words
};
HintPlate CanvasHintPlate(float width, float height, float scale);

/// Draws the hint on its plate in the current context, sized by canvasScale, when it is shown.
/// Puts back every drawing state value it changes.
void DrawCanvasHint();

}  // namespace rundel
