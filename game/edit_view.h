#pragma once
// The view's zoom. While playing the view follows the sled at a fixed zoom; outside play the
// player zooms with the wheel about the point under the pointer, or fits every line in the
// window, and Pause comes back to that zoom.

namespace rundel {

inline constexpr float kPlayZoom = 0.8f;      ///< pixels per world unit while playing
inline constexpr float kEditZoom = 0.4f;      ///< the zoom outside play until the player zooms
inline constexpr float kMinEditZoom = 0.05f;  ///< the wheel and Fit zoom out no further
inline constexpr float kMaxEditZoom = 4.0f;   ///< nor in further

/// The zoom frames are drawn at now: kPlayZoom while playing, the editing zoom otherwise.
float ViewZoom();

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

}  // namespace rundel
