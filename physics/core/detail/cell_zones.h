#ifndef KINEMO_PHYSICS_CORE_DETAIL_CELL_ZONES_H
#define KINEMO_PHYSICS_CORE_DETAIL_CELL_ZONES_H
// The zones that may act on masses in each cell of a world's grid, found during a step (internal
// to the library).
//
// In a world with zones most masses are far from all of them, yet the zones' broad phase would
// be asked for every mass in every iteration, and those questions are most of what such a step
// costs over one without zones. Masses close together get nearly the same answer: asked once for
// a whole cell of the grid, widened by the largest radius among the masses, the answer names
// every zone that can reach any of them anywhere in that cell, in slot order. Asking those zones
// (and no others) does what asking every zone would, as the answer for one mass does. The zones
// do not change while a step runs no code outside the library, so the answer holds until the
// step ends.

#include <cstdint>
#include <vector>

#include "physics/core/physics.h"

namespace kinemo::detail {

class CellZones {
public:
    /// Forgets the answers of the last step. `largestRadius` bounds the radius of every mass the
    /// step will ask about; `registryLimit` is the zone registry's limit.
    void Begin(const TPhysics& w, float largestRadius, int32_t registryLimit);

    /// The slots of the zones that may act on a mass of at most the largest radius at (x, y), in
    /// slot order and empty where none can; the list is its cell's. None where the cell cannot
    /// tell: a point outside the grid's cells (or not a number), or a question the broad phase
    /// answers with "every zone".
    const std::vector<int32_t>* Near(float x, float y) {
        if (!usable) return nullptr;
        // Past the test, the products are not negative: truncation is their floor.
        const float fx = x * ratioX, fy = y * ratioY;
        // The grid's border cells reach to infinity; a point beyond the grid is the broad
        // phase's to judge.
        if (!(fx >= 0 && fx < cellsPerAxis && fy >= 0 && fy < cellsPerAxis)) return nullptr;
        const int32_t gx = static_cast<int32_t>(fx), gy = static_cast<int32_t>(fy);
        const int32_t cell = gy * TPhysics::MAX_GRID + gx;
        switch (answers[static_cast<size_t>(cell)]) {
            case kNotAsked: return AskFirst(cell, gx, gy);
            case kNone: return &lists.front();
            case kListed: return &lists[static_cast<size_t>(listOf[static_cast<size_t>(cell)])];
            default: return nullptr;
        }
    }

private:
    enum Answer : uint8_t { kNotAsked, kNone, kListed, kEveryZone };
    const std::vector<int32_t>* AskFirst(int32_t cell, int32_t gx, int32_t gy);

    // A byte per cell, so that the answers stay in the nearest cache while the step runs (most
    // cells are reached by no zone); those given are set back to kNotAsked at the next Begin.
    std::vector<Answer> answers;  ///< by cell, gy * MAX_GRID + gx
    std::vector<int32_t> listOf;  ///< by cell, its list's place in `lists` where it is kListed
    std::vector<int32_t> asked;   ///< the cells answered this step
    /// The first empty; cells with the same zones share a list. Kept between steps for their memory.
    std::vector<std::vector<int32_t>> lists;
    size_t listsUsed = 0;
    bool usable = false;
    float ratioX = 0, ratioY = 0;
    float cellsPerAxis = 0;
    float reach = 0;  ///< radius of the question about a cell's centre
    int32_t zoneLimit = 0;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_CELL_ZONES_H
