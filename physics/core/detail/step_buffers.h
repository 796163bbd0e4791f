#ifndef KINEMO_PHYSICS_CORE_DETAIL_STEP_BUFFERS_H
#define KINEMO_PHYSICS_CORE_DETAIL_STEP_BUFFERS_H
// What the steps no outside code can reach keep from one step to the next: their scratch, so
// that a steady step allocates nothing, and the answers that hold until what they depend on
// changes (internal to the library).

#include <cstdint>
#include <vector>

#include "physics/core/detail/contact_log.h"
#include "physics/core/detail/relax_order.h"
#include "physics/core/detail/step_grid.h"
#include "physics/core/detail/zone_cells.h"

namespace kinemo {
class TMass;
}

namespace kinemo::detail {

struct StepBuffers {
    /// The step's contacts until they become records.
    ContactLog log;
    /// The grid's cells as arrays while the step runs.
    StepGrid grid;
    /// The zones' broad phase asked per grid cell; the answers hold until a zone changes.
    ZoneCells zoneCells;
    /// The constraints in an order of levels; holds until constraints or their masses change.
    RelaxOrder relaxOrder;
    /// Per grid cell (CellIndex), the step in which a walk found only the walking mass's group
    /// in the cell and its eight neighbours; it holds within that step while no mass joins one
    /// of them.
    std::vector<uint8_t> oneGroupAround;
    /// Counts the steps that look for such cells, never 0 (the marks are cleared when it wraps).
    uint8_t oneGroupStep = 0;
    /// Whether the last step needed the grid's cells as it went: the guess of the next step.
    bool neededCellsLastStep = true;
    /// Scratch of a step that did not keep the cells: the active masses in slot order, the cell
    /// of each, and the places of those that must change lists.
    std::vector<TMass*> listed;
    std::vector<int32_t> listedCell, moved;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_STEP_BUFFERS_H
