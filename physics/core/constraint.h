#pragma once
// Distance constraints: pull or push two masses toward a rest length.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "physics/core/mass.h"
#include "platform/object.h"

namespace kinemo {

class TBody;
class TAdvBody;

class TConstraint : public TObject {
public:
    std::string name;                      ///< "" on plain construction, "Con" after Create
    std::array<std::shared_ptr<TMass>, 2> m;  ///< first and second mass
    float restLength = 0;                  ///< target distance, world units
    float stiffness = 0;                   ///< fraction of the error removed per Satisfy
    int32_t refCounter = 0;                ///< active while above 0
    int32_t aIndex = -1;                   ///< slot in constraintRegistry, -1 while inactive
    int32_t abID = -1;                     ///< slot of the owning body, -1 for none
    int32_t index = -1;                    ///< number within the owning body, -1 for none

    /// New inactive constraint; a rest length of 0 or less takes the masses' current distance;
    /// the stiffness is stored as given.
    static std::shared_ptr<TConstraint> Create(const MassPtr& first, const MassPtr& second, float restLength,
                                               float stiffness);
    virtual int SetName(const std::string& text);
    virtual std::string GetName();
    /// Appends the constraint to the body's switched-on list and activates it, once.
    virtual int Assign(const std::shared_ptr<TBody>& body);
    /// Deactivates the constraint and drops it from the body's list, if it is there.
    virtual int Free(const std::shared_ptr<TBody>& body);
    virtual MassPtr GetMass1();
    virtual MassPtr GetMass2();
    /// A value above 0 is stored; anything else takes the current distance.
    virtual int SetRestLength(float length);
    virtual float GetRestLength();
    /// Clamped to 0..1.
    virtual int SetStiffness(float value);
    virtual float GetStiffness();
    /// Direction from the first mass to the second, degrees in -180..180.
    virtual float GetAngle();
    virtual float GetLength();
    /// Length / rest length: 1 at rest, above 1 stretched (0 for a rest length of 0).
    virtual float GetStress();
    virtual int IsActive();
    virtual int32_t GetIndex();
    virtual std::shared_ptr<TAdvBody> GetAdvBody();
    virtual int Draw();
    /// One relaxation step toward the rest length.
    virtual int Satisfy();
    virtual int AddRef();
    virtual int SubRef();
};

using ConstraintPtr = std::shared_ptr<TConstraint>;

}  // namespace kinemo
