/*
 * Keeps the masses of each grid cell in arrays during a step, until WriteTo turns them back into
 * the world's linked lists. Begin must come first, since it sizes the per-slot arrays; Place then
 * enters masses and Move rebins them, both through Add. Three records must stay in agreement:
 * `used` names each touched cell once, cellOfSlot gives a slot's cell or -1, and lastOfSlot flags
 * the slot at the end of each list.
 */
#include "physics/core/detail/step_grid.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "physics/core/mass.h"
#include "platform/assert.h"

namespace kinemo::detail {

// Only the cells in `used` are emptied, so the cost follows the cells touched and not the grid's
// size. Their vectors keep their capacity, and `group` may stay stale because Add sets it with the
// first member.
void StepGrid::Begin(int32_t slots) {
    if (cells.empty()) cells.resize(kGridCells);
    for (const int32_t c : used) {
        Cell& cell = cells[static_cast<size_t>(c)];
        cell.members.clear();
        cell.sameGroup = 0;
        cell.lastSlot = -1;
        cell.used = false;
    }
    used.clear();
    cellOfSlot.assign(static_cast<size_t>(slots), -1);
    lastOfSlot.assign(static_cast<size_t>(slots), 0);
}

void StepGrid::Place(int32_t k, TMass* m, int32_t cell, GridCell* previous) {
    // WriteTo visits only the cells in `used`, so a list left here in a cell that gets no mass
    // this step would survive with stale links.
    if (previous) {
        // The world's list goes; the step's arrays hold its masses until WriteTo.
        previous->head = previous->tail = nullptr;
        previous->count = previous->sameGroup = 0;
    }
    Add(cell, m, k);
    cellOfSlot[static_cast<size_t>(k)] = cell;
}

// The mass ends up last in its cell's list even when the cell stays the same: A B C with A moved
// becomes B C A. True means that the cell changed; a slot with no cell yet is simply added.
bool StepGrid::Move(int32_t k, TMass* m, int32_t cell) {
    const int32_t from = cellOfSlot[static_cast<size_t>(k)];
    if (from == cell) {
        // Already the last of its cell: taking it out and appending it again gives the same list.
        if (lastOfSlot[static_cast<size_t>(k)]) return false;
        Cell& here = cells[static_cast<size_t>(cell)];
        here.members.erase(std::find(here.members.begin(), here.members.end(), m));
        here.members.push_back(m);
        // Slot k is not the last here, so lastSlot names another mass, whose flag must go before k
        // takes over the end.
        lastOfSlot[static_cast<size_t>(here.lastSlot)] = 0;
        lastOfSlot[static_cast<size_t>(k)] = 1;
        here.lastSlot = k;
        return false;
    }
    if (from >= 0) Remove(from, m, k);
    Add(cell, m, k);
    cellOfSlot[static_cast<size_t>(k)] = cell;
    return true;
}

void StepGrid::Add(int32_t c, TMass* m, int32_t k) {
    Cell& cell = cells[static_cast<size_t>(c)];
    if (!cell.used) {
        cell.used = true;
        used.push_back(c);
    }
    if (cell.members.empty()) {
        // The first member sets the cell's group, and sameGroup counts the members that share it:
        // groups 1, 1, 2 give group 1 and sameGroup 2 of 3.
        cell.group = m->colGroup;
        cell.sameGroup = 0;
    } else {
        lastOfSlot[static_cast<size_t>(cell.lastSlot)] = 0;
    }
    cell.members.push_back(m);
    lastOfSlot[static_cast<size_t>(k)] = 1;
    cell.lastSlot = k;
    if (m->colGroup == cell.group) ++cell.sameGroup;
}

// The mass must be in the cell, as erasing at end() is undefined, and its colGroup must be what it
// was when added, or sameGroup drifts. The cell keeps its group even when the member that set it
// leaves.
void StepGrid::Remove(int32_t c, TMass* m, int32_t k) {
    Cell& cell = cells[static_cast<size_t>(c)];
    cell.members.erase(std::find(cell.members.begin(), cell.members.end(), m));
    if (m->colGroup == cell.group) --cell.sameGroup;
    if (lastOfSlot[static_cast<size_t>(k)]) {
        lastOfSlot[static_cast<size_t>(k)] = 0;
        // The new last slot is read from the mass itself, so slots passed to this class must equal
        // aIndex.
        cell.lastSlot = cell.members.empty() ? -1 : cell.members.back()->aIndex;
        if (cell.lastSlot >= 0) lastOfSlot[static_cast<size_t>(cell.lastSlot)] = 1;
    }
}

void StepGrid::WriteTo(TPhysics& w) const {
    for (const int32_t c : used) {
        const Cell& cell = cells[static_cast<size_t>(c)];
        GridCell& to = w.shiftgrid[static_cast<size_t>(c)];
        const size_t n = cell.members.size();
        // A cell that was used and then emptied is written too, with null ends and a count of 0.
        to.head = n ? cell.members.front() : nullptr;
        to.tail = n ? cell.members.back() : nullptr;
        to.count = static_cast<int32_t>(n);
        to.sameGroup = cell.sameGroup;
        to.group = cell.group;
        // Most masses keep their links from one step to the next: a link is written only when
        // it changes, so that the masses' memory stays clean in every cache that reads it.
        const auto set = [](auto& field, auto value) {
            if (field != value) field = value;
        };
        for (size_t i = 0; i < n; ++i) {
            TMass& m = *cell.members[i];
            set(m.internal.gridPrev, i > 0 ? cell.members[i - 1] : nullptr);
            set(m.internal.gridNext, i + 1 < n ? cell.members[i + 1] : nullptr);
            set(m.gridlink, &to);
            set(m.gridx, CellX(c));
            set(m.gridy, CellY(c));
            // Bits are compared because float equality would rewrite a NaN every time and would
            // miss a change between 0 and -0.
            if (std::bit_cast<uint32_t>(m.internal.binnedGroup) != std::bit_cast<uint32_t>(m.colGroup))
                m.internal.binnedGroup = m.colGroup;
        }
    }
}

// Every placed mass once, in the cell the slots say, with each cell's count of one group.
void StepGrid::Validate() const {
    bool holds = true;
    size_t placed = 0, listed = 0;
    for (const int32_t c : cellOfSlot) placed += c >= 0;
    for (const int32_t c : used) {
        const Cell& cell = cells[static_cast<size_t>(c)];
        int32_t sameGroup = 0;
        for (const TMass* m : cell.members) {
            holds = holds && m->aIndex >= 0 && static_cast<size_t>(m->aIndex) < cellOfSlot.size() &&
                    cellOfSlot[static_cast<size_t>(m->aIndex)] == c && std::count(cell.members.begin(), cell.members.end(), m) == 1 &&
                    (lastOfSlot[static_cast<size_t>(m->aIndex)] != 0) == (m == cell.members.back());
            sameGroup += m->colGroup == cell.group;
        }
        holds = holds && sameGroup == cell.sameGroup &&
                cell.lastSlot == (cell.members.empty() ? -1 : cell.members.back()->aIndex);
        listed += cell.members.size();
    }
    // Equal totals catch a slot that has a cell but is missing from its list, which the walk over
    // members cannot see.
    KINEMO_ASSERT(holds && placed == listed && "the step's cells must hold every placed mass once, in its cell, and know their last");
}

}  // namespace kinemo::detail
