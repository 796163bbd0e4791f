#include "physics/core/detail/world_lists.h"

#include <algorithm>

#include "physics/core/detail/library_state.h"

namespace kinemo::detail {

namespace {

// The lists are mended mass by mass when at most one mass in this many moved, and made anew
// otherwise (mending one costs a few times what making its place anew does).
constexpr size_t kMendAtMost = 4;

}  // namespace

void Relist(TPhysics& w, StepGrid& grid, const std::vector<TMass*>& masses, int32_t active,
            const std::vector<int32_t>& cellOf, std::vector<int32_t>& moved) {
    if (w.internal.inSlotOrderAt == w.internal.listChanges && moved.size() * kMendAtMost <= static_cast<size_t>(active)) {
        // In slot order, so that a list that empties and fills again counts its masses against
        // the same group whatever order the places came in.
        std::sort(moved.begin(), moved.end());
        for (const int32_t p : moved) {
            TMass& m = *masses[static_cast<size_t>(p)];
            m.RemoveFromGrid();
            InsertBySlot(w, m, cellOf[static_cast<size_t>(p)]);
        }
    } else {
        grid.Begin(massRegistry.Limit());
        for (int32_t p = 0; p < active; ++p) {
            TMass& m = *masses[static_cast<size_t>(p)];
            if (m.gridlink && !w.HoldsCell(m.gridlink)) m.RemoveFromGrid();
            grid.Place(m.aIndex, &m, cellOf[static_cast<size_t>(p)], m.gridlink);
        }
        grid.WriteTo(w);
    }
    w.internal.binnedMasses = active;
    w.internal.inSlotOrderAt = w.internal.listChanges;
}

}  // namespace kinemo::detail
