#ifndef KINEMO_PHYSICS_CORE_DETAIL_COPY_ELEMENTS_H
#define KINEMO_PHYSICS_CORE_DETAIL_COPY_ELEMENTS_H
// What the step's contiguous copy holds of masses, grid cells and constraints (internal to the
// library).

#include <cstdint>

#include "physics/core/detail/relax.h"

namespace kinemo::detail {

/// A mass's part in the step. The first fields are what the neighbour walk reads.
struct CopyMass {
    float posX, posY, radius, colGroup;
    int32_t next;  ///< next in its cell's list, -1 for the last
    int32_t prev;  ///< previous in its cell's list, -1 for the first
    float oldPosX, oldPosY, mass, friction;
    int32_t frozen;
    int32_t cell;  ///< the grid cell it is binned in (CellIndex), -1 before the first binning
};

/// A grid cell's list in the copy, and what lets the walk pass over a cell whose masses are all
/// of the walking mass's group: how many are binned in it, the group of the first that came into
/// the empty cell, and how many of those binned have that group.
struct CopyCell {
    int32_t head = -1, tail = -1;  ///< first and last in the list, -1 while empty
    int32_t count = 0, sameGroup = 0;
    float group = 0;
};

/// A plain constraint with both masses, by their places in `masses`.
struct CopyConstraint {
    int32_t first, second;
    float restLength, stiffness;
    RelaxShares shares;  ///< of the masses' weights, which no step changes
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_COPY_ELEMENTS_H
