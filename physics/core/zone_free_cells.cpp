#include "physics/core/detail/zone_free_cells.h"

#include <algorithm>
#include <cmath>

#include "physics/core/detail/library_state.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_broad_phase.h"

namespace kinemo::detail {

void ZoneFreeCells::Begin(const TPhysics& w, float largestRadius, int32_t registryLimit) {
    for (const int32_t cell : asked) answers[static_cast<size_t>(cell)] = kNotAsked;
    asked.clear();
    ratioX = w.ratiox;
    ratioY = w.ratioy;
    cellsPerAxis = static_cast<float>(std::min(w.gridsize, TPhysics::MAX_GRID));
    zoneLimit = registryLimit;
    usable = zoneBroadPhase.enabled && cellsPerAxis >= 1 && std::isfinite(largestRadius) && std::isfinite(ratioX) &&
             std::isfinite(ratioY) && ratioX > 0 && ratioY > 0;
    if (!usable) return;
    // A mass in a cell lies within half a cell of its centre on each axis: a question about the
    // centre with the radius larger by that covers it. The rest is room for the broad phase's
    // slack, which grows with the distance from the origin, and for rounding.
    const float halfCell = 0.5f * std::max(1 / ratioX, 1 / ratioY);
    reach = std::max(largestRadius, 0.0f) + 2.5f * halfCell;
    if (answers.empty()) answers.assign(static_cast<size_t>(TPhysics::MAX_GRID) * TPhysics::MAX_GRID, kNotAsked);
}

// Whether a zone may reach a mass in the cell. The broad phase's box for a mass holds the mass's
// box and grows with its radius and distance from the origin, so the box for the cell's centre
// with the widened radius holds that of any mass in the cell: none found there, none for them.
ZoneFreeCells::Answer ZoneFreeCells::AskFirst(int32_t cell, int32_t gx, int32_t gy) {
    const float x = (static_cast<float>(gx) + 0.5f) / ratioX, y = (static_cast<float>(gy) + 0.5f) / ratioY;
    const std::vector<int32_t>* near = zoneBroadPhase.Query(x, y, reach, 0, zoneLimit);
    asked.push_back(cell);
    return answers[static_cast<size_t>(cell)] = near && near->empty() ? kFree : kReachable;
}

}  // namespace kinemo::detail
