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
    return y > kFallDepth && y > FallLimitY(lines);
}

}  // namespace rundel
