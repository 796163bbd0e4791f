#pragma once
// Point masses: discs whose motion is kept in Verlet form (current and previous position).

#include <cstdint>
#include <memory>
#include <string>

#include "physics/core/detail/mass_bookkeeping.h"
#include "platform/object.h"

namespace kinemo {

class TAdvBody;
class TColEvent;
struct GridCell;

/// A point mass: a disc whose motion is kept in Verlet form. Active (taking part in the step)
/// while its activation count is above 0.
class TMass : public TObject {
public:
    /// Leaves the grid cell the mass is binned in.
    ~TMass() override;

    // What a step reads of every mass it walks past comes first, with the link it follows to the
    // next one in its grid cell, so that all of it lies in one cache line of the object; the
    // fields of a contact come next. (Fields are reached by name; their order is the layout's.)
    float posX = 0, posY = 0;          ///< current position, world units (y grows downwards)
    float radius = 0;                  ///< collision radius, world units; not range-checked
    float colGroup = 0;                ///< whole-number collision group; 0 touches no mass or zone
    /// The library's own records on the mass (grid list links); not mass data.
    detail::MassBookkeeping internal;
    float oldPosX = 0, oldPosY = 0;    ///< position one step earlier; velocity = pos - oldPos, units per step
    float mass = 0;                    ///< weight, any value; used only as a ratio between two masses
    float friction = 0;                ///< 0..1
    int32_t frozen = 0;                ///< 1 frozen (not integrated, never moved by contacts), 0 free
    GridCell* gridlink = nullptr;      ///< grid cell holding the mass; none while not binned
    int32_t gridx = 0, gridy = 0;      ///< cell the mass was last binned in, 0..gridsize-1 (0, 0 before)
    int32_t refCounter = 0;            ///< activation count, >= 0; active while above 0
    int32_t aIndex = -1;               ///< slot in massRegistry, -1 while inactive
    int32_t abID = -1;                 ///< slot of the owning body in bodyRegistry, -1 for none
    int32_t index = -1;                ///< number within the owning body, -1 for none
    /// Non-zero: each step also follows the mass's centre from where it was before the step to
    /// where it is, and the first zone edge that path crosses is a contact, so that no speed
    /// takes it through a zone. 0 (the start): only where the mass is counts, unless the world
    /// sweeps every mass (TPhysics::SetSweptZones). Copied with the mass; not kept in body files.
    int32_t swept = 0;
    std::string name;                  ///< free text; "" on plain construction, "Mass" after Create

    /// New inactive mass named "Mass", at rest at (x, y) world units; friction clamped to 0..1;
    /// colGroup -1 takes a fresh automatic group. Weight and radius are stored unchecked.
    static std::shared_ptr<TMass> Create(float x, float y, float mass, float radius, float friction,
                                         int32_t colGroup);
    /// New inactive mass with the same data (and `index`), belonging to no body (abID -1).
    virtual std::shared_ptr<TMass> Copy();
    /// Stores the name. Returns 0.
    virtual int SetName(const std::string& text);
    /// The name; "" when none was given.
    virtual std::string GetName();
    /// Shifts the position of a mass that is not frozen by (dx, dy) world units; the shift becomes
    /// velocity. Returns 0.
    virtual int Move(float dx, float dy);
    /// Shifts position and previous position by (dx, dy) world units, frozen or not, so the
    /// velocity stays. Returns 0.
    virtual int Translate(float dx, float dy);
    /// Places the mass at (x, y) world units at rest, frozen or not. Returns 0.
    virtual int Position(float x, float y);
    /// Current x, world units.
    virtual float GetPositionX();
    /// Current y, world units.
    virtual float GetPositionY();
    /// Writes the current position, world units. Returns 0.
    virtual int GetPosition(float& x, float& y);
    /// Current x, world units (same as GetPositionX).
    virtual float GetX();
    /// Current y, world units (same as GetPositionY).
    virtual float GetY();
    /// Stores the weight, unchecked. Returns 0.
    virtual int SetMass(float value);
    /// The weight.
    virtual float GetMass();
    /// Stores the collision radius in world units, unchecked. Returns 0.
    virtual int SetRadius(float value);
    /// Collision radius, world units.
    virtual float GetRadius();
    /// Stores the friction clamped to 0..1. Returns 0.
    virtual int SetFriction(float value);
    /// Friction, 0..1.
    virtual float GetFriction();
    /// Stops the mass where it is (velocity 0) and keeps it there until Thaw. Returns 0.
    virtual int Freeze();
    /// Lets a frozen mass move again, starting from rest. Returns 0.
    virtual int Thaw();
    /// 1 when frozen, 0 otherwise.
    virtual int IsFrozen();
    /// Sets the velocity (units per step) of a mass that is not frozen. Returns 0.
    virtual int SetVelocity(float vx, float vy);
    /// Adds to the velocity (units per step) of a mass that is not frozen. Returns 0.
    virtual int AddVelocity(float vx, float vy);
    /// x velocity, world units per step.
    virtual float GetVelocityX();
    /// y velocity, world units per step.
    virtual float GetVelocityY();
    /// x velocity, world units per step (same as GetVelocityX).
    virtual float GetVX();
    /// y velocity, world units per step (same as GetVelocityY).
    virtual float GetVY();
    /// Speed, world units per step, >= 0.
    virtual float GetVelocity();
    /// The collision group, truncated toward zero; 0 takes part in no contact.
    virtual int32_t GetColGroup();
    /// Stores the collision group; -1 takes a fresh automatic group (-2, -3, ...). Returns 0.
    virtual int SetColGroup(int32_t group);
    /// 1 while the mass takes part in the simulation (activation count above 0), else 0.
    virtual int IsActive();
    /// Number within the owning body, -1 for none.
    virtual int32_t GetIndex();
    /// The owning body, or none (no body, or a body already freed).
    virtual std::shared_ptr<TAdvBody> GetAdvBody();
    /// Draws the oval of the mass (its radius around its position) in world coordinates, unrotated
    /// whatever the drawing rotation. Returns 0.
    virtual int Draw();
    /// Counts one activation; the first takes a slot in massRegistry and bins the mass in the
    /// grid. Returns 0.
    virtual int AddRef();
    /// Bins the mass in the current world's grid cell for its position; nothing without a world
    /// or grid. Returns 0.
    virtual int AddToGrid();
    /// Gives one activation back; the last gives up the slot and the grid cell. A call with no
    /// activation left is reported and does nothing. Returns 0.
    virtual int SubRef();
    /// Mass-against-mass contact: pushes the pair apart, applies friction and emits a MASS_MASS
    /// event with the overlap depth as force. Nothing when both are frozen or they do not overlap.
    /// Returns 0.
    virtual int Collide(TMass& other);

    /// Non-zero: the mass is swept against the zones in every step, whatever the world's setting
    /// (see `swept`); 0: only when the world sweeps every mass. Returns 0.
    virtual int SetSwept(int32_t flag);
    /// 1 when the mass itself asks to be swept against the zones, else 0 (the world's setting
    /// is TPhysics::GetSweptZones).
    virtual int32_t GetSwept();

    /// Leaves the grid cell list the mass is binned in, if any.
    void RemoveFromGrid();
};

/// Shared handle to a mass; empty for none.
using MassPtr = std::shared_ptr<TMass>;

}  // namespace kinemo
