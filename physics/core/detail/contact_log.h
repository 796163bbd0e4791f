#ifndef KINEMO_PHYSICS_CORE_DETAIL_CONTACT_LOG_H
#define KINEMO_PHYSICS_CORE_DETAIL_CONTACT_LOG_H
// The contacts of a step no outside code can reach, gathered before they become records
// (internal to the library).
//
// Nothing outside the library reads the event queue while such a step runs, so its contacts are
// merged per pair in a log (each mass slot keeps the pairs its mass keys in a few places of its
// own) and become records only when the step ends: in the order in which each pair first met,
// with the position of its last contact and the force summed (or replaced) in contact order.
// That is exactly what recording them one by one would have left in the queue and the pair
// table, without a probe of the table per contact.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/event_state.h"
#include "physics/core/mass.h"

namespace kinemo::detail {

class ContactLog {
public:
    /// Starts an empty log for a step over the mass slots [0, slots); `mode` is the event mode
    /// (TColEvent::MODE_REPLACE replaces the force of a repeated contact, any other sums it).
    void Begin(int32_t mode, size_t slots);

    /// One contact, as EmitContact reports it. `keeperPlace` is the mass slot of the pair's
    /// keeper (see KeyedByPartner) when the caller knows it, -1 otherwise.
    void Add(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force, int32_t keeperPlace) {
        // Most contacts repeat a pair the keeper holds in its slots.
        const bool byPartner = KeyedByPartner(kind, mass, partner);
        const TObject* other = byPartner ? static_cast<const TObject*>(&mass) : partner;
        if (keeperPlace >= 0) {
            const Slots& s = slots[static_cast<size_t>(keeperPlace)];
            if (s.stamp == stamp) {
                for (int32_t k = 0; k < s.count; ++k)
                    if (s.other[k] == other) return Merge(entries[static_cast<size_t>(s.entry[k])], x, y, force);
            }
        }
        AddPair(kind, mass, partner, x, y, force, keeperPlace);
    }
    void Add(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force);

    /// Which of the two objects keys the pair: of two masses the one first in address order, so
    /// that both sides of a contact find the same entry; against anything else the mass.
    static bool KeyedByPartner(int32_t kind, const TMass& mass, const TObject* partner) {
        return kind == TColEvent::MASS_MASS && std::less<const TObject*>()(partner, static_cast<const TObject*>(&mass));
    }

    /// Hands the log's pairs to the queue as the step's records (the step found it empty) and
    /// empties it.
    void Publish();

private:
    using Entry = EventRecord;
    // The pairs a mass keys, by the other object; a mass with more pairs than places here keeps
    // the rest in the overflow table.
    struct Slots {
        static constexpr int32_t kCount = 4;
        uint32_t stamp;  // the slots hold this step's pairs while it equals the log's
        int32_t count;
        const TObject* other[kCount];
        int32_t entry[kCount];
    };
    struct OverflowEntry {
        const TObject* keeper;
        const TObject* other;
        int32_t entry;  // -1 for an empty place
    };

    void AddPair(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force, int32_t keeperPlace);
    int32_t FindOverflow(const TObject* keeper, const TObject* other) const;
    void InsertOverflow(const TObject* keeper, const TObject* other, int32_t entry);
    void Merge(Entry& e, float x, float y, float force) const {
        e.x = x;
        e.y = y;
        e.force = replace ? force : e.force + force;
    }

    int32_t PlaceOf(const TMass& m) const;

    bool replace = false;
    uint32_t stamp = 0;
    std::vector<Entry> entries;  // in order of each pair's first contact
    std::vector<Slots> slots;    // per mass slot
    std::vector<OverflowEntry> overflow;  // open addressing, size a power of two or 0
    std::vector<uint32_t> overflowUsed;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_CONTACT_LOG_H
