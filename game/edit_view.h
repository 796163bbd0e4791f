#pragma once
// The view's zoom and place. While playing the view follows the sled at a fixed zoom; outside
// play the player zooms with the wheel about the point under the pointer or with the keys about
// the middle, moves the view with the keys or a touchpad, or fits every line in the window, and
// Pause comes back to that zoom. Zooms count in logical pixels: a display of twice the density
// draws every frame twice as large in its own pixels.

namespace rundel {

inline constexpr float kPlayZoom = 0.8f;      ///< pixels per world unit while playing
inline constexpr float kEditZoom = 0.4f;      ///< the zoom outside play until the player zooms
inline constexpr float kMinEditZoom = 0.05f;  ///< the wheel and Fit zoom out no further
inline constexpr float kMaxEditZoom = 4.0f;   ///< nor in further

/// The zoom frames are drawn at now: kPlayZoom while playing, the editing zoom otherwise. It
/// counts in logical pixels; the canvas draws it canvasScale times larger (CanvasZoom).
float ViewZoom();

/// Canvas pixels per world unit in the frames drawn now: ViewZoom() times the canvas's scale.
float CanvasZoom();

/// Makes the canvas's context current and takes the canvas's scale from the host into
/// canvasScale (within 0.25..8; 1 for a ratio that is not a number). Returns false, changing
/// nothing, while the canvas has no context.
bool MakeCanvasReady();

/// Sets the world's view to the current zoom centred on (camX, camY), as the next frame draws it.
void SetView();

/// The wheel turned by `notches` (positive zooms in, fractions from fine wheels count) with the
/// pointer at canvas pixel (x, y): outside play, the editing zoom changes by 1.25 per notch,
/// within kMinEditZoom..kMaxEditZoom, so that the world point under the pointer stays there, and
/// the frame is drawn. Nothing while playing or when the zoom is at its limit already.
void ZoomAt(float notches, float x, float y);

/// Outside play, centres the view on the box around every line's vertices and zooms so that the
/// box fills the canvas but for a small border (within the zoom limits), and draws the frame.
/// Nothing while playing, on a canvas without lines, or while the canvas has no context.
void FitLines();

/// Outside play, zooms by `notches` as the wheel does about the middle of the canvas (the + and -
/// keys). Nothing while playing or while the canvas has no context.
void ZoomAtCentre(float notches);

/// Outside play, moves the view by `stepsX` and `stepsY` eighths of the canvas's width and height
/// (positive: to the right and down, so the paper moves the other way), and draws the frame.
/// Nothing while playing or while the canvas has no context.
void PanView(float stepsX, float stepsY);

/// Outside play, moves the paper with a touchpad's two fingers: by (dx, dy) canvas pixels, in the
/// fingers' direction, and draws the frame. Nothing while playing or for a distance that is not
/// a number.
void DragView(float dx, float dy);

}  // namespace rundel
