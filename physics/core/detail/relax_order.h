#ifndef KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
#define KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
// An order of relaxation that keeps the results and lets the processor overlap the work
// (internal to the library).
//
// Relaxed in slot order, the constraints of a cloth or a chain form one long chain of dependent
// square roots and divisions: each shares a mass with the one before, so the processor waits
// for every relaxation before it can start the next. Two relaxations that share no mass give the
// same results in either order, so any order that keeps, for every mass, the order of the
// relaxations that touch it gives the same positions bit for bit. Sorting the constraints by
// level, as in level scheduling (one more than the latest level among the earlier constraints
// that touch one of its masses), puts relaxations that do not depend on each other next to each
// other. A frozen mass is never moved, but masses may be frozen and thawed between steps without
// the order noticing, so every mass counts as moved: the order holds whatever is frozen.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kinemo {
class TConstraint;
class TMass;
}  // namespace kinemo

namespace kinemo::detail {

/// Scratch of OrderByLevel, kept for its storage.
struct LevelScratch {
    std::vector<int32_t> levelOfMass;  ///< the level of the last item so far that touches the mass
    std::vector<int32_t> levelOf;      ///< each item's level
    std::vector<int32_t> placeInLevel;
};

/// The items [0, ends.size()), each touching the two masses it names by keys in [0, masses),
/// ordered by level and in their order within a level; written to `order`.
void OrderByLevel(const std::vector<std::pair<int32_t, int32_t>>& ends, int32_t masses, std::vector<int32_t>& order,
                  LevelScratch& scratch);

/// The active constraints that relax anything (both masses given), in an order of levels, kept
/// from step to step while the registered constraints and their masses stay the same.
class RelaxOrder {
public:
    /// The order for the constraints registered now, worked out anew when they or their masses
    /// changed since it was last worked out.
    const std::vector<TConstraint*>& Current();
    /// Counts the orders worked out anew, so that what is kept with one knows when it changed.
    uint64_t Generation() const { return generation; }
    /// Asks anew and reports through KINEMO_ASSERT when the kept order is not what working it
    /// out anew gives (KINEMO_VALIDATE builds).
    void Validate();

private:
    void WorkOut();

    std::vector<TConstraint*> constraints;
    uint64_t generation = 0;
    bool valid = false;
    uint64_t registryChanges = 0;  ///< of constraintRegistry when it was worked out
    uint64_t endChanges = 0;       ///< of the constraints' masses, likewise
    // Scratch, kept for its storage.
    std::vector<TConstraint*> inSlotOrder;
    std::vector<std::pair<int32_t, int32_t>> ends;
    std::vector<int32_t> order;
    std::unordered_map<const TMass*, int32_t> inactiveKeys;
    LevelScratch scratch;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
