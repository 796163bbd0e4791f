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
// wave (one more than the latest wave among the earlier constraints that move one of its
// masses) puts relaxations that do not depend on each other next to each other.

#include <cstdint>
#include <vector>

#include "physics/core/detail/dense_elements.h"

namespace kinemo::detail {

/// Kept between steps for their storage.
struct RelaxOrderBuffers {
    std::vector<int32_t> waveOfMass;  ///< the wave of the last constraint so far that moves the mass
    std::vector<int32_t> waveOf;      ///< each constraint's wave
    std::vector<int32_t> placeInWave;
    std::vector<int32_t> position;  ///< where each constraint, by its place before, went
    std::vector<DenseConstraint> ordered;
};

/// Sorts `constraints` by wave, keeping their order within a wave, and leaves where each went in
/// `buffers.position`. A frozen mass is never moved by a relaxation, so it orders nothing.
void OrderByWave(std::vector<DenseConstraint>& constraints, const std::vector<DenseMass>& masses,
                 RelaxOrderBuffers& buffers);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_RELAX_ORDER_H
