#ifndef KINEMO_PHYSICS_CORE_DETAIL_QUERY_MARKS_H
#define KINEMO_PHYSICS_CORE_DETAIL_QUERY_MARKS_H
// What the library's operations tell the queries' index (query_index.h) when they move masses:
// a store and a branch while the index is stale, which it is for the whole of a step. Internal
// to the library.

#include <cstdint>

#include "physics/core/detail/library_state.h"

namespace kinemo::detail {

/// Out of line: the index asks the mass in `slot` apart from now on.
void LoosenForQueries(int32_t slot);

/// A mass operation moved the active mass in `slot` (its aIndex; -1 for an inactive one, which
/// no query sees) or changed its radius.
inline void MassMoved(int32_t slot) {
    if (libraryState.queryIndexCurrent && slot >= 0) LoosenForQueries(slot);
}

/// The mass registry handed out or took back `slot` (TMass::AddRef, TMass::SubRef), after the
/// registry's own change.
void MassSlotChanged(int32_t slot);

/// Every mass may move: a step starts.
inline void MassesMayAllMove() {
    libraryState.queryIndexCurrent = false;
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_QUERY_MARKS_H
