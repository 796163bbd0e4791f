#ifndef KINEMO_PHYSICS_BODIES_DETAIL_ADVBODY_SETS_H
#define KINEMO_PHYSICS_BODIES_DETAIL_ADVBODY_SETS_H
// Index bookkeeping shared by the four element families of TAdvBody (internal to the bodies
// module). A family is a count (positions handed out) and an array of positions; positions at or
// beyond the array's length count as empty, so a count is never trusted to index the array.

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/assert.h"

namespace kinemo::detail::sets {

template <class T>
using Array = std::vector<std::shared_ptr<T>>;

/// Number of positions a loop over the family has to visit: the count, bounded by the array.
template <class T>
int32_t Span(int32_t count, const Array<T>& array) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    return static_cast<int32_t>(n < array.size() ? n : array.size());
}

/// The element at position i, or nullptr for an empty position or an index outside the array.
template <class T>
T* At(const Array<T>& array, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < array.size() ? array[static_cast<size_t>(i)].get() : nullptr;
}

/// The shared element at position i, or none.
template <class T>
std::shared_ptr<T> Get(const Array<T>& array, int32_t i) {
    return At(array, i) ? array[static_cast<size_t>(i)] : nullptr;
}

/// At() for an operation that needs an element at position i: nullptr when there is none (empty,
/// or outside the family), which is misuse and reported.
template <class T>
T* Need(const Array<T>& array, int32_t i) {
    T* element = At(array, i);
    KINEMO_ASSERT(element && "the index must name an element of the body (see its MaxIndex and Exists)");
    return element;
}

/// Get() for an operation that needs an element at position i: none, reported, when there is none.
template <class T>
std::shared_ptr<T> NeedShared(const Array<T>& array, int32_t i) {
    return Need(array, i) ? array[static_cast<size_t>(i)] : nullptr;
}

/// Whether i and j both lie in 0 .. count - 1, as SwapIndex needs; reported when not.
inline bool NeedPositions(int32_t count, int32_t i, int32_t j) {
    const bool inside = i >= 0 && j >= 0 && i < count && j < count;
    KINEMO_ASSERT(inside && "both indices must lie between 0 and the body's MaxIndex");
    return inside;
}

/// Appends the element at position count and returns that position. The array grows to twice
/// the new count when it is too short, so capacities run 0, 2, 6, 14, 30, ...
template <class T>
int32_t Append(int32_t& count, Array<T>& array, std::shared_ptr<T> element) {
    if (count < 0 || count == std::numeric_limits<int32_t>::max()) return -1;
    ++count;
    const size_t need = static_cast<size_t>(count);
    if (array.size() < need) array.resize(need * 2);
    array[need - 1] = std::move(element);
    return count - 1;
}

/// Exchanges positions i and j when both lie in 0 .. count - 1; elements that carry an `index`
/// field learn their new position.
template <class T>
void Swap(int32_t count, Array<T>& array, int32_t i, int32_t j) {
    if (i < 0 || j < 0 || i >= count || j >= count) return;
    // A position beyond the array is empty; make room only when something moves there.
    const size_t need = static_cast<size_t>(i > j ? i : j) + 1;
    if (array.size() < need) {
        if (!At(array, i) && !At(array, j)) return;
        array.resize(need);
    }
    std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    if constexpr (requires(T & t) { t.index; }) {
        if (array[static_cast<size_t>(i)]) array[static_cast<size_t>(i)]->index = i;
        if (array[static_cast<size_t>(j)]) array[static_cast<size_t>(j)]->index = j;
    }
}

/// Moves the elements to the front in their order and sets the count to their number.
template <class T>
void Clean(int32_t& count, Array<T>& array) {
    int32_t k = 0;
    const int32_t n = Span(count, array);
    for (int32_t j = 0; j < n; ++j) {
        if (!array[static_cast<size_t>(j)]) continue;
        Swap(count, array, k, j);
        ++k;
    }
    count = k;
}

}  // namespace kinemo::detail::sets

#endif  // KINEMO_PHYSICS_BODIES_DETAIL_ADVBODY_SETS_H
