#pragma once

namespace rundel {

/// Moves the view centre (camX, camY) to the sled and the world bounds to a 20000 x 20000 square
/// around it, so that the sled never meets them in practice. Called once per step.
void FollowCamera();

}  // namespace rundel
