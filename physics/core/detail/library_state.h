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
#include "physics/core/detail/outside_code.h"
#include "physics/core/detail/event_state.h"
#include "physics/core/detail/registry.h"
#include "physics/core/detail/world_structure.h"
#include "physics/zones/detail/zone_broad_phase.h"

namespace kinemo {

class TPhysics;

namespace detail {

struct StepBuffers;
/// Deletes the buffers of the steps no outside code can reach where their type is complete.
struct StepBuffersDelete {
    void operator()(StepBuffers* buffers) const;
};
struct ReorderedBuffers;
/// Deletes the reordered step's buffers where their type is complete.
struct ReorderedBuffersDelete {
    void operator()(ReorderedBuffers* buffers) const;
};
class QueryIndex;
/// Deletes the queries' index where its type is complete.
struct QueryIndexDelete {
    void operator()(QueryIndex* index) const;
};

/// The time a step runs (see StepGuard), and what steps keep from one to the next.
struct StepState {
    /// Nesting of running steps; 0 outside a step.
    int32_t depth = 0;
    /// Elements the registries let go while a step runs, kept alive until it ends.
    std::vector<std::shared_ptr<void>> graveyard;
    /// What the steps that no outside code can reach keep (see step_buffers.h); made by the
    /// first such step and kept from then on, so steady steps allocate nothing for it.
    std::unique_ptr<StepBuffers, StepBuffersDelete> buffers;
    /// The reordered step's threads and buffers; made by its first step.
    std::unique_ptr<ReorderedBuffers, ReorderedBuffersDelete> reordered;
    /// Steps since the library started that no outside code could reach, for tests and
    /// benchmarks.
    uint64_t guardedSteps = 0;
    /// Of those, the steps that reordered their work.
    uint64_t reorderedSteps = 0;
    /// The outside code that could run during the last step (the outermost, or a nested one).
    OutsideCode lastOutsideCode = OutsideCode::None;
    /// Why the last step kept the order of its work although its world allowed reordering;
    /// None when it was reordered or reordering was not allowed.
    OutsideCode lastFallback = OutsideCode::None;
    /// Whether an active zone had a response of its own when the zones were last looked at,
    /// and the changes of zoneRegistry and of the zones' responses then.
    bool zoneOfItsOwnResponse = false;
    uint64_t zonesLookedAt = UINT64_MAX, responsesLookedAt = UINT64_MAX;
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
    /// Counts the changes of any constraint's masses (ConstraintEnd): with constraintRegistry's
    /// changes, what tells the step that the order it relaxes the constraints in still holds.
    uint64_t constraintEndChanges = 0;
    /// Counts the settings of any zone's response (ZoneResponse): with zoneRegistry's changes,
    /// what tells the step to look at the zones' responses anew.
    uint64_t zoneResponseChanges = 0;
    /// The registries' structure as snapshots name it, kept while they do not change.
    StructureCache structure;
    /// The index the world's queries find masses through (query_index.h), made by the first
    /// query, and whether it holds every active mass as it is now but for the masses it was told
    /// of (query_marks.h): a step clears it as it starts, a rebuild of the index sets it.
    std::unique_ptr<QueryIndex, QueryIndexDelete> queryIndex;
    bool queryIndexCurrent = false;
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
