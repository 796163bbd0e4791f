#pragma once
// Short texts drawn as straight strokes through the drawing layer, which has no fonts: enough
// for the figures and few words the game writes on its canvas.

#include <string>

namespace rundel {

/// A character's cell in grid units: 4 wide and 6 high, and 2 more of space after it. The tails
/// of g j p q y and the comma reach kGlyphDescent below the cell.
inline constexpr float kGlyphWidth = 4, kGlyphHeight = 6, kGlyphAdvance = 6, kGlyphDescent = 2;

/// Draws `text` with its top-left corner at pixel (x, y), one grid unit being `unit` pixels, in
/// the current colour, alpha and line width. Capital and small letters, digits, space and
/// . , : / - + ( ) are known; any other character leaves a space.
void DrawStrokeText(float x, float y, const std::string& text, float unit);

/// Whether `c` has strokes of its own (a space and unknown characters have none).
bool HasStrokeGlyph(char c);

/// Draws the pale plate that keeps the game's words readable over lines and the sled, the box
/// (x, y, width, height) in pixels, unrotated and unscaled; then leaves the drawing state set for
/// the words on it: dark ink, opaque, alpha blending. The caller saves and restores the state.
void DrawTextPlate(float x, float y, float width, float height);

/// The width in pixels DrawStrokeText takes for `text` (the space after the last character not
/// included).
float StrokeTextWidth(const std::string& text, float unit);

}  // namespace rundel
