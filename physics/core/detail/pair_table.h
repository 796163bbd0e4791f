#ifndef KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
#define KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
// The record of each pair of objects in contact since the last flush: an open-addressing hash
// table keyed by the ordered pair of object identities. Clearing touches only the used entries,
// so a step with few contacts costs little and nothing is allocated once the table has grown.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "physics/core/col_event.h"

namespace kinemo::detail {

class PairTable {
public:
    /// The record of the pair (first, second), or nullptr.
    const ColEventPtr* Find(const TObject* first, const TObject* second) const;
    /// Enters a record for a pair that has none.
    void Insert(const TObject* first, const TObject* second, ColEventPtr event);
    /// Removes every record; returns them in order of insertion through `out` (appended).
    void Clear(std::vector<ColEventPtr>* out);
    size_t Count() const { return used.size(); }
    /// Spreads a pair of object identities over the bits of a table position.
    static size_t Hash(const TObject* first, const TObject* second);

private:
    struct Entry {
        const TObject* first = nullptr;
        const TObject* second = nullptr;
        ColEventPtr event;
    };
    void Grow();

    std::vector<Entry> entries;   // size is a power of two, or 0
    std::vector<uint32_t> used;   // entry positions in use, in order of insertion
};

/// Orders a pair by object identity, so that (a, b) and (b, a) name the same record.
inline void OrderPair(const TObject*& a, const TObject*& b) {
    if (std::less<const TObject*>()(b, a)) std::swap(a, b);
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
