#pragma once
// A world's state between steps, taken as a value and put back: for rollback, replays, an
// editor's undo, a run rewound. It holds what steps change (every active mass's positions, the
// masses' grid cells and the lists' order, the collision-event queue) and the world's settings,
// and it names the world's structure (which slots hold masses, constraints and zones, and which
// masses each constraint joins). The step keeps nothing else that changes its results: what it
// keeps between steps (orders of relaxation, colourings, the zones' answers per cell) follows
// from the structure alone, so steps after Restore give the same bits as the steps after the
// snapshot was taken, in the ordered and in the reordered step alike.
//
// Files: the layout is written out in snapshot_file.cpp; a reader checks it as the other
// loaders do (a bad or truncated file changes nothing).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/stream.h"

namespace kinemo {

namespace detail {
struct SnapshotAccess;
}

/// Which slots of the registries are taken, and by what: the structure a snapshot fits. Two
/// worlds built the same way have the same structure, in one program or in two.
struct TWorldStructure {
    int32_t massSlots = 0, masses = 0;              ///< massRegistry's slots in use, and the active masses
    int32_t constraintSlots = 0, constraints = 0;   ///< the same of constraintRegistry
    int32_t zoneSlots = 0, zones = 0;               ///< the same of zoneRegistry
    /// A 64-bit hash of the taken slots and of the slots of each constraint's two masses.
    uint64_t print = 0;

    bool operator==(const TWorldStructure&) const = default;
};

/// One event of the queue, with its parties named by slot.
struct TSnapshotEvent {
    /// How a party is named.
    enum Party : int32_t { NONE = 0, WORLD = 1, MASS = 2, ZONE = 3, OTHER = 4 };
    int32_t kind = 0;                 ///< TColEvent kind
    int32_t massParty = NONE, massSlot = -1;
    int32_t partnerParty = NONE, partnerSlot = -1;  ///< OTHER: index in the snapshot's other objects
    float x = 0, y = 0, force = 0;
};

/// A world's state between steps. A default-made snapshot is empty: it holds no world.
class TSnapshot {
public:
    /// True for a snapshot that holds no world (default-made, or taken without one).
    bool IsEmpty() const { return !taken; }
    /// Active masses the snapshot holds.
    int32_t MassCount() const { return structure.masses; }
    /// The structure of the world it was taken of.
    const TWorldStructure& Structure() const { return structure; }
    /// Bytes of the snapshot's data (spare capacity of a snapshot taken into again not counted).
    size_t ByteSize() const;

    /// Writes the snapshot to the stream in the snapshot file layout. Returns 0, or -1 when the
    /// snapshot is empty, when one of its events names an object outside the world (a program's
    /// own partner of a posted event, or a mass let go since), which a file cannot name, or when
    /// the stream failed.
    int Write(const StreamPtr& target) const;
    /// Reads a snapshot in the snapshot file layout from the stream's position. Returns 0, or -1
    /// (the snapshot left as it was) when the data is not such a snapshot, is of a later version,
    /// or is cut short.
    int Read(const StreamPtr& source);
    /// Writes the snapshot file by name (".kms" added to a name without extension), safely: the
    /// old file stays until the new one is complete. Returns 0, or -1 when nothing was written.
    int Save(const std::string& path) const;
    /// Reads the snapshot file of that name. Returns 0, or -1 (the snapshot left as it was).
    int Load(const std::string& path);

private:
    friend struct detail::SnapshotAccess;

    bool taken = false;
    TWorldStructure structure;
    // The world's settings.
    float boundsMinX = 0, boundsMinY = 0, boundsMaxX = 0, boundsMaxY = 0;
    float friction = 0, gravityX = 0, gravityY = 0;
    int32_t iterations = 0, gridon = 0, gridsize = 0;
    float ratiox = 0, ratioy = 0;
    /// posX, posY, oldPosX, oldPosY of every active mass, in slot order.
    std::vector<float> positions;
    /// Whether the grid's lists were as a step leaves them: each active mass in the list of the
    /// cell it was binned in, every list in slot order, no other mass listed. Then `cellsApart`
    /// holds only the masses not listed in the cell of their position; otherwise `cellsApart`
    /// holds every active mass, and `lists` the lists' order.
    bool listsInSlotOrder = true;
    /// (slot, cell index or -1 for none, gridx, gridy) per mass named.
    std::vector<int32_t> cellsApart;
    /// Per listed cell: its index, the count of its active masses, their slots in list order.
    std::vector<int32_t> lists;
    /// The queue, in order; the next event Poll takes, and the one it took last (-1: none).
    std::vector<TSnapshotEvent> events;
    int32_t queueHead = 0, current = -1;
    /// The parties of events that the world's registries do not hold, held here.
    std::vector<ObjectPtr> others;
};

}  // namespace kinemo
