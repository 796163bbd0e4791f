#ifndef KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
#define KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
// How the step's contact code reports a contact (internal to the library).

#include <cstdint>
#include <vector>

#include "physics/core/col_event.h"

namespace kinemo::detail {

class WorkerPool;

/// A pair's contacts of one step, merged: the first contact's kind, mass and partner, the last
/// one's point, the force as the mode sums it.
struct NewPair {
    int32_t kind;
    TMass* mass;
    TObject* partner;
    float x, y, force;
};

/// Reports a contact the library resolved: the same as Emit(Create(mass, partner, x, y, force)),
/// but when no hook is registered a repeated pair is merged without making an event at all.
void EmitContact(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force);

/// Records the first contact of a pair that has no record yet, at the end of the queue, for a
/// step on its working copy: the pair table gets it when a pair is next looked up. Every record
/// since the last Flush must have come this way.
void PublishNewPair(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force);

/// PublishNewPair of each pair in order, the records filled side by side on the pool.
void PublishNewPairs(const std::vector<NewPair>& pairs, WorkerPool& pool);

/// TColEvent::Flush; with a pool, the records are given back side by side.
void FlushEvents(WorkerPool* pool);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
