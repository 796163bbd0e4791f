#pragma once
// The eraser: while Ctrl or E is held outside play, the line under the pointer is highlighted and
// a left click removes it whole. A removal is an edit like any other: Undo puts the very same
// line back at its old index in `lines` (and so back into the same zone slot, which keeps a run
// over the canvas exactly as it was), and Redo removes it again.

#include <cstddef>
#include <cstdint>

#include "physics/zones/zone.h"

namespace rundel {

/// The index in `lines` of the line the eraser would take at canvas pixel (x, y) through the
/// current view: the nearest line whose edges pass within a few pixels of it (more for wide
/// lines), the newest on a tie; -1 for none.
int32_t LineAt(float x, float y);

/// The eraser was pressed (1) or let go (0). Highlights the line under the pointer, or stops
/// highlighting, and draws the frame when that changed.
void SetEraser(int32_t held);

/// The pointer is at canvas pixel (x, y) now: the highlight follows it while the eraser is held.
void EraserFollows(float x, float y);

/// Outside play, removes the line under canvas pixel (x, y) whole, remembers it for Undo, forgets
/// what Redo could give back, and draws the frame. Returns 1 when a line was removed.
int EraseLineAt(float x, float y);

/// When the newest edit is a removal by the eraser (the lines are as it left them), puts that
/// line back at its index, lets Redo remove it again, and draws the frame. Returns 1 when it did.
int PutBackErasedLine();

/// Redo of a line that Undo put back: removes it again from `index` and lets Undo put it back.
/// Returns 0 (and changes nothing) when the line is no longer at that index.
int EraseAgain(const kinemo::ZonePtr& line, size_t index);

/// Forgets every removal Undo could put back, and the highlight; for New and Open.
void ForgetErasedLines();

/// Draws the highlight over the line the eraser would take, if any; RenderScene calls it
/// after the lines.
void DrawEraserHighlight();

}  // namespace rundel
