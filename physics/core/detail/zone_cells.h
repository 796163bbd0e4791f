#ifndef KINEMO_PHYSICS_CORE_DETAIL_ZONE_CELLS_H
#define KINEMO_PHYSICS_CORE_DETAIL_ZONE_CELLS_H
// The zones' broad phase asked once per cell of a world's grid, the answers kept from step to
// step while they hold (internal to the library).
//
// In a world with zones the broad phase is asked for every mass in every iteration, and again
// after every contact with a zone; those questions are most of what such a step costs over one
// without zones. Masses close together get nearly the same answer. Asked once for a whole cell
// of the grid, widened by the largest radius among the masses, the answer holds every zone that
// can act on any of them anywhere in that cell: empty, it holds for all of them at once;
// otherwise a mass's own answer is the part of it whose boxes meet the mass's. The zones do not
// change while a step runs no code outside the library, and between steps every change of a
// zone's box reaches the broad phase, so the cells' answers hold until then.

#include <cstdint>
#include <vector>

#include "physics/core/detail/grid_cells.h"
#include "physics/core/physics.h"

namespace kinemo::detail {

class ZoneCells {
public:
    /// Readies the cells for a step. `largestRadius` bounds the radius of every mass the step
    /// will ask about; `registryLimit` is the zone registry's limit. The answers of the steps
    /// before are kept while they hold.
    void Begin(const TPhysics& w, float largestRadius, int32_t registryLimit);

    /// True when no zone can act on a mass of at most the largest radius at (x, y); false when
    /// one may, and for a point outside the grid's cells (or not a number).
    bool NoZoneCanReach(float x, float y) {
        const int32_t cell = CellOf(x, y);
        return cell >= 0 && AnswerOf(cell) == kFree;
    }

    /// The broad phase's answer for a mass at (x, y) with radius r among the zone slots
    /// [from, limit), the same list ZoneBroadPhase::Query gives (nullptr: ask every slot).
    const std::vector<int32_t>* Near(float x, float y, float r, int32_t from, int32_t limit);

    /// Asks anew about every cell answered and reports, through KINEMO_ASSERT, an answer kept
    /// from an earlier step that no longer holds (KINEMO_VALIDATE builds).
    void Validate();

private:
    enum Answer : uint8_t { kNotAsked, kFree, kListed, kCrowded };

    // The cell (CellIndex) of a point within the grid's cells, -1 for one beyond them
    // (the border cells reach to infinity; such a point is the broad phase's to judge).
    int32_t CellOf(float x, float y) const {
        if (!usable) return -1;
        // Past the test, the products are not negative: truncation is their floor.
        const float fx = x * ratioX, fy = y * ratioY;
        if (!(fx >= 0 && fx < cellsPerAxis && fy >= 0 && fy < cellsPerAxis)) return -1;
        return CellIndex(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
    }
    Answer AnswerOf(int32_t cell) {
        const Answer answer = answers[static_cast<size_t>(cell)];
        return answer != kNotAsked ? answer : AskFirst(cell);
    }
    Answer AskFirst(int32_t cell);
    void Forget(const TPhysics& w, float cells, float radius, int32_t registryLimit);

    // A byte per cell, so that the answers stay in the nearest cache while the step runs; those
    // given are set back to kNotAsked when they no longer hold.
    std::vector<Answer> answers;  ///< by cell (CellIndex)
    std::vector<int32_t> listStart;  ///< by cell: where a listed cell's zone slots start in `lists`
    std::vector<int32_t> lists;      ///< the listed cells' zone slots, ascending within each cell
    std::vector<int32_t> asked;      ///< the cells answered since the answers were last forgotten
    bool usable = false;
    float ratioX = 0, ratioY = 0;
    float cellsPerAxis = 0;
    float largestRadius = 0;  ///< of the masses the answers hold for
    float reach = 0;  ///< radius of the question about a cell's centre
    int32_t zoneLimit = 0;
    uint64_t zoneChanges = 0;  ///< the broad phase's count of changes when the answers were given
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_ZONE_CELLS_H
