#ifndef KINEMO_PHYSICS_CORE_DETAIL_GRID_CELLS_H
#define KINEMO_PHYSICS_CORE_DETAIL_GRID_CELLS_H
// The broad-phase grid's cells: how many a world has, how they are numbered, and which one a
// position is binned in (internal to the library).

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "physics/core/physics.h"

namespace kinemo::detail {

/// Cells per axis of the world's grid: its gridsize, which is public and may be set to anything,
/// kept to at most MAX_GRID. Less than 1 means the grid has no cells.
inline int32_t GridSize(const TPhysics& w) {
    return std::min(w.gridsize, TPhysics::MAX_GRID);
}

/// Cells of every array over the grid, whatever the world's size (MAX_GRID per axis).
inline constexpr size_t kGridCells = static_cast<size_t>(TPhysics::MAX_GRID) * TPhysics::MAX_GRID;

/// Where cell (x, y) is in every array over the grid: column by column, as TPhysics::Cell.
inline constexpr int32_t CellIndex(int32_t x, int32_t y) {
    return x * TPhysics::MAX_GRID + y;
}
inline constexpr int32_t CellX(int32_t index) {
    return index / TPhysics::MAX_GRID;
}
inline constexpr int32_t CellY(int32_t index) {
    return index % TPhysics::MAX_GRID;
}

/// The cell (gx, gy) of the point on the world's grid of `size` cells per axis (size >= 1): the
/// floor of the position times the grid's ratio. The grid's origin is the world origin;
/// positions outside fall into the border cells. Comparisons are made in float so that huge or
/// non-finite positions cannot overflow; a value that reaches the conversion lies between 0 and
/// the last cell, where truncation is the floor, so no floor is taken.
inline void GridCellOf(const TPhysics& w, int32_t size, float x, float y, int32_t& gx, int32_t& gy) {
    const float fx = x * w.ratiox;
    const float fy = y * w.ratioy;
    const float last = static_cast<float>(size - 1);
    gx = fx >= last ? size - 1 : (fx > 0 ? static_cast<int32_t>(fx) : 0);
    gy = fy >= last ? size - 1 : (fy > 0 ? static_cast<int32_t>(fy) : 0);
}

/// TMass::AddToGrid of a mass in the world w, which need not be current: takes it out of the
/// cell it is binned in and appends it to the list of the cell of its position (nothing when it
/// is the last there already), keeping the cells' counts. True when it came into a cell it was
/// not binned in.
bool Bin(TPhysics& w, TMass& m);

/// Puts a mass that is in no list into the list of the given cell of w, after the masses of
/// lower slots and before those of higher ones: a list in slot order stays so. Keeps the cells'
/// counts; the lists' order is unchanged, so listChanges is not bumped.
void InsertBySlot(TPhysics& w, TMass& m, int32_t cell);

/// Appends a mass that is in no list to the list of the given cell of w, whatever its slot, and
/// gives it that cell's numbers.
void AppendToCell(TPhysics& w, TMass& m, int32_t cell);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_GRID_CELLS_H
