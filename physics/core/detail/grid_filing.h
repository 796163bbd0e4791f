#ifndef KINEMO_PHYSICS_CORE_DETAIL_GRID_FILING_H
#define KINEMO_PHYSICS_CORE_DETAIL_GRID_FILING_H
// Which grid cell a position is filed in (internal to the library).

#include <cstdint>

#include "physics/core/physics.h"

namespace kinemo::detail {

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

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_GRID_FILING_H
