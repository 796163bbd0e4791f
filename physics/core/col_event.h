#pragma once
// Collision events: every resolved contact is offered to the collision hooks and then recorded,
// one record per pair of objects per step, in a queue and a pair table.

#include <cstdint>
#include <memory>

#include "physics/core/detail/live_count.h"
#include "physics/core/mass.h"
#include "platform/object.h"

namespace kinemo {

class TZone;

/// One contact the library resolved (or one a user made). Events are offered to the hooks on
/// colHookId and then recorded, one record per pair of objects per step, in a queue and a pair
/// table that last until the next Flush.
class TColEvent : public TObject {
public:
    static constexpr int32_t MASS_CUSTOM = -1;  ///< kind: the partner is none of the three below
    static constexpr int32_t MASS_MASS = 1;     ///< kind: the partner is a TMass
    static constexpr int32_t MASS_ZONE = 2;     ///< kind: the partner is a TZone
    static constexpr int32_t MASS_BOUNDS = 3;   ///< kind: the partner is the world (a bounds contact)
    static constexpr int32_t MODE_DISCARD = 0;  ///< mode: events go to the hooks and are then dropped
    static constexpr int32_t MODE_UPDATE = 1;   ///< mode: recorded; a repeated pair adds its force (default)
    static constexpr int32_t MODE_REPLACE = 2;  ///< mode: recorded; a repeated pair replaces the force

    int32_t id = 0;     ///< kind of contact, MASS_CUSTOM .. MASS_BOUNDS; 0 on plain construction
    MassPtr obj1;       ///< the mass that made contact, or none
    ObjectPtr obj2;     ///< the partner: a mass, a zone, the world, anything or none
    float x = 0, y = 0; ///< contact point, world units
    float force = 0;    ///< overlap depth in world units, summed or replaced over repeated contacts
    /// Counts the events alive (detail::LiveCount<TColEvent>::Live()); takes no room.
    [[no_unique_address]] detail::LiveCount<TColEvent> liveCount;

    /// New event whose kind follows the partner's class (a none partner gives MASS_CUSTOM).
    /// Nothing is recorded.
    static std::shared_ptr<TColEvent> Create(const MassPtr& mass, const ObjectPtr& partner, float x, float y,
                                             float force);
    /// Sets the mode of Emit, unchecked (a value other than the three modes acts as MODE_UPDATE).
    /// Returns 0.
    static int SetMode(int32_t mode);
    /// Offers the event to the collision hooks and records what they pass on (unless the mode is
    /// MODE_DISCARD). Returns 0.
    static int Emit(const std::shared_ptr<TColEvent>& event);
    /// Records the event, merging a pair recorded before by the given mode (MODE_REPLACE replaces
    /// the record's force, any other mode adds to it); records nothing for none or MODE_DISCARD.
    /// Returns 0.
    static int Post(const std::shared_ptr<TColEvent>& event, int32_t mode);
    /// Takes the first queued event and makes it the current event; none (and no current event)
    /// when the queue is empty.
    static std::shared_ptr<TColEvent> Poll();
    /// The first queued event without taking it, or none.
    static std::shared_ptr<TColEvent> Peek();
    /// The record of the pair (a, b) since the last Flush, polled or not, or none; a missing
    /// second object stands for the current world (bounds contacts).
    static std::shared_ptr<TColEvent> Seek(const ObjectPtr& a, const ObjectPtr& b);
    /// Empties the queue and the pair table; the current event becomes none. Returns 0.
    static int Flush();
    /// The event last taken by Poll, or none.
    static std::shared_ptr<TColEvent> GetCurrent();

    /// Kind of contact, MASS_CUSTOM .. MASS_BOUNDS.
    virtual int32_t GetID();
    /// The mass that made contact, or none.
    virtual MassPtr GetMass1();
    /// The partner when it is a mass, otherwise none.
    virtual MassPtr GetMass2();
    /// The partner when it is a zone, otherwise none.
    virtual std::shared_ptr<TZone> GetZone();
    /// Contact point x, world units.
    virtual float GetX();
    /// Contact point y, world units.
    virtual float GetY();
    /// Contact strength: overlap depth in world units (summed or replaced over the step's contacts).
    virtual float GetForce();
};

/// Shared handle to an event; empty for none.
using ColEventPtr = std::shared_ptr<TColEvent>;

/// Hook id of collision events, > 0 once the library has started (it starts as the program
/// loads). Hooks added on it see every contact during the step, and may drop or replace it; a
/// step they can run in checks everything after every contact and keeps its order.
extern int32_t colHookId;

/// Hook id of the hooks that read a step's records after it, > 0 once the library has started.
/// When a step is over, hooks added on it see each of its records once, in queue order, as the
/// event Poll would give (also in MODE_DISCARD, whose records go after them). What they return
/// is ignored: the records stay as they are. They may call anything code after Update may; what
/// they change acts from the next step on. Unlike hooks on colHookId they let a step keep its
/// answers between steps and reorder its work. A hook that flushes the records or steps the
/// world ends the offer: the records it would have gone on with are gone.
extern int32_t colRecordHookId;

}  // namespace kinemo
