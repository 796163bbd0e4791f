#ifndef KINEMO_PHYSICS_CORE_DETAIL_ZONE_FREE_CELLS_H
#define KINEMO_PHYSICS_CORE_DETAIL_ZONE_FREE_CELLS_H
// The cells of a world's grid that no zone can reach, found during a step (internal to the
// library).
//
// In a world with zones most masses are far from all of them, yet the zones' broad phase is
// asked for every mass in every iteration, and those questions are most of what such a step
// costs over one without zones. Masses close together get the same empty answer: asked once for
// a whole cell of the grid, widened by the largest radius among the masses, an empty answer
// holds for any of them anywhere in that cell. The zones do not change while a step runs no
// code outside the library, so the answer holds until the step ends.

#include <cstdint>
#include <vector>

#include "physics/core/physics.h"

namespace kinemo::detail {

class ZoneFreeCells {
public:
    /// Forgets the answers of the last step. `largestRadius` bounds the radius of every mass the
    /// step will ask about; `registryLimit` is the zone registry's limit.
    void Begin(const TPhysics& w, float largestRadius, int32_t registryLimit);
    /// True when no zone can act on a mass of at most the largest radius at (x, y); false when
    /// one may, and for a point outside the grid's cells (or not a number).
    bool NoZoneCanReach(float x, float y) {
        if (!usable) return false;
        // Past the test, the products are not negative: truncation is their floor.
        const float fx = x * ratioX, fy = y * ratioY;
        // The grid's border cells reach to infinity; a point beyond the grid is the broad
        // phase's to judge.
        if (!(fx >= 0 && fx < cellsPerAxis && fy >= 0 && fy < cellsPerAxis)) return false;
        const int32_t gx = static_cast<int32_t>(fx), gy = static_cast<int32_t>(fy);
        const int32_t cell = gy * TPhysics::MAX_GRID + gx;
        const Answer answer = answers[static_cast<size_t>(cell)];
        return (answer != kNotAsked ? answer : AskFirst(cell, gx, gy)) == kFree;
    }

private:
    enum Answer : uint8_t { kNotAsked, kFree, kReachable };
    Answer AskFirst(int32_t cell, int32_t gx, int32_t gy);

    // A byte per cell, so that the answers stay in the nearest cache while the step runs; those
    // given are set back to kNotAsked at the next Begin.
    std::vector<Answer> answers;  ///< by cell, gy * MAX_GRID + gx
    std::vector<int32_t> asked;   ///< the cells answered this step
    bool usable = false;
    float ratioX = 0, ratioY = 0;
    float cellsPerAxis = 0;
    float reach = 0;  ///< radius of the question about a cell's centre
    int32_t zoneLimit = 0;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_ZONE_FREE_CELLS_H
