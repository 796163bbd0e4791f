#ifndef KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
#define KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
// The record of each pair of objects in contact since the last flush: an open-addressing hash
// table from the ordered pair of object identities to the record's place in the queue. Clearing
// touches only the used entries, so a step with few contacts costs little and nothing is
// allocated once the table has grown.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kinemo {
class TObject;
}

namespace kinemo::detail {

class PairTable {
public:
    /// The record of the pair (first, second), or -1.
    int32_t Find(const TObject* first, const TObject* second) const;
    /// Enters the record of a pair that has none.
    void Insert(const TObject* first, const TObject* second, int32_t record);
    /// Removes every entry.
    void Clear();
    size_t Count() const { return used.size(); }
    /// Spreads a pair of object identities over the bits of a table position.
    static size_t Hash(const TObject* first, const TObject* second);

private:
    struct Entry {
        const TObject* first = nullptr;
        const TObject* second = nullptr;
        int32_t record = -1;  ///< -1 for an empty entry
    };
    void Grow();

    std::vector<Entry> entries;  // size is a power of two, or 0
    std::vector<uint32_t> used;  // entry positions in use, in order of insertion
};

/// Orders a pair by object identity, so that (a, b) and (b, a) name the same record.
inline void OrderPair(const TObject*& a, const TObject*& b) {
    if (std::less<const TObject*>()(b, a)) std::swap(a, b);
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
