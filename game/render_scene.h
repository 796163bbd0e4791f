#pragma once

namespace rundel {

/// Draws one complete frame on the canvas and presents it: the paper fixed to the world, every
/// line, the sled and the logo in the bottom-right corner. Does nothing while the canvas has no
/// graphics context.
void RenderScene();

/// Draws every line of `lines` in list order through the current view, skipping those whose
/// drawn box (the current line width and any image included) lies wholly outside the graphics
/// context. The frame looks the same as drawing them all.
void DrawLines();

}  // namespace rundel
