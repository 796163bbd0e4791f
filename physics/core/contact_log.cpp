/*
 * Gathers a step's contacts into a flat list with one entry per pair, merging repeated contacts,
 * and hands the list to the event records at the end. Each pair is filed under one of its masses,
 * the keeper, in a small block of slots; pairs that find no room there go to a shared hash table.
 * Begin must come before the first Add of a step and Publish after the last.
 */
#include "physics/core/detail/contact_log.h"

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/pair_table.h"
#include "physics/core/mass.h"

namespace kinemo::detail {

void ContactLog::Begin(int32_t mode, size_t count) {
    replace = mode == TColEvent::MODE_REPLACE;
    entries.clear();
    // A new stamp empties every mass's slots; they are cleared outright once in 2^32 steps.
    if (++stamp == 0) {
        slots.assign(slots.size(), Slots{});
        stamp = 1;
    }
    if (slots.size() < count) slots.resize(count, Slots{});
    // Only the places used last time are emptied, so the table keeps its size and the cost follows
    // the pairs that overflowed.
    for (uint32_t k : overflowUsed) overflow[k].entry = -1;
    overflowUsed.clear();
}

int32_t ContactLog::PlaceOf(const TMass& m) const {
    const int32_t slot = m.aIndex;
    // A mass activated after Begin may have a slot number past the blocks; its contacts still
    // count, through the overflow table.
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size() || massRegistry.At(slot) != &m) return -1;
    return slot;
}

void ContactLog::Add(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force) {
    const TObject* keeper = KeyedByPartner(kind, mass, partner) ? partner : &mass;
    Add(kind, mass, partner, x, y, force, PlaceOf(*static_cast<const TMass*>(keeper)));
}

// A contact of a pair not in the keeper's slots: in the overflow table, or new.
void ContactLog::AddPair(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force,
                         int32_t keeperPlace) {
    const bool byPartner = KeyedByPartner(kind, mass, partner);
    const TObject* keeper = byPartner ? partner : &mass;
    const TObject* other = byPartner ? &mass : partner;
    Slots* s = keeperPlace >= 0 ? &slots[static_cast<size_t>(keeperPlace)] : nullptr;
    if (s && s->stamp != stamp) {
        s->stamp = stamp;
        s->count = 0;
    }
    // Not in the keeper's slots: in the overflow table if they are full (or it has none).
    if (!s || s->count == Slots::kCount) {
        // A block with room needs no search: pairs overflow only once it is full, and its count
        // never falls during a step.
        const int32_t found = FindOverflow(keeper, other);
        if (found >= 0) return Merge(entries[static_cast<size_t>(found)], x, y, force);
    }
    const int32_t entry = static_cast<int32_t>(entries.size());
    entries.push_back({kind, &mass, partner, x, y, force});
    if (s && s->count < Slots::kCount) {
        s->other[s->count] = other;
        s->entry[s->count] = entry;
        ++s->count;
    } else {
        InsertOverflow(keeper, other, entry);
    }
}

int32_t ContactLog::FindOverflow(const TObject* keeper, const TObject* other) const {
    if (overflow.empty()) return -1;
    const size_t mask = overflow.size() - 1;
    for (size_t k = PairTable::Hash(keeper, other) & mask;; k = (k + 1) & mask) {
        const OverflowEntry& e = overflow[k];
        if (e.entry < 0) return -1;
        if (e.keeper == keeper && e.other == other) return e.entry;
    }
}

void ContactLog::InsertOverflow(const TObject* keeper, const TObject* other, int32_t entry) {
    // Kept at most half full so that probes stay short.
    if ((overflowUsed.size() + 1) * 2 > overflow.size()) {
        // Sizes stay powers of two, as the probe mask needs. With 64 places the 33rd pair doubles
        // the table, since 33 * 2 exceeds 64, and every pair is placed anew under the new mask.
        std::vector<OverflowEntry> old(overflow.empty() ? 64 : overflow.size() * 2, OverflowEntry{nullptr, nullptr, -1});
        old.swap(overflow);
        overflowUsed.clear();
        for (const OverflowEntry& e : old)
            if (e.entry >= 0) InsertOverflow(e.keeper, e.other, e.entry);
    }
    const size_t mask = overflow.size() - 1;
    size_t k = PairTable::Hash(keeper, other) & mask;
    while (overflow[k].entry >= 0) k = (k + 1) & mask;
    overflow[k] = {keeper, other, entry};
    // Begin empties the table from this list, and its length is the fill count tested above.
    overflowUsed.push_back(static_cast<uint32_t>(k));
}

void ContactLog::Publish() {
    AppendStepRecords(entries.data(), entries.size());
    // The slots still hold indices into the emptied list, so nothing may be added until the next
    // Begin.
    entries.clear();
}

}  // namespace kinemo::detail
