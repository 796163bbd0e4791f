#ifndef KINEMO_PHYSICS_CORE_DETAIL_COPY_REFUSAL_H
#define KINEMO_PHYSICS_CORE_DETAIL_COPY_REFUSAL_H
// Why a step did not run on the working copy of its masses (internal to the library).

#include <cstdint>

namespace kinemo::detail {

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

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_COPY_REFUSAL_H
