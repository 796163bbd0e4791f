#pragma once

#include <cstddef>
#include <vector>

#include "physics/zones/zone.h"

namespace rundel {

/// Draws one complete frame on the canvas and presents it: the paper fixed to the world, every
/// line (from the picture kept in tiles, line_tiles.h), the sled, the run's read-out in the top-left
/// corner (run_readout.h) and the logo in the bottom-right corner.
/// Does nothing while the canvas has no graphics context.
void RenderScene();

/// Draws the same frame as RenderScene into whatever context is current (the canvas's, or an
/// offscreen one for the run's animation) and leaves it there without presenting it.
void DrawScene();

/// Draws every line of `lines` in list order through the current view, skipping those whose
/// drawn box (the current line width and any image included) lies wholly outside the graphics
/// context. The frame looks the same as drawing them all.
void DrawLines();
/// The same for the lines of `list` from index `first` on.
void DrawLines(const std::vector<kinemo::ZonePtr>& list, size_t first);

}  // namespace rundel
