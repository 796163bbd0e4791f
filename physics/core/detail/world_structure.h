#ifndef KINEMO_PHYSICS_CORE_DETAIL_WORLD_STRUCTURE_H
#define KINEMO_PHYSICS_CORE_DETAIL_WORLD_STRUCTURE_H
// The structure of the current world as snapshots name it (internal to the library): worked out
// when the registries or a constraint's masses changed since it was last, kept otherwise.

#include <cstdint>

#include "physics/core/snapshot.h"

namespace kinemo::detail {

/// The structure last worked out, and the change counts it was worked out at.
struct StructureCache {
    bool known = false;
    uint64_t massChanges = 0, constraintChanges = 0, zoneChanges = 0, endChanges = 0;
    TWorldStructure structure;
};

/// The registries' structure now.
const TWorldStructure& CurrentStructure();

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_WORLD_STRUCTURE_H
