#include "physics/core/detail/relax_order.h"

#include <algorithm>

namespace kinemo::detail {

void OrderByWave(std::vector<DenseConstraint>& constraints, const std::vector<DenseMass>& masses,
                 RelaxOrderBuffers& buffers) {
    buffers.position.resize(constraints.size());
    for (size_t k = 0; k < constraints.size(); ++k) buffers.position[k] = static_cast<int32_t>(k);
    if (constraints.size() < 2) return;
    buffers.waveOfMass.assign(masses.size(), -1);
    buffers.waveOf.resize(constraints.size());
    int32_t waves = 0;
    for (size_t k = 0; k < constraints.size(); ++k) {
        const DenseConstraint& c = constraints[k];
        const bool movesFirst = !masses[static_cast<size_t>(c.first)].frozen;
        const bool movesSecond = !masses[static_cast<size_t>(c.second)].frozen;
        int32_t& first = buffers.waveOfMass[static_cast<size_t>(c.first)];
        int32_t& second = buffers.waveOfMass[static_cast<size_t>(c.second)];
        // It reads both masses and moves those not frozen: it comes after whatever moved either.
        const int32_t wave = std::max(first, second) + 1;
        if (movesFirst) first = wave;
        if (movesSecond) second = wave;
        buffers.waveOf[k] = wave;
        waves = std::max(waves, wave + 1);
    }
    // One wave each: the order cannot change; all in one wave: it is the order already.
    if (static_cast<size_t>(waves) == constraints.size() || waves == 1) return;

    // A counting sort, stable within a wave.
    buffers.placeInWave.assign(static_cast<size_t>(waves) + 1, 0);
    for (const int32_t wave : buffers.waveOf) ++buffers.placeInWave[static_cast<size_t>(wave) + 1];
    for (size_t w = 1; w < buffers.placeInWave.size(); ++w) buffers.placeInWave[w] += buffers.placeInWave[w - 1];
    buffers.ordered.resize(constraints.size());
    for (size_t k = 0; k < constraints.size(); ++k) {
        const int32_t position = buffers.placeInWave[static_cast<size_t>(buffers.waveOf[k])]++;
        buffers.position[k] = position;
        buffers.ordered[static_cast<size_t>(position)] = constraints[k];
    }
    constraints.swap(buffers.ordered);
}

}  // namespace kinemo::detail
