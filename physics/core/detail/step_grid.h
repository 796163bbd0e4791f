#ifndef KINEMO_PHYSICS_CORE_DETAIL_STEP_GRID_H
#define KINEMO_PHYSICS_CORE_DETAIL_STEP_GRID_H
// The world's grid as a step no outside code can reach keeps it while it runs: each cell's masses
// in an array, in the order of the cell's list (internal to the library).
//
// A walk through a linked list waits for every mass before it knows the next; at 50,000 discs the
// walks wait on memory for most of a step. From an array the processor loads many candidates at
// once. The arrays are made after the integration, when every cell's list holds its masses in
// slot order (binning every mass in slot order appends each to the end of its cell), kept as
// binning moves masses during the iterations, and written back into the world's lists at the end
// of the step.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/core/detail/grid_cells.h"
#include "physics/core/physics.h"

namespace kinemo {
class TMass;
}

namespace kinemo::detail {

class StepGrid {
public:
    /// A cell as the step keeps it: its masses in list order, and how many of them have the
    /// group of the first that came into it.
    struct Cell {
        std::vector<TMass*> members;
        int32_t lastSlot = -1;  ///< the slot of the last member
        int32_t sameGroup = 0;
        float group = 0;
        bool used = false;  ///< listed in `used` since the step began
    };

    /// Starts the step's grid over the mass slots [0, slots): every cell empty. The cells the
    /// world's grid lists hold masses in are emptied in the world as the masses are placed.
    void Begin(int32_t slots);
    /// Places the mass of slot k, the next in slot order, at the end of the cell, as binning it
    /// would; `previous` is the world's cell it was binned in (emptied), none for no cell.
    void Place(int32_t k, TMass* m, int32_t cell, GridCell* previous);
    /// Binning during the iterations: the mass of slot k moves to the end of the cell's list
    /// (nothing when it is the last there already). True when it came into another cell.
    bool Move(int32_t k, TMass* m, int32_t cell);
    /// The cell of the mass of slot k.
    int32_t CellOf(int32_t k) const { return cellOfSlot[static_cast<size_t>(k)]; }
    const Cell& At(int32_t cell) const { return cells[static_cast<size_t>(cell)]; }
    /// Whether every mass in the cell is of the group (or none is): a walk of a mass of that
    /// group through it would meet none it collides with. (A group that is NaN equals nothing,
    /// so a cell holding such a mass is always walked.)
    bool AllOfGroup(int32_t cell, float group) const {
        const Cell& c = At(cell);
        const int32_t count = static_cast<int32_t>(c.members.size());
        return c.sameGroup == count && (count == 0 || c.group == group);
    }
    /// Writes the cells into the world's grid: each cell's list and counts, and every placed
    /// mass's links, cell and the group it was counted under.
    void WriteTo(TPhysics& w) const;
    /// Checks through KINEMO_ASSERT that every placed mass is in its cell once and the cells
    /// count their groups right (KINEMO_VALIDATE builds).
    void Validate() const;

private:
    void Add(int32_t cell, TMass* m, int32_t k);
    void Remove(int32_t cell, TMass* m, int32_t k);

    std::vector<Cell> cells;        ///< by CellIndex
    std::vector<int32_t> used;      ///< the cells masses were placed in, each once
    std::vector<int32_t> cellOfSlot;  ///< per mass slot, its cell; -1 for one not placed
    /// Per mass slot, whether it is the last of its cell: binning a mass that is (most of them,
    /// most of the time) reads nothing of its cell.
    std::vector<uint8_t> lastOfSlot;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_STEP_GRID_H
