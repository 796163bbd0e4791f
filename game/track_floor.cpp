#include "game/track_floor.h"

#include <algorithm>
#include <cmath>

#include "game/line_kind.h"
#include "game/run_record.h"
#include "physics/zones/zone_bounds.h"

namespace rundel {

namespace {

// Whether the sled can meet the line at all, and where its lowest vertex is.
bool LowestOfLine(const kinemo::ZonePtr& line, float& lowest) {
    kinemo::TBox box;
    if (!line || KindOf(*line) == LINE_SCENERY || !kinemo::ZoneVertexBounds(*line, box)) return false;
    lowest = box.maxY;
    return true;
}

// Whether y lies more than `depth` below the lowest vertex of every line the sled can meet,
// newest first: a track is drawn from its start on, so its deepest lines tend to be the last.
bool BelowEveryLine(float y, float depth, const std::vector<kinemo::ZonePtr>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        float lowest;
        // NaN compares false: a sled that is not a number is never below a line.
        if (LowestOfLine(*line, lowest) && !(y > lowest + depth)) return false;
    }
    return true;
}

}  // namespace

bool OutOfReachOfLines(float y, float fallSpeed, const std::vector<kinemo::ZonePtr>& lines) {
    if (!(fallSpeed >= 0) || !std::isfinite(y)) return false;
    return BelowEveryLine(y, kSledReach, lines);
}

float FallLimitY(const std::vector<kinemo::ZonePtr>& lines) {
    float lowest = 0;  // the start
    for (const kinemo::ZonePtr& line : lines) {
        float bottom;
        if (LowestOfLine(line, bottom)) lowest = std::max(lowest, bottom);
    }
    return lowest + kFallDepth;
}

bool FellOffEveryLine(float y, const std::vector<kinemo::ZonePtr>& lines) {
    // The limit is never above kFallDepth; NaN compares false and never ends a run.
    if (!(y > kFallDepth)) return false;
    // The same test as y > FallLimitY(lines), ended by the first line deep enough.
    return BelowEveryLine(y, kFallDepth, lines);
}

}  // namespace rundel
