#include "physics/core/detail/relax_order.h"

#include <algorithm>

namespace kinemo::detail {

void OrderByLevel(std::vector<CopyConstraint>& constraints, const std::vector<CopyMass>& masses,
                 RelaxOrderBuffers& buffers) {
    buffers.position.resize(constraints.size());
    for (size_t k = 0; k < constraints.size(); ++k) buffers.position[k] = static_cast<int32_t>(k);
    if (constraints.size() < 2) return;
    buffers.levelOfMass.assign(masses.size(), -1);
    buffers.levelOf.resize(constraints.size());
    int32_t levels = 0;
    for (size_t k = 0; k < constraints.size(); ++k) {
        const CopyConstraint& c = constraints[k];
        const bool movesFirst = !masses[static_cast<size_t>(c.first)].frozen;
        const bool movesSecond = !masses[static_cast<size_t>(c.second)].frozen;
        int32_t& first = buffers.levelOfMass[static_cast<size_t>(c.first)];
        int32_t& second = buffers.levelOfMass[static_cast<size_t>(c.second)];
        // It reads both masses and moves those not frozen: it comes after whatever moved either.
        const int32_t level = std::max(first, second) + 1;
        if (movesFirst) first = level;
        if (movesSecond) second = level;
        buffers.levelOf[k] = level;
        levels = std::max(levels, level + 1);
    }
    // One level each: the order cannot change; all in one level: it is the order already.
    if (static_cast<size_t>(levels) == constraints.size() || levels == 1) return;

    // A counting sort, stable within a level.
    buffers.placeInLevel.assign(static_cast<size_t>(levels) + 1, 0);
    for (const int32_t level : buffers.levelOf) ++buffers.placeInLevel[static_cast<size_t>(level) + 1];
    for (size_t l = 1; l < buffers.placeInLevel.size(); ++l) buffers.placeInLevel[l] += buffers.placeInLevel[l - 1];
    buffers.ordered.resize(constraints.size());
    for (size_t k = 0; k < constraints.size(); ++k) {
        const int32_t position = buffers.placeInLevel[static_cast<size_t>(buffers.levelOf[k])]++;
        buffers.position[k] = position;
        buffers.ordered[static_cast<size_t>(position)] = constraints[k];
    }
    constraints.swap(buffers.ordered);
}

}  // namespace kinemo::detail
