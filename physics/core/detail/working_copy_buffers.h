#ifndef KINEMO_PHYSICS_CORE_DETAIL_WORKING_COPY_BUFFERS_H
#define KINEMO_PHYSICS_CORE_DETAIL_WORKING_COPY_BUFFERS_H
// The step's working copy of the masses: what it keeps between steps (internal to the library).
// Why a step may not use it is in copy_refusal.h.
//
// A step walks grid cells mass by mass and relaxes constraints through their masses: spread over
// the heap, every neighbour looked at is a cache miss. When no code outside the library can run
// during a step (no collision hook, only plain masses, constraints and zones with the default
// response), nothing but the step itself can change a mass while it runs, so the step may work
// on a copy of what it reads and writes, laid out in slot order, and write the results back at
// the end. The same step (RunStep, step.cpp) runs on it, so positions, events and the grid's
// lists come out bit for bit as from the step on the masses themselves.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/core/detail/contact_log.h"
#include "physics/core/detail/copy_elements.h"
#include "physics/core/detail/relax_order.h"
#include "physics/core/detail/zone_cells.h"

namespace kinemo {

struct GridCell;
class TConstraint;
class TMass;
class TPhysics;

namespace detail {

/// Which constraints the last step copied, of which masses, and in what order it relaxed them.
/// While the same masses are active, the same frozen, and the same constraints hold the same
/// masses, the next step takes the masses' places and the order from here instead of working
/// them out again.
struct ConstraintLayout {
    bool valid = false;
    /// Counts the layouts worked out anew, so that what is kept with one knows when it changed.
    uint64_t generation = 0;
    std::vector<TMass*> objects;                  ///< the active masses, in slot order
    std::vector<int32_t> frozen;                  ///< places of those frozen
    std::vector<const TConstraint*> constraints;  ///< those copied, in slot order
    std::vector<const TMass*> ends;               ///< their masses, two each
    std::vector<int32_t> places;                  ///< their masses' places in the copy, two each
    std::vector<int32_t> position;                ///< each one's place in the order of relaxation
};

/// What the copy must know of all the step's masses, summed over a run of them in slot order.
/// Runs are summed side by side and joined in order to what one pass over all would give.
struct MassChunk {
    bool ownClass = false;  ///< a mass of a class of its own (the run's sum is then incomplete)
    bool any = false;
    float firstGroup = 0, lastGroup = 0;
    size_t sameAsPrevious = 0;  ///< masses whose group equals the group of the mass before them
    bool anyCollides = false;   ///< a mass of a group other than 0
    float firstColliding = 0, lastColliding = 0;  ///< groups of the first and last of those
    bool meet = false;          ///< two of those in a row differ in group (NaN differs from all)
    float largestRadius = 0;    ///< NaN when a radius is

    void Add(float group, float radius) {
        if (any && group == lastGroup) ++sameAsPrevious;
        if (!any) firstGroup = group;
        any = true;
        lastGroup = group;
        if (group != 0) {
            if (anyCollides && group != lastColliding) meet = true;
            if (!anyCollides) firstColliding = group;
            anyCollides = true;
            lastColliding = group;
        }
        if (!std::isnan(largestRadius) && !(radius <= largestRadius)) largestRadius = radius;
    }

    void Join(const MassChunk& next) {
        if (!next.any) return;
        if (any && next.firstGroup == lastGroup) ++sameAsPrevious;
        sameAsPrevious += next.sameAsPrevious;
        if (!any) firstGroup = next.firstGroup;
        any = true;
        lastGroup = next.lastGroup;
        if (next.anyCollides) {
            if ((anyCollides && next.firstColliding != lastColliding) || next.meet) meet = true;
            if (!anyCollides) firstColliding = next.firstColliding;
            anyCollides = true;
            lastColliding = next.lastColliding;
        }
        if (!std::isnan(largestRadius) && !(next.largestRadius <= largestRadius)) largestRadius = next.largestRadius;
    }
};

/// The step's working copy; kept between steps for its buffers.
struct WorkingCopyBuffers {
    /// Active masses in slot order, then the inactive ones constraints hold.
    std::vector<CopyMass> masses;
    std::vector<TMass*> objects;       ///< the mass each entry of `masses` stands for
    std::vector<GridCell*> gridlinks;  ///< per active mass, the cell it was binned in as the step began
    std::vector<MassChunk> chunks;     ///< the active masses summed up, run by run
    std::vector<int32_t> placeOfSlot;  ///< slot -> place in `masses`, -1 for an empty slot
    /// Active constraints with both masses, by level (relax_order.h).
    std::vector<CopyConstraint> constraints;
    RelaxOrderBuffers relaxOrder;
    ConstraintLayout layout;
    std::vector<int32_t> frozen;  ///< places of the frozen active masses
    /// This world's cells the active masses were in as the step began.
    std::vector<GridCell*> binnedCells;
    std::vector<int32_t> binnedElsewhere;  ///< places of the active masses binned in another world's grid
    std::vector<CopyCell> cells;           ///< the grid's cells, by CellIndex; all empty between steps
    /// Per cell, the step in which the walk found only the walking mass's group in the cell and
    /// its eight neighbours; it holds while no mass joins one of them.
    std::vector<uint8_t> oneGroupAround;
    /// Counts the steps that look for such cells, never 0 (the bytes are cleared when it wraps).
    uint8_t step = 0;
    ContactLog log;  ///< the step's contacts until they become events
    ZoneCells zoneCells;
};

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_CORE_DETAIL_WORKING_COPY_BUFFERS_H
