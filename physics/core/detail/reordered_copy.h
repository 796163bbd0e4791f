#ifndef KINEMO_PHYSICS_CORE_DETAIL_REORDERED_COPY_H
#define KINEMO_PHYSICS_CORE_DETAIL_REORDERED_COPY_H
// The reordered step: a store for RunStep (step.cpp) over the working copy that orders its work
// for threads and SIMD instead of keeping the slot order (internal to the library).
//
// Stages, and the trick of each:
//   integration    every mass on its own, in fixed chunks side by side;
//   binning        a counting sort of the masses by the cell of a grid of the step's own, whose
//                  cells are as wide as the largest disc, into arrays per field, so that a cell
//                  and its neighbours below and to the right are two contiguous runs;
//   colouring      constraints in batches that share no mass (greedy, kept while the
//                  constraints are), each batch relaxed side by side, four per instruction;
//   bounds, zones  every mass on its own (zones on the calling thread: their answers are cached
//                  as they are asked);
//   contacts       each pair once per iteration, from the cell of its first mass, strips of two
//                  columns at a time: the even strips side by side, then the odd ones, so that
//                  no two strips at work touch the same mass; candidates tested four per
//                  instruction;
//   events         each task merges the pairs it met (a pair is met by one task only); the
//                  tasks' pairs become events in task order, filled side by side.
// A task's work depends only on the partition, which depends on the scene and never on the
// number of threads, so every thread count gives the same bits.

#include <cstdint>

#include "physics/core/detail/reordered_buffers.h"
#include "physics/core/detail/working_copy.h"

namespace kinemo::detail {

class ReorderedCopy {
public:
    /// Runs on `copy`, which Take has filled, on `threads` threads.
    ReorderedCopy(TPhysics& w, WorkingCopy& copy, int32_t threads);
    /// The pool of a reordered step on `threads` threads; none for one thread.
    static WorkerPool* Pool(int32_t threads);

    // --- the store RunStep runs on -------------------------------------------------------------
    void BeginStep();
    void Integrate(const TPhysics& w);
    void FlushEvents();
    void BeginContacts();
    void RelaxConstraints();
    void Collide(const TPhysics& w);
    /// Writes the masses back to the copy, bins them in its grid in slot order and turns the
    /// contacts into events; the copy is then given back as after any step.
    void EndContacts();

private:
    static ReorderedBuffers& Buffers(StepState& step);
    void LayOutMasses();
    void FitGrid();
    void SortByCell();
    void ColourConstraints();
    void LayOutConstraints();
    void RelaxBatch(int32_t from, int32_t to);
    void CollideBoundsAndZones(int32_t from, int32_t to, TaskContacts& log);
    void MeetInStrip(int32_t strip, TaskContacts& log);
    void Meet(int32_t a, int32_t from, int32_t to, TaskContacts& log);
    void Log(TaskContacts& log, PairHeads& heads, int32_t i, int32_t kind, TObject* partner, float x, float y,
             float force);
    void Publish();
    // Checks of what the step lays out against a recomputation (KINEMO_VALIDATE builds).
    void ValidateCells() const;
    void ValidateBatches();

    TPhysics& w;
    WorkingCopy& copy;
    WorkingCopyBuffers& b;
    ReorderedBuffers& r;
    int32_t active = 0;
    int32_t count = 0;  // masses in the arrays: the active ones, then inactive ones constraints hold
    bool logContacts = false;
    bool replaceForce = false;  // a repeated contact replaces its pair's force instead of adding to it
    bool meetMasses = false;  // whether the contact stage runs: two groups that meet, and a grid
    // The step's grid: columns x rows cells of side 1 / inverseSide from (originX, originY).
    float originX = 0, originY = 0, inverseSide = 0;
    int32_t columns = 0, rows = 0;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_REORDERED_COPY_H
