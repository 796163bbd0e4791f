#ifndef KINEMO_PHYSICS_CORE_DETAIL_SNAPSHOT_ACCESS_H
#define KINEMO_PHYSICS_CORE_DETAIL_SNAPSHOT_ACCESS_H
// What takes, restores, writes and reads a snapshot's data (internal to the library).

#include <string>

#include "physics/core/snapshot.h"
#include "platform/stream.h"

namespace kinemo {
class TPhysics;
}

namespace kinemo::detail {

struct SnapshotAccess {
    /// The state of the world, which is current, between steps.
    static void Take(TPhysics& w, TSnapshot& s);
    /// Why the snapshot cannot be restored into the current world; "" when it can.
    static std::string Refusal(const TSnapshot& s);
    /// Puts the snapshot back into the world, which is current; Refusal said "".
    static void Restore(TPhysics& w, const TSnapshot& s);
    /// The snapshot file layout.
    static bool Write(const TSnapshot& s, TStream& target);
    static bool Read(TSnapshot& s, TStream& source);
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_SNAPSHOT_ACCESS_H
