#pragma once

namespace rundel {

/// Draws one complete frame on the canvas and presents it: the paper fixed to the world, every
/// line, the sled and the logo in the bottom-right corner. Does nothing while the canvas has no
/// graphics context.
void RenderScene();

}  // namespace rundel
