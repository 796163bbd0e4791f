#pragma once
// Collision events: every resolved contact is offered to the collision hooks and then recorded,
// one record per pair of objects per step, in a queue and a pair table.

#include <cstdint>
#include <memory>

#include "physics/core/mass.h"
#include "platform/object.h"

namespace kinemo {

class TZone;

class TColEvent : public TObject {
public:
    static constexpr int32_t MASS_CUSTOM = -1;
    static constexpr int32_t MASS_MASS = 1;
    static constexpr int32_t MASS_ZONE = 2;
    static constexpr int32_t MASS_BOUNDS = 3;
    static constexpr int32_t MODE_DISCARD = 0;
    static constexpr int32_t MODE_UPDATE = 1;
    static constexpr int32_t MODE_REPLACE = 2;

    int32_t id = 0;     ///< kind of contact
    MassPtr obj1;       ///< the mass that made contact
    ObjectPtr obj2;     ///< the partner: a mass, a zone, the world, anything or none
    float x = 0, y = 0; ///< contact point, world units
    float force = 0;    ///< overlap depth, summed or replaced over repeated contacts

    /// New event whose kind follows the partner's class. Nothing is recorded.
    static std::shared_ptr<TColEvent> Create(const MassPtr& mass, const ObjectPtr& partner, float x, float y,
                                             float force);
    static int SetMode(int32_t mode);
    /// Offers the event to the collision hooks and records what they pass on.
    static int Emit(const std::shared_ptr<TColEvent>& event);
    /// Records the event, merging a pair recorded before by the given mode.
    static int Post(const std::shared_ptr<TColEvent>& event, int32_t mode);
    /// Takes the first queued event (none when empty) and makes it the current event.
    static std::shared_ptr<TColEvent> Poll();
    static std::shared_ptr<TColEvent> Peek();
    /// The record of a pair since the last Flush; a missing second object stands for the world.
    static std::shared_ptr<TColEvent> Seek(const ObjectPtr& a, const ObjectPtr& b);
    static int Flush();
    static std::shared_ptr<TColEvent> GetCurrent();

    virtual int32_t GetID();
    virtual MassPtr GetMass1();
    virtual MassPtr GetMass2();
    virtual std::shared_ptr<TZone> GetZone();
    virtual float GetX();
    virtual float GetY();
    virtual float GetForce();
};

using ColEventPtr = std::shared_ptr<TColEvent>;

/// Hook id of collision events, allocated at library start-up.
extern int32_t colHookId;

}  // namespace kinemo

namespace kinemo {

/// Reports a contact the library resolved: the same as Emit(Create(mass, partner, x, y, force)),
/// but when no hook is registered a repeated pair is merged without making an event at all.
void EmitContact(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force);

}  // namespace kinemo
