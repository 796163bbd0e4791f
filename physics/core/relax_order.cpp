/*
 * Works out the order in which constraints are relaxed: sorted into levels, where no two
 * constraints of a level share a mass, while constraints that do share one keep their slot order.
 * Current() hands out a kept list and calls WorkOut() again only when the change counters in the
 * library state differ from those it noted. WorkOut() turns the masses into integer keys, and
 * OrderByLevel() sorts by those alone.
 */
#include "physics/core/detail/relax_order.h"

#include <algorithm>

#include "physics/core/constraint.h"
#include "physics/core/detail/library_state.h"
#include "platform/assert.h"

namespace kinemo::detail {

// Each end must lie in [0, masses). With ends (0,1), (2,3), (1,2), (4,5) the levels are 0, 0, 1, 0
// and the order becomes 0, 1, 3, 2.
void OrderByLevel(const std::vector<std::pair<int32_t, int32_t>>& ends, int32_t masses, std::vector<int32_t>& order,
                  LevelScratch& scratch) {
    const size_t n = ends.size();
    order.resize(n);
    for (size_t k = 0; k < n; ++k) order[k] = static_cast<int32_t>(k);
    if (n < 2) return;
    scratch.levelOfMass.assign(static_cast<size_t>(masses), -1);
    scratch.levelOf.resize(n);
    int32_t levels = 0;
    for (size_t k = 0; k < n; ++k) {
        int32_t& first = scratch.levelOfMass[static_cast<size_t>(ends[k].first)];
        int32_t& second = scratch.levelOfMass[static_cast<size_t>(ends[k].second)];
        // It reads and moves both masses: it comes after whatever touched either.
        const int32_t level = std::max(first, second) + 1;
        first = second = level;
        scratch.levelOf[k] = level;
        levels = std::max(levels, level + 1);
    }
    // One level each: the order cannot change; all in one level: it is the order already.
    if (static_cast<size_t>(levels) == n || levels == 1) return;

    // A counting sort, stable within a level.
    scratch.placeInLevel.assign(static_cast<size_t>(levels) + 1, 0);
    // Counts go one entry to the right, so that the running sum leaves each level's start: levels
    // 0, 0, 1, 0 give {0, 3, 1}, then {0, 3, 4}.
    for (const int32_t level : scratch.levelOf) ++scratch.placeInLevel[static_cast<size_t>(level) + 1];
    for (size_t l = 1; l < scratch.placeInLevel.size(); ++l) scratch.placeInLevel[l] += scratch.placeInLevel[l - 1];
    for (size_t k = 0; k < n; ++k)
        order[static_cast<size_t>(scratch.placeInLevel[static_cast<size_t>(scratch.levelOf[k])]++)] =
            static_cast<int32_t>(k);
}

const std::vector<TConstraint*>& RelaxOrder::Current() {
    const LibraryState& state = State();
    if (!valid || registryChanges != state.constraintRegistry.changes || endChanges != state.constraintEndChanges) {
        WorkOut();
    } else {
#if KINEMO_VALIDATE
        Validate();
#endif
    }
    return constraints;
}

// The constraints in slot order, their masses keyed by slot (an inactive mass after the slots),
// sorted by level.
void RelaxOrder::WorkOut() {
    const LibraryState& state = State();
    inSlotOrder.clear();
    ends.clear();
    inactiveKeys.clear();
    const int32_t slots = massRegistry.Limit();
    int32_t keys = slots;
    const auto key = [&](const TMass* m) {
        if (massRegistry.At(m->aIndex) == m) return m->aIndex;
        // An inactive mass gets one key however many constraints hold it; with several,
        // constraints sharing it could land in the same level.
        const auto [at, added] = inactiveKeys.try_emplace(m, keys);
        if (added) ++keys;
        return at->second;
    };
    for (int32_t k = 0, limit = constraintRegistry.Limit(); k < limit; ++k) {
        TConstraint* c = constraintRegistry.At(k);
        if (!c || !c->m[0] || !c->m[1]) continue;  // relaxes nothing
        inSlotOrder.push_back(c);
        ends.emplace_back(key(c->m[0].get()), key(c->m[1].get()));
    }
    OrderByLevel(ends, keys, order, scratch);
    constraints.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) constraints[k] = inSlotOrder[static_cast<size_t>(order[k])];
    registryChanges = state.constraintRegistry.changes;
    endChanges = state.constraintEndChanges;
    valid = true;
    ++generation;
}

void RelaxOrder::Validate() {
    const std::vector<TConstraint*> kept = constraints;
    const uint64_t keptGeneration = generation;
    WorkOut();
    // WorkOut() raised the generation, which ReorderedMasses compares to decide whether its places
    // and colours still hold; a mere check must not make them look stale.
    generation = keptGeneration;
    KINEMO_ASSERT(kept == constraints && "the order of relaxation kept from the last step must be what working it out anew gives");
}

}  // namespace kinemo::detail
