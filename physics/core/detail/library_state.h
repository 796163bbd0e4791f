#ifndef KINEMO_PHYSICS_CORE_DETAIL_LIBRARY_STATE_H
#define KINEMO_PHYSICS_CORE_DETAIL_LIBRARY_STATE_H
// Everything the library keeps between calls, in one place. It belongs to the library rather than
// to a world: the registries outlive a world (Free leaves bodyRegistry alone), and a collision
// hook or an event mode set before the first world must hold, so the current world is one member
// of this state and not its owner.
//
// The documented module-level names (massRegistry, ..., nextUniqueGroup, eventMode) are references
// into the one state object; ResetLibrary resets it in place, so those references never dangle.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/copy_refusal.h"
#include "physics/core/detail/pair_table.h"
#include "physics/core/detail/registry.h"
#include "physics/zones/detail/zone_broad_phase.h"

namespace kinemo {

class TPhysics;

namespace detail {

class ContactLog;
struct WorkingCopyBuffers;

/// Frees the working copy's buffers where their type is known, so that the state needs only
/// its name.
struct WorkingCopyBuffersDelete {
    void operator()(WorkingCopyBuffers* buffers) const;
};
struct ReorderedBuffers;
/// Deletes the reordered step's buffers where their type is complete.
struct ReorderedBuffersDelete {
    void operator()(ReorderedBuffers* buffers) const;
};

/// The collision events of the current step and what the queue keeps between steps.
struct EventState {
    /// Events recorded since the last Flush, in order of first recording.
    std::vector<ColEventPtr> queue;
    /// Position in `queue` of the next event Poll takes; queue.size() when none is left.
    size_t queueHead = 0;
    /// The record of every pair recorded since the last Flush, keyed by the ordered pair, except
    /// those `unindexed` still lists.
    PairTable pairMap;
    /// Ordered pairs of the records a step on its working copy put in the queue (they are the
    /// whole queue, in its order) and not yet in `pairMap`: the table gets them when a pair is
    /// next looked up or recorded, so a step whose events are only polled never fills it.
    std::vector<std::pair<const TObject*, const TObject*>> unindexed;
    /// The event last taken by Poll; none at start-up and after Flush.
    ColEventPtr current;
    /// Records nobody else held after a Flush, reused for the next step's contacts; never more
    /// than the records of the last two steps.
    std::vector<ColEventPtr> spare;
    /// Records the last Flush cleared.
    size_t lastRecords = 0;
    /// Scratch list of one Flush (kept for its buffer); empty between calls.
    std::vector<ColEventPtr> flushed;
    /// Scratch of a Flush spread over threads: which flushed records serve again.
    std::vector<uint8_t> recyclable;
    /// Number of the current step's records, >= 1; bumped by every Flush and every ResetLibrary
    /// so that the records cached on masses expire with the table. Never goes back.
    uint64_t flushGeneration = 1;
    /// The mode of Emit: TColEvent::MODE_DISCARD, MODE_UPDATE (the default) or MODE_REPLACE;
    /// any other value acts as MODE_UPDATE.
    int32_t mode = TColEvent::MODE_UPDATE;
    /// While a step runs on its working copy, the log its contacts go to; none otherwise.
    ContactLog* log = nullptr;
};

/// The time a step runs (see StepGuard).
struct StepState {
    /// Nesting of running steps; 0 outside a step.
    int32_t depth = 0;
    /// Elements the registries let go while a step runs, kept alive until it ends.
    std::vector<std::shared_ptr<void>> graveyard;
    /// The buffers of the working copy (see working_copy.h); made by the first step and kept
    /// from then on, so steady steps allocate nothing for them.
    std::unique_ptr<WorkingCopyBuffers, WorkingCopyBuffersDelete> workingCopy;
    /// The reordered step's threads and buffers; made by its first step.
    std::unique_ptr<ReorderedBuffers, ReorderedBuffersDelete> reordered;
    /// Steps run on the working copy since the library started, for tests and benchmarks.
    uint64_t copySteps = 0;
    /// Of those, the steps that reordered their work.
    uint64_t reorderedSteps = 0;
    /// Why the last step (the outermost, or a nested one) did not run on the copy.
    CopyRefusal lastRefusal = CopyRefusal::None;
    /// Why the last step kept the order of its work although its world allowed reordering;
    /// None when it was reordered or reordering was not allowed.
    CopyRefusal lastFallback = CopyRefusal::None;
};

/// The library's whole state. Members are destroyed in reverse order at program exit: the step
/// state and the world go last, so that elements dying with the registries can still release
/// their slots and leave their grid cells.
struct LibraryState {
    /// The step guard's nesting and the elements it keeps alive.
    StepState step;
    /// The current world, or none (before the first Create and after Free).
    std::shared_ptr<TPhysics> currentWorld;
    /// The collision-event queue, pair table and mode.
    EventState events;
    /// The step's broad phase over the zones of zoneRegistry.
    ZoneBroadPhase zoneBroadPhase;
    /// The next automatic collision group, <= -2; handed out by TakeUniqueGroup.
    int32_t nextUniqueGroup = -2;
    /// Active masses by slot; what the step integrates and collides.
    ActiveRegistry<TMass> massRegistry;
    /// Active constraints by slot; what the step relaxes.
    ActiveRegistry<TConstraint> constraintRegistry;
    /// Active zones by slot; what the step collides masses with.
    ActiveRegistry<TZone> zoneRegistry;
    /// Bodies by body number (TAdvBody::aIndex); what GetAdvBody of an element looks up.
    ActiveRegistry<TAdvBody> bodyRegistry;
};

/// The one state object. Use State() to reach it.
extern LibraryState libraryState;

/// The library's state.
inline LibraryState& State() {
    return libraryState;
}

/// Hands out the current automatic collision group (-2, -3, ...) and moves the counter on.
inline int32_t TakeUniqueGroup() {
    return libraryState.nextUniqueGroup--;
}

/// Brings the library back to how it was when the program loaded: no world, empty registries
/// without slots, an empty event queue and pair table, MODE_UPDATE, automatic groups from -2,
/// no step running. The collision hook id and the hooks registered on it (they belong to the
/// platform's hook registry) stay. Elements that live on elsewhere are detached first: they lose
/// their slots and grid cells, so releasing them later touches nothing of the fresh state. Meant
/// for tests; calling it inside a step is reported and does nothing.
void ResetLibrary();

}  // namespace detail

/// The documented module-level names, as references into the state.
inline constexpr detail::ActiveRegistry<TMass>& massRegistry = detail::libraryState.massRegistry;
inline constexpr detail::ActiveRegistry<TConstraint>& constraintRegistry =
    detail::libraryState.constraintRegistry;
inline constexpr detail::ActiveRegistry<TZone>& zoneRegistry = detail::libraryState.zoneRegistry;
inline constexpr detail::ActiveRegistry<TAdvBody>& bodyRegistry = detail::libraryState.bodyRegistry;
inline constexpr detail::ZoneBroadPhase& zoneBroadPhase = detail::libraryState.zoneBroadPhase;
inline constexpr int32_t& nextUniqueGroup = detail::libraryState.nextUniqueGroup;
inline constexpr int32_t& eventMode = detail::libraryState.events.mode;

}  // namespace kinemo

#endif  // KINEMO_PHYSICS_CORE_DETAIL_LIBRARY_STATE_H
