#include "physics/core/detail/zone_cells.h"

#include <algorithm>
#include <cmath>

#include "physics/core/detail/library_state.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "platform/assert.h"

namespace kinemo::detail {

namespace {

// A cell with more zones than this near it is left to the broad phase's own query: narrowing
// its list for each mass would cost more than the query.
constexpr size_t kMostListed = 32;

}  // namespace

void ZoneCells::Begin(const TPhysics& w, float radius, int32_t registryLimit) {
    const float cells = static_cast<float>(GridSize(w));
    usable = zoneBroadPhase.enabled && cells >= 1 && std::isfinite(radius) && std::isfinite(w.ratiox) &&
             std::isfinite(w.ratioy) && w.ratiox > 0 && w.ratioy > 0;
    if (!usable) return;
    // The answers of earlier steps hold while the zones and the grid are the same and no mass is
    // larger than those they were given for. Much smaller masses are asked about anew, so that
    // one large mass now gone does not widen the answers for good.
    radius = std::max(radius, 0.0f);
    if (answers.empty() || zoneBroadPhase.Changes() != zoneChanges || w.ratiox != ratioX || w.ratioy != ratioY ||
        cells != cellsPerAxis || registryLimit != zoneLimit || radius > largestRadius || radius < largestRadius / 2)
        Forget(w, cells, radius, registryLimit);
}

void ZoneCells::Forget(const TPhysics& w, float cells, float radius, int32_t registryLimit) {
    if (answers.empty()) {
        answers.assign(kGridCells, kNotAsked);
        listStart.assign(answers.size(), 0);
    }
    for (const int32_t cell : asked) answers[static_cast<size_t>(cell)] = kNotAsked;
    asked.clear();
    lists.clear();
    zoneChanges = zoneBroadPhase.Changes();
    ratioX = w.ratiox;
    ratioY = w.ratioy;
    cellsPerAxis = cells;
    zoneLimit = registryLimit;
    largestRadius = radius;
    // A mass in a cell lies within half a cell of its centre on each axis: a question about the
    // centre with the radius larger by that covers it. The rest is room for the broad phase's
    // slack, which grows with the distance from the origin, and for rounding.
    const float halfCell = 0.5f * std::max(1 / ratioX, 1 / ratioY);
    reach = radius + 2.5f * halfCell;
}

const std::vector<int32_t>* ZoneCells::Near(float x, float y, float r, int32_t from, int32_t limit) {
    // The cell's answer names the zones that may reach masses up to the largest radius, among
    // the slots the registry had when the step began.
    const int32_t cell = r <= largestRadius && limit <= zoneLimit ? CellOf(x, y) : -1;
    if (cell < 0) return zoneBroadPhase.Query(x, y, r, from, limit);
    switch (AnswerOf(cell)) {
        case kFree:
            return zoneBroadPhase.Narrow(nullptr, 0, x, y, r, from, limit);
        case kListed: {
            const size_t start = static_cast<size_t>(listStart[static_cast<size_t>(cell)]);
            return zoneBroadPhase.Narrow(&lists[start + 1], static_cast<size_t>(lists[start]), x, y, r, from, limit);
        }
        default:
            return zoneBroadPhase.Query(x, y, r, from, limit);
    }
}

// The broad phase's box for a mass holds the mass's box and grows with its radius and distance
// from the origin, so the box for the cell's centre with the widened radius holds that of any
// mass in the cell: what the question about the centre does not name can reach none of them.
void ZoneCells::Validate() {
    if (!usable) return;
    for (const int32_t cell : asked) {
        const int32_t gx = CellX(cell), gy = CellY(cell);
        const float x = (static_cast<float>(gx) + 0.5f) / ratioX, y = (static_cast<float>(gy) + 0.5f) / ratioY;
        const std::vector<int32_t>* near = zoneBroadPhase.Query(x, y, reach, 0, zoneLimit);
        const Answer kept = answers[static_cast<size_t>(cell)];
        bool holds;
        if (near && near->empty()) {
            holds = kept == kFree;
        } else if (near && near->size() <= kMostListed) {
            const auto start = lists.begin() + listStart[static_cast<size_t>(cell)];
            holds = kept == kListed && static_cast<size_t>(*start) == near->size() &&
                    std::equal(near->begin(), near->end(), start + 1);
        } else {
            holds = kept == kCrowded;
        }
        KINEMO_ASSERT(holds && "a zone answer kept for a grid cell must be what asking anew gives");
    }
}

ZoneCells::Answer ZoneCells::AskFirst(int32_t cell) {
    const int32_t gx = CellX(cell), gy = CellY(cell);
    const float x = (static_cast<float>(gx) + 0.5f) / ratioX, y = (static_cast<float>(gy) + 0.5f) / ratioY;
    const std::vector<int32_t>* near = zoneBroadPhase.Query(x, y, reach, 0, zoneLimit);
    asked.push_back(cell);
    Answer answer = kCrowded;
    if (near && near->empty()) {
        answer = kFree;
    } else if (near && near->size() <= kMostListed) {
        answer = kListed;
        listStart[static_cast<size_t>(cell)] = static_cast<int32_t>(lists.size());
        lists.push_back(static_cast<int32_t>(near->size()));
        lists.insert(lists.end(), near->begin(), near->end());
    }
    return answers[static_cast<size_t>(cell)] = answer;
}

}  // namespace kinemo::detail
