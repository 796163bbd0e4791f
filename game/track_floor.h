#pragma once
// Where a sled has left every line for good: far enough below the lowest line that nothing can
// catch it again, so a run that falls there can stop by itself.

#include <vector>

#include "physics/zones/zone.h"

namespace rundel {

/// The world y (growing downwards) past which the sled has left every line: kFallDepth below the
/// lowest vertex of `lines`, and never less than kFallDepth below the start (the world origin),
/// so that a canvas without lines, or with lines above the start only, still lets the sled fall
/// a while before its run stops.
float FallLimitY(const std::vector<kinemo::ZonePtr>& lines);

/// Whether world y lies past FallLimitY(lines). Looks at the lines only once y is deep enough to
/// be, so it costs nothing while the sled is near the start.
bool FellOffEveryLine(float y, const std::vector<kinemo::ZonePtr>& lines);

}  // namespace rundel
