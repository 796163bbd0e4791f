#ifndef KINEMO_PHYSICS_CORE_DETAIL_DENSE_STEP_H
#define KINEMO_PHYSICS_CORE_DETAIL_DENSE_STEP_H
// The step's working copy of the masses: what it keeps between steps, and the reasons a step
// may not use it (internal to the library).
//
// A step walks grid cells mass by mass and relaxes constraints through their masses: spread over
// the heap, every neighbour looked at is a cache miss. When no code outside the library can run
// during a step (no collision hook, only plain masses, constraints and zones with the default
// response), nothing but the step itself can change a mass while it runs, so the step may work
// on a copy of what it reads and writes, laid out in slot order, and write the results back at
// the end. The same step (RunStep, step.cpp) runs on it, so positions, events and the grid's
// lists come out bit for bit as from the step on the masses themselves.

#include <cstdint>
#include <vector>

#include "physics/core/detail/contact_log.h"
#include "physics/core/detail/dense_elements.h"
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
    std::vector<TMass*> objects;                  ///< the active masses, in slot order
    std::vector<int32_t> frozen;                  ///< places of those frozen
    std::vector<const TConstraint*> constraints;  ///< those copied, in slot order
    std::vector<const TMass*> ends;               ///< their masses, two each
    std::vector<int32_t> places;                  ///< their masses' places in the copy, two each
    std::vector<int32_t> position;                ///< each one's place in the order of relaxation
};

/// The step's working copy; kept between steps for its buffers.
struct DenseStepBuffers {
    std::vector<DenseMass> masses;           ///< active masses in slot order, then inactive ones constraints hold
    std::vector<TMass*> objects;             ///< the mass each entry of `masses` stands for
    std::vector<int32_t> placeOfSlot;        ///< slot -> place in `masses`, -1 for an empty slot
    std::vector<DenseConstraint> constraints;  ///< active constraints with both masses, by wave (relax_order.h)
    RelaxOrderBuffers relaxOrder;
    ConstraintLayout layout;
    std::vector<int32_t> frozen;  ///< places of the frozen active masses
    std::vector<GridCell*> filedCells;     ///< this world's cells the active masses were in as the step began
    std::vector<int32_t> filedElsewhere;   ///< places of the active masses filed in another world's grid
    std::vector<DenseCell> cells;            ///< the grid's cells, x * MAX_GRID + y; all empty between steps
    /// Per cell, the step in which the walk found only the walking mass's group in the cell and
    /// its eight neighbours; it holds while no mass joins one of them.
    std::vector<uint8_t> oneGroupAround;
    uint8_t step = 0;  ///< counts the steps that look for such cells, never 0 (the bytes are cleared when it wraps)
    ContactLog log;  ///< the step's contacts until they become events
    ZoneCells zoneCells;
};

/// Why a step ran on the masses themselves rather than on the working copy; every reason the
/// copy can be refused is here, and the step keeps the last one (StepState::lastRefusal).
enum class CopyRefusal : uint8_t {
    None,                     ///< the step ran on the copy
    NestedStep,               ///< a step started from inside another (from a hook or a response)
    CollisionHook,            ///< a collision hook is registered: it runs at every contact
    NoGridCells,              ///< the world's grid has no cells
    ZoneOfItsOwnClass,        ///< an active zone is of a class derived from TZone
    ZoneResponseOfItsOwn,     ///< an active zone has a response other than ColDefault
    MassOfItsOwnClass,        ///< an active mass, or one a constraint holds, is of a derived class
    MassBinnedByHand,         ///< the grid holds a mass that is not active (put there from outside)
    ConstraintOfItsOwnClass,  ///< an active constraint is of a class derived from TConstraint
    TooManyInactiveMasses,    ///< constraints hold more inactive masses than the copy takes (64)
};

/// The reason in words, for tests, benchmarks and messages.
const char* Describe(CopyRefusal refusal);

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_CORE_DETAIL_DENSE_STEP_H
