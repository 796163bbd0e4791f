#ifndef KINEMO_PHYSICS_CORE_DETAIL_REORDERED_MASSES_H
#define KINEMO_PHYSICS_CORE_DETAIL_REORDERED_MASSES_H
// The reordered step: a store for RunStep (step.cpp) that orders its work for threads and SIMD
// instead of keeping the slot order (internal to the library). It runs where no code outside the
// library can (as GuardedMasses does).
//
// Stages, and the trick of each:
//   integration    every mass on its own, in place, in fixed runs side by side, each run summed
//                  up for what the step must know of all masses (the grid's extent, the widest
//                  disc, whether two groups meet);
//   sort by cell   a counting sort of the masses by the cell of a grid of the step's own, whose
//                  cells are as wide as the widest disc, into arrays per field, so that a cell
//                  and its neighbours below and to the right are two contiguous runs;
//   colouring      constraints in blocks of places that share no mass, each relaxed by one
//                  thread, and the constraints that join blocks after them; within each, in
//                  batches that share no mass (greedy, kept while the constraints and their
//                  masses are), each batch relaxed side by side, four per instruction;
//   bounds, zones  every mass on its own (zones on the calling thread: their answers are cached
//                  as they are asked);
//   contacts       each pair once per iteration, from the cell of its first mass, strips of two
//                  columns at a time: the even strips side by side, then the odd ones, so that
//                  no two strips at work touch the same mass; candidates tested four per
//                  instruction;
//   write back     the positions into the masses, side by side; the world's grid lists as if
//                  every mass had been binned once, in slot order (mended where few masses
//                  moved, made anew otherwise);
//   publishing     each task merged the pairs it met (a pair is met by one task only); the
//                  tasks' pairs become the step's records in task order.
// A task's work depends only on the partition, which depends on the scene and never on the
// number of threads, so every thread count gives the same bits.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "physics/core/detail/reordered_buffers.h"
#include "physics/core/detail/step_context.h"

namespace kinemo::detail {

class ReorderedMasses {
public:
    ReorderedMasses(const StepContext& context, ReorderedBuffers& buffers);

    // --- the store RunStep runs on -------------------------------------------------------------
    void Integrate();
    void SortByCell();
    void FlushEvents();
    void PrepareContacts();  // the zones' answers, and the constraints in colour batches
    void RelaxConstraints();
    void Collide();
    void WriteBack();
    void PublishRecords();

private:
    void FitGrid(float widest, float minX, float minY, float maxX, float maxY);
    void Gather();
    void ColourConstraints();
    void PlaceConstraintMasses();
    void LayOutConstraints();
    void RelaxPart(int32_t part, WorkerPool* pool);
    void RelaxBatch(int32_t from, int32_t to);
    void CollideBoundsAndZones(int32_t from, int32_t to, TaskContacts& log);
    void MeetInStrip(int32_t strip, TaskContacts& log);
    void Meet(int32_t a, int32_t from, int32_t to, TaskContacts& log);
    void Log(TaskContacts& log, PairHeads& heads, int32_t i, int32_t kind, TObject* partner, float x, float y,
             float force);
    int32_t PlaceOf(const MassPtr& end, std::unordered_map<const TMass*, int32_t>& inactive);
    // Checks of what the step lays out against a recomputation (KINEMO_VALIDATE builds).
    void ValidateCells() const;
    void ValidateBatches();
    void ValidateLists() const;

    const StepContext& c;
    TPhysics& w;
    ReorderedBuffers& r;
    int32_t active = 0;  // active masses, the first places
    int32_t count = 0;   // masses in the arrays: the active ones, then inactive ones constraints hold
    bool hasZones = false;
    bool meetMasses = false;  // whether the contact stage runs: two groups that meet, and a grid
    float largestRadius = 0;
    // The step's grid: columns x rows cells of side 1 / inverseSide from (originX, originY).
    float originX = 0, originY = 0, inverseSide = 0;
    int32_t columns = 0, rows = 0;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_REORDERED_MASSES_H
