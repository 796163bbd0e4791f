#pragma once
// A long track drawn the way a player draws: freehand strokes joined end to end, falling gently
// to the right from just below the world origin, where the sled starts. Shared by the game's
// tests and benchmarks.

#include <cstdint>
#include <vector>

#include "physics/kinemo.h"

namespace kinemo::scenes {

/// `strokes` active LINE zones (friction 0, group 2, quadtree level 1, as the game makes its
/// lines) of `segments` segments each, vertices about 10 units apart with a small wobble; each
/// stroke starts where the last one ended. The same seed gives the same track.
std::vector<ZonePtr> DrawnTrack(int strokes, int segments, uint32_t seed = 1);

}  // namespace kinemo::scenes
