#pragma once
// Editing the lines with the mouse and the toolbar: the left button draws a freehand line, the
// right button drags the view, Undo takes the newest line back point by point, Redo gives back
// what Undo took, and Select color picks the colour of the lines started afterwards.

#include <cstdint>

namespace rundel {

/// A button went down on the canvas at pixel (x, y); button 1 is left, 2 right. Outside play the
/// left button starts a new line of two vertices under the pointer (and forgets the redo
/// history), or with the eraser held removes the line there (line_eraser.h); the right button
/// grabs the view. The remembered last point moves in any case.
void MouseDown(int32_t button, float x, float y);

/// Buttons held during a move, as the bits of its event's data.
enum HeldButtons : int32_t { HELD_LEFT = 1, HELD_RIGHT = 2, HELD_MIDDLE = 4 };

/// The pointer moved to pixel (x, y) with the `held` buttons down: the end of the line being
/// drawn follows it and a vertex is fixed once it is more than 10 world units from the last one;
/// a grabbed view moves so that the grabbed world point stays under the pointer. A drawing or a
/// panning whose button is not held any more ends instead, and the move does nothing for it.
void MouseMove(float x, float y, int32_t held);

/// A button came up: the left one ends drawing (and draws the frame), the right one panning.
void MouseUp(int32_t button);

/// Ends the drawing and the panning going on, as their buttons' release would.
void EndDrags();

/// Ends a stroke going on, then takes back the last vertex of the newest line, or the whole line
/// once it has only two, and draws the frame; when the newest edit was a removal by the eraser,
/// puts that line back instead (line_eraser.h). Does nothing more on an empty canvas.
void Undo();

/// Gives back what the latest Undo took, newest first, and draws the frame. Does nothing when
/// there is nothing to give back.
void Redo();

/// Forgets everything Redo could give back; for anything that replaces the lines (New, Open).
void ClearRedo();

/// Makes the lines started from now on of `kind` (a LineKind, line_kind.h; others are ignored)
/// and draws the frame, whose read-out names a kind other than normal. Works in every mode.
void ChooseLineKind(int32_t kind);

/// Asks for the colour of the lines started from now on, starting from the current one; a
/// cancel keeps it. Draws nothing.
void SelectColor();

}  // namespace rundel
