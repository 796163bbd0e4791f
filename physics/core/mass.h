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

class TMass : public TObject {
public:
    ~TMass() override;

    std::string name;                  ///< "" on plain construction, "Mass" after Create
    float posX = 0, posY = 0;          ///< current position, world units
    float oldPosX = 0, oldPosY = 0;    ///< position one step earlier; velocity = pos - oldPos
    float mass = 0;                    ///< weight, used only as a ratio between two masses
    float radius = 0;                  ///< collision radius
    float colGroup = 0;                ///< whole-number collision group; 0 touches nothing
    float friction = 0;                ///< 0..1
    int32_t frozen = 0;                ///< 1 frozen
    GridCell* gridlink = nullptr;      ///< grid cell holding the mass, none when not filed
    int32_t gridx = 0, gridy = 0;      ///< cell the mass was last filed in
    int32_t refCounter = 0;            ///< active while above 0
    int32_t aIndex = -1;               ///< slot in massRegistry, -1 while inactive
    int32_t abID = -1;                 ///< slot of the owning body in bodyRegistry, -1 for none
    int32_t index = -1;                ///< number within the owning body, -1 for none

    /// New inactive mass at rest; friction clamped to 0..1; colGroup -1 takes a fresh group.
    static std::shared_ptr<TMass> Create(float x, float y, float mass, float radius, float friction,
                                         int32_t colGroup);
    /// Inactive copy that belongs to no body (keeps `index`).
    virtual std::shared_ptr<TMass> Copy();
    virtual int SetName(const std::string& text);
    virtual std::string GetName();
    /// Shifts the position of a free mass; the shift becomes velocity.
    virtual int Move(float dx, float dy);
    /// Shifts position and previous position alike, frozen or not.
    virtual int Translate(float dx, float dy);
    /// Places the mass at rest, frozen or not.
    virtual int Position(float x, float y);
    virtual float GetPositionX();
    virtual float GetPositionY();
    virtual int GetPosition(float& x, float& y);
    virtual float GetX();
    virtual float GetY();
    virtual int SetMass(float value);
    virtual float GetMass();
    virtual int SetRadius(float value);
    virtual float GetRadius();
    virtual int SetFriction(float value);
    virtual float GetFriction();
    virtual int Freeze();
    virtual int Thaw();
    virtual int IsFrozen();
    virtual int SetVelocity(float vx, float vy);
    virtual int AddVelocity(float vx, float vy);
    virtual float GetVelocityX();
    virtual float GetVelocityY();
    virtual float GetVX();
    virtual float GetVY();
    /// Speed in world units per step.
    virtual float GetVelocity();
    virtual int32_t GetColGroup();
    /// -1 takes a fresh automatic group.
    virtual int SetColGroup(int32_t group);
    virtual int IsActive();
    virtual int32_t GetIndex();
    /// The owning body, or none.
    virtual std::shared_ptr<TAdvBody> GetAdvBody();
    virtual int Draw();
    virtual int AddRef();
    /// Files the mass in the current world's grid cell for its position.
    virtual int AddToGrid();
    virtual int SubRef();
    /// Mass-against-mass contact: pushes the pair apart, applies friction and emits an event.
    virtual int Collide(TMass& other);

    /// Leaves the grid cell list the mass is filed in, if any.
    void RemoveFromGrid();

    /// The library's own records on the mass (grid list links, contact cache); not mass data.
    detail::MassBookkeeping internal;
};

using MassPtr = std::shared_ptr<TMass>;

}  // namespace kinemo
