#ifndef KINEMO_PHYSICS_CORE_DETAIL_WORLD_LISTS_H
#define KINEMO_PHYSICS_CORE_DETAIL_WORLD_LISTS_H
// The world's grid lists after a step that moved the masses without keeping the lists as it went
// (internal to the library): every active mass in the list of the cell of its position, each
// list in slot order, as binning every mass once in slot order leaves them.

#include <bit>
#include <cstdint>
#include <vector>

#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/step_grid.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"

namespace kinemo::detail {

/// Whether a mass whose position is in the cell must change lists: it is listed elsewhere (or
/// nowhere), or counted under a group it no longer has.
inline bool MustRelist(const TPhysics& w, const TMass& m, int32_t cell) {
    return m.gridlink != &w.shiftgrid[static_cast<size_t>(cell)] ||
           std::bit_cast<uint32_t>(m.internal.binnedGroup) != std::bit_cast<uint32_t>(m.colGroup);
}

/// The lists of the first `active` of `masses` (the active masses in slot order), given the cell
/// of each one's position and the places of those that must change lists (MustRelist; the order
/// does not matter, and `moved` is reordered). When few moved and the lists hold their masses
/// in slot order already, only those are taken out and put back by slot; otherwise every list
/// is made anew through `grid`.
void Relist(TPhysics& w, StepGrid& grid, const std::vector<TMass*>& masses, int32_t active,
            const std::vector<int32_t>& cellOf, std::vector<int32_t>& moved);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_WORLD_LISTS_H
