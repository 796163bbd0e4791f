#include "game/track_floor.h"

#include <algorithm>

#include "game/run_record.h"
#include "physics/zones/zone_bounds.h"

namespace rundel {

float FallLimitY(const std::vector<kinemo::ZonePtr>& lines) {
    float lowest = 0;  // the start
    for (const kinemo::ZonePtr& line : lines) {
        kinemo::TBox box;
        if (line && kinemo::ZoneVertexBounds(*line, box)) lowest = std::max(lowest, box.maxY);
    }
    return lowest + kFallDepth;
}

bool FellOffEveryLine(float y, const std::vector<kinemo::ZonePtr>& lines) {
    // The limit is never above kFallDepth; NaN compares false and never ends a run.
    if (!(y > kFallDepth)) return false;
    // The same test as y > FallLimitY(lines), ended by the first line deep enough. Newest first:
    // a track is drawn from its start on, so its deepest lines tend to be the last ones, and a
    // sled riding a long track costs a look at a few lines, not at every vertex.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        kinemo::TBox box;
        if (*line && kinemo::ZoneVertexBounds(**line, box) && !(y > box.maxY + kFallDepth)) return false;
    }
    return true;
}

}  // namespace rundel
