#pragma once
// Where a sled has left every line for good: far enough below the lowest line that nothing can
// catch it again, so a run that falls there can stop by itself.

#include <vector>

#include "physics/zones/zone.h"

namespace rundel {

/// How far the sled's first mass must fall below the lowest line before no part of the sled can
/// reach it, in world units: the sled and its rider lie within about 70 of that mass.
inline constexpr float kSledReach = 100;

/// Whether a sled whose first mass is at world y, moving down by `fallSpeed` in the last step,
/// can touch no line any more: it is falling (or at rest) and more than kSledReach below the
/// lowest vertex of every line it can meet (scenery lines meet nothing). True at once on a
/// canvas without such lines. Looks at the lines newest first and stops at the first one deep
/// enough, so a sled riding a track drawn from its top down costs a look at one line.
bool OutOfReachOfLines(float y, float fallSpeed, const std::vector<kinemo::ZonePtr>& lines);

/// The world y (growing downwards) past which the sled has left every line: kFallDepth below the
/// lowest vertex of `lines` (scenery lines, which it never meets, aside), and never less than kFallDepth
/// below the start (the world origin), so that a canvas without lines, or with lines above the start only,
/// still lets the sled fall a while before its run stops.
float FallLimitY(const std::vector<kinemo::ZonePtr>& lines);

/// Whether world y lies past FallLimitY(lines). Looks at the lines only once y is deep enough to
/// be, so it costs nothing while the sled is near the start.
bool FellOffEveryLine(float y, const std::vector<kinemo::ZonePtr>& lines);

}  // namespace rundel
