#ifndef KINEMO_PHYSICS_CORE_DETAIL_COPY_GRID_H
#define KINEMO_PHYSICS_CORE_DETAIL_COPY_GRID_H
// The broad-phase grid of the step's working copy: each cell's list of the masses in it, kept as
// TMass::AddToGrid keeps the world's lists, with the counts that let a walk pass over a cell of
// one group (internal to the library).

#include <algorithm>
#include <cstdint>

#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/working_copy_buffers.h"
#include "physics/core/physics.h"

namespace kinemo::detail {

inline constexpr int32_t kNone = -1;  ///< no place in the copy, no cell

class CopyGrid {
public:
    CopyGrid(const TPhysics& w, WorkingCopyBuffers& b, int32_t size) : w(w), b(b), size(size) {}

    /// TMass::AddToGrid on the copy: appended to its cell's list, unless already last there.
    void Bin(int32_t i) {
        CopyMass& m = b.masses[static_cast<size_t>(i)];
        int32_t gx, gy;
        GridCellOf(w, size, m.posX, m.posY, gx, gy);
        const int32_t cell = CellIndex(gx, gy);
        // Last in its list is last in its cell's: known without reading the cell.
        if (m.cell == cell && m.next == kNone) return;
        CopyCell& to = b.cells[static_cast<size_t>(cell)];
        if (m.cell == cell) {
            // Within its cell, from the middle of the list to its end: the counts stay.
            (m.prev != kNone ? b.masses[static_cast<size_t>(m.prev)].next : to.head) = m.next;
            b.masses[static_cast<size_t>(m.next)].prev = m.prev;
            b.masses[static_cast<size_t>(to.tail)].next = i;
            m.prev = to.tail;
            m.next = kNone;
            to.tail = i;
            return;
        }
        // Only the cell it joins matters: a neighbourhood of one group stays so when a mass leaves.
        // (The step's first binning, from no cell, comes before any walk could mark a cell.)
        if (passSameGroupCells && m.cell != kNone) Unsettle(cell);
        if (m.cell != kNone) {
            CopyCell& from = b.cells[static_cast<size_t>(m.cell)];
            (m.prev != kNone ? b.masses[static_cast<size_t>(m.prev)].next : from.head) = m.next;
            (m.next != kNone ? b.masses[static_cast<size_t>(m.next)].prev : from.tail) = m.prev;
            --from.count;
            if (m.colGroup == from.group) --from.sameGroup;
        }
        m.prev = to.tail;
        m.next = kNone;
        (to.tail != kNone ? b.masses[static_cast<size_t>(to.tail)].next : to.head) = i;
        to.tail = i;
        m.cell = cell;
        if (to.count++ == 0) {
            to.group = m.colGroup;
            to.sameGroup = 0;
        }
        if (m.colGroup == to.group) ++to.sameGroup;
    }

    /// A mass joins the cell: the walks from it and its neighbours must look again.
    void Unsettle(int32_t cell) {
        const int32_t gx = CellX(cell), gy = CellY(cell);
        for (int32_t cx = std::max(gx - 1, 0); cx <= std::min(gx + 1, size - 1); ++cx)
            for (int32_t cy = std::max(gy - 1, 0); cy <= std::min(gy + 1, size - 1); ++cy)
                b.oneGroupAround[static_cast<size_t>(CellIndex(cx, cy))] = 0;
    }

    /// Whether every mass binned in the cell is of the group (or none is): a walk of a mass of
    /// that group through it would meet none it collides with. (A group that is NaN equals
    /// nothing, so a cell holding such a mass is always walked.)
    static bool AllOfGroup(const CopyCell& cell, float group) {
        return cell.sameGroup == cell.count && (cell.count == 0 || cell.group == group);
    }

    const TPhysics& w;
    WorkingCopyBuffers& b;
    int32_t size;  ///< cells per axis, fixed when the copy is taken
    /// Whether walks pass over cells whose neighbourhood holds only the walking mass's group.
    bool passSameGroupCells = false;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_COPY_GRID_H
