/*
 * Maps an ordered pair of objects to a record number by open addressing with linear probing.
 * Insert logs each slot it fills in `used`, so Clear empties just those slots and Grow moves the
 * pairs over in the order they came.
 */
#include "physics/core/detail/pair_table.h"

#include <cstdint>

namespace kinemo::detail {

size_t PairTable::Hash(const TObject* first, const TObject* second) {
    uint64_t a = reinterpret_cast<uintptr_t>(first);
    uint64_t b = reinterpret_cast<uintptr_t>(second);
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

int32_t PairTable::Find(const TObject* first, const TObject* second) const {
    if (entries.empty()) return -1;
    const size_t mask = entries.size() - 1;
    // The size is a power of two (64, then doubled), so the mask wraps the probe, which ends
    // because at least half the entries stay free.
    for (size_t k = Hash(first, second) & mask;; k = (k + 1) & mask) {
        const Entry& e = entries[k];
        if (e.record < 0) return -1;
        if (e.first == first && e.second == second) return e.record;
    }
}

// Duplicates are not looked for, and `record` must be 0 or more, since a negative one marks a free
// entry. With 64 entries the 33rd insert (66 > 64) doubles the table.
void PairTable::Insert(const TObject* first, const TObject* second, int32_t record) {
    // Keep the load below one half so that probes stay short.
    if ((used.size() + 1) * 2 > entries.size()) Grow();
    const size_t mask = entries.size() - 1;
    size_t k = Hash(first, second) & mask;
    while (entries[k].record >= 0) k = (k + 1) & mask;
    entries[k] = Entry{first, second, record};
    used.push_back(static_cast<uint32_t>(k));
}

void PairTable::Clear() {
    for (uint32_t k : used) entries[k] = Entry{};
    used.clear();
}

void PairTable::Grow() {
    std::vector<Entry> old;
    old.swap(entries);
    std::vector<uint32_t> order;
    order.swap(used);
    entries.resize(old.empty() ? 64 : old.size() * 2);
    used.reserve(entries.size() / 2);
    const size_t mask = entries.size() - 1;
    for (uint32_t k : order) {
        const Entry& e = old[k];
        size_t n = Hash(e.first, e.second) & mask;
        while (entries[n].record >= 0) n = (n + 1) & mask;
        entries[n] = e;
        used.push_back(static_cast<uint32_t>(n));
    }
}

}  // namespace kinemo::detail
