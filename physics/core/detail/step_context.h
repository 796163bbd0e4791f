#ifndef KINEMO_PHYSICS_CORE_DETAIL_STEP_CONTEXT_H
#define KINEMO_PHYSICS_CORE_DETAIL_STEP_CONTEXT_H
// What one step runs with (internal to the library).

#include <algorithm>
#include <cstdint>

#include "physics/core/physics.h"

namespace kinemo::detail {

struct StepBuffers;
class WorkerPool;

/// Made once per Update and handed to the stages of the store that runs the step: the world,
/// what the step keeps between steps, its threads and the flags every stage reads.
struct StepContext {
    TPhysics& world;
    StepBuffers& buffers;
    /// The threads a reordered step spreads its stages over, the calling one among them; none
    /// when it runs on the calling thread alone.
    WorkerPool* pool = nullptr;
    /// Relaxation iterations, 0 or more (TPhysics::StepIterations).
    int32_t iterations = 0;
    /// Whether the step's contacts become records (events are not discarded).
    bool recordContacts = false;
    /// Whether a repeated contact replaces its pair's force instead of adding to it.
    bool replaceForce = false;
};

/// A thread count kept to 1..MAX_THREADS, the one clamp of every count of threads.
inline int32_t ClampThreads(int32_t n) {
    return std::clamp(n, 1, TPhysics::MAX_THREADS);
}

/// The threads a step of the world may use: its thread count (a field anyone may write), clamped.
inline int32_t ThreadsOf(const TPhysics& w) {
    return ClampThreads(w.threads);
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_STEP_CONTEXT_H
