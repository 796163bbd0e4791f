#ifndef KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
#define KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
// An order of relaxation that keeps the results and lets the processor overlap the work
// (internal to the library).
//
// Relaxed in slot order, the constraints of a cloth or a chain form one long chain of dependent
// square roots and divisions: each shares a mass with the one before, so the processor waits
// for every relaxation before it can start the next. Two relaxations that move no mass in common
// give the same results in either order, so any order that keeps, for every mass, the order of
// the relaxations that move it gives the same positions bit for bit. Sorting the constraints by
// level, as in level scheduling (one more than the latest level among the earlier constraints
// that move one of its masses), puts relaxations that do not depend on each other next to each
// other.

#include <cstdint>
#include <vector>

#include "physics/core/detail/copy_elements.h"

namespace kinemo::detail {

/// Kept between steps for their storage.
struct RelaxOrderBuffers {
    std::vector<int32_t> levelOfMass;  ///< the level of the last constraint so far that moves the mass
    std::vector<int32_t> levelOf;      ///< each constraint's level
    std::vector<int32_t> placeInLevel;
    std::vector<int32_t> position;  ///< where each constraint, by its place before, went
    std::vector<CopyConstraint> ordered;
};

/// Sorts `constraints` by level, keeping their order within a level, and leaves where each went in
/// `buffers.position`. A frozen mass is never moved by a relaxation, so it orders nothing.
void OrderByLevel(std::vector<CopyConstraint>& constraints, const std::vector<CopyMass>& masses,
                 RelaxOrderBuffers& buffers);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
