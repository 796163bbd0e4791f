#ifndef KINEMO_PHYSICS_CORE_DETAIL_OUTSIDE_CODE_H
#define KINEMO_PHYSICS_CORE_DETAIL_OUTSIDE_CODE_H
// What code outside the library may run during a step (internal to the library).

#include <cstdint>

namespace kinemo::detail {

/// Code outside the library that may run during a step, the first of them found; None when no
/// such code can. A step none can reach keeps answers from one step to the next and may reorder
/// its work; one that any can reach checks everything after every contact, as such code may
/// change anything.
enum class OutsideCode : uint8_t {
    None,                  ///< the step runs library code only
    NestedStep,            ///< the step was started from inside another (from a hook or a response)
    CollisionHook,         ///< a collision hook is registered: it runs at every contact
    NoGridCells,           ///< the world's grid has no cells
    ZoneOfItsOwnClass,     ///< an active zone is of a class derived from TZone
    ZoneResponseOfItsOwn,  ///< an active zone has a response other than ColDefault
    MassOfItsOwnClass,     ///< an active mass is of a class derived from TMass
    MassBinnedByHand,      ///< the grid holds a mass that is not active (put there from outside)
    ConstraintOfItsOwnClass,  ///< an active constraint is of a class derived from TConstraint
};

/// The reason in words, for StepFallback, tests and benchmarks.
const char* Describe(OutsideCode code);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_OUTSIDE_CODE_H
