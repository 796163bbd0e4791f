#ifndef KINEMO_PHYSICS_CORE_DETAIL_EVENT_STATE_H
#define KINEMO_PHYSICS_CORE_DETAIL_EVENT_STATE_H
// The collision events since the last Flush, as the library keeps them (internal to the library).
//
// A step records its contacts as plain values: one EventRecord per pair, in order of first
// contact, naming its two parties by address. No TColEvent is made and no reference is counted
// per contact. An event object is made for a record only when a program asks for one (Poll, Peek,
// Seek, GetCurrent, a hook after the step); from then on that object is the record, and a later
// contact of the pair changes it. Events that a hook or a program posts are their own records.
//
// A record holds no reference, so the objects it names are kept alive otherwise: while it was
// made they were held by a registry (or were the current world); one that is let go before the
// next Flush is kept in `named` until then.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/pair_table.h"

namespace kinemo {

class TMass;
class TObject;

namespace detail {

/// One pair's contacts since the last Flush, merged: the first contact's kind and parties, the
/// last one's point, and the force as the mode sums it.
struct EventRecord {
    int32_t kind;
    TMass* mass;
    TObject* partner;
    float x, y, force;
};

/// The collision events since the last Flush and what the queue keeps between steps.
struct EventState {
    /// The records since the last Flush, in order of first recording: the queue.
    std::vector<EventRecord> records;
    /// Per record, where its event is in `objects`; -1 (or past the end) while none was made.
    std::vector<int32_t> objectOf;
    /// The events made for records or posted, in the order they were made.
    std::vector<ColEventPtr> objects;
    /// Position in `records` of the next event Poll takes; records.size() when none is left.
    size_t queueHead = 0;
    /// Records [0, indexed) are in `pairMap`; a step adds records without entering them, and
    /// they are entered when a pair is next looked up, so a step whose events are only polled
    /// never fills the table.
    PairTable pairMap;
    size_t indexed = 0;
    /// The event last taken by Poll; none at start-up and after Flush.
    ColEventPtr current;
    /// Events nobody else held after a Flush, reused when events are made; never more than the
    /// events made in the last two steps.
    std::vector<ColEventPtr> spare;
    /// Events made before the last Flush.
    size_t lastMade = 0;
    /// Objects that records may name and that were let go by whatever held them since the last
    /// Flush; they stay alive until it.
    std::vector<std::shared_ptr<void>> named;
    /// Number of the current records, >= 1; bumped by every Flush and every ResetLibrary. Never
    /// goes back.
    uint64_t flushGeneration = 1;
    /// The mode of Emit: TColEvent::MODE_DISCARD, MODE_UPDATE (the default) or MODE_REPLACE;
    /// any other value acts as MODE_UPDATE.
    int32_t mode = TColEvent::MODE_UPDATE;

    /// Merges a repeated contact of the pair of record k: the latest point, the force as the
    /// mode says (the sum for any mode but MODE_REPLACE).
    void Merge(size_t k, float x, float y, float force, int32_t mergeMode);
    /// The event of record k, made now if none was.
    ColEventPtr EventOf(size_t k);
    /// The record of the ordered pair, or -1.
    int32_t Find(const TObject* first, const TObject* second);
    /// Appends a record for a pair that has none; `event` (none for a plain record) stands for it.
    void Append(const EventRecord& record, ColEventPtr event);
    /// Calls f(kind, obj1, obj2, x, y, force) for every record in queue order, reading an event
    /// made for a record rather than the record.
    template <class F>
    void ForEachRecord(F&& f) const {
        for (size_t k = 0; k < records.size(); ++k) {
            if (const TColEvent* e = MadeEvent(k)) {
                f(e->id, static_cast<const TObject*>(e->obj1.get()), e->obj2.get(), e->x, e->y, e->force);
            } else {
                const EventRecord& r = records[k];
                f(r.kind, static_cast<const TObject*>(r.mass), static_cast<const TObject*>(r.partner), r.x, r.y,
                  r.force);
            }
        }
    }
    /// The event made for record k, or nullptr.
    const TColEvent* MadeEvent(size_t k) const {
        return k < objectOf.size() && objectOf[k] >= 0 ? objects[static_cast<size_t>(objectOf[k])].get() : nullptr;
    }
};

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_CORE_DETAIL_EVENT_STATE_H
