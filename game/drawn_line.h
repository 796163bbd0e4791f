#pragma once
// The lines the user draws: what every new line is made of, and how its end follows the pointer.
// Shared by the mouse handlers and by the tools that draw sample tracks the same way.

#include <cstdint>
#include <vector>

#include "physics/zones/zone.h"

namespace rundel {

/// The collision group of every drawn line: the sled's masses are in group 1, so they meet it.
inline constexpr int32_t kDrawnLineGroup = 2;

/// A new active line through the points (x0, y0, x1, y1, ...) with the settings of every drawn
/// line: style LINE, no friction, group 2 (the sled's masses are in group 1, so they meet every
/// line), a one-cell quadtree, the colour given (0..255), alpha 0.6 and alpha blending. None for
/// fewer than two points.
kinemo::ZonePtr CreateDrawnLine(std::vector<float> points, int32_t red, int32_t green, int32_t blue);

/// Moves the end of the line to (x, y); once that is more than 10 world units from the last fixed
/// point (lastX, lastY), a vertex is fixed there and becomes the last fixed point. Returns 1 when
/// a vertex was fixed.
int FollowPointer(kinemo::TZone& line, float x, float y, float& lastX, float& lastY);

}  // namespace rundel
