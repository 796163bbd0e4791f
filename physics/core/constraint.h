#pragma once
// Distance constraints: pull or push two masses toward a rest length.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "physics/core/mass.h"
#include "platform/object.h"

namespace kinemo {

class TBody;
class TAdvBody;

/// A constraint's hold on one of its masses: a shared pointer to the mass, and a plain one
/// wherever a MassPtr is read. Setting it (`c->m[1] = other`, `c->m = {a, b}`, reset, swap) also
/// tells the step that the masses of its constraints changed, so that what it keeps about them
/// (the order it relaxes them in) is worked out anew; reading costs nothing more.
class ConstraintEnd : public std::shared_ptr<TMass> {
public:
    ConstraintEnd() = default;
    ConstraintEnd(std::shared_ptr<TMass> mass) : std::shared_ptr<TMass>(std::move(mass)) {}  // NOLINT: implicit, as a MassPtr
    ConstraintEnd(const ConstraintEnd&) = default;
    ConstraintEnd(ConstraintEnd&&) noexcept = default;
    ~ConstraintEnd() = default;

    ConstraintEnd& operator=(const ConstraintEnd& other) { return Set(other); }
    ConstraintEnd& operator=(ConstraintEnd&& other) noexcept { return Set(std::move(other)); }
    ConstraintEnd& operator=(std::shared_ptr<TMass> mass) noexcept { return Set(std::move(mass)); }
    void reset() noexcept { Set(nullptr); }
    void swap(ConstraintEnd& other) noexcept {
        Changed();
        std::shared_ptr<TMass>::swap(other);
    }

private:
    ConstraintEnd& Set(std::shared_ptr<TMass> mass) noexcept {
        Changed();
        std::shared_ptr<TMass>::operator=(std::move(mass));
        return *this;
    }
    static void Changed() noexcept;
};

/// A distance constraint: pulls or pushes two masses toward a rest length. While active it holds
/// one activation of each of its masses.
class TConstraint : public TObject {
public:
    std::string name;                      ///< free text; "" on plain construction, "Con" after Create
    std::array<ConstraintEnd, 2> m;        ///< first and second mass; none on plain construction
    float restLength = 0;                  ///< target distance, world units
    float stiffness = 0;                   ///< fraction of the error removed per Satisfy, 0..1 (Create stores any value)
    int32_t refCounter = 0;                ///< activation count, >= 0; active while above 0
    int32_t aIndex = -1;                   ///< slot in constraintRegistry, -1 while inactive
    int32_t abID = -1;                     ///< slot of the owning body, -1 for none
    int32_t index = -1;                    ///< number within the owning body, -1 for none

    /// New inactive constraint; a rest length of 0 or less takes the masses' current distance;
    /// the stiffness is stored as given.
    static std::shared_ptr<TConstraint> Create(const MassPtr& first, const MassPtr& second, float restLength,
                                               float stiffness);
    /// Stores the name. Returns 0.
    virtual int SetName(const std::string& text);
    /// The name; "" when none was given.
    virtual std::string GetName();
    /// Appends the constraint to the body's switched-on list and activates it, once; nothing for
    /// none or a body that already holds it. Returns 0.
    virtual int Assign(const std::shared_ptr<TBody>& body);
    /// Deactivates the constraint and drops it from the body's list; nothing when the body does
    /// not hold it. Returns 0.
    virtual int Free(const std::shared_ptr<TBody>& body);
    /// The first mass, or none.
    virtual MassPtr GetMass1();
    /// The second mass, or none.
    virtual MassPtr GetMass2();
    /// A length above 0 (world units) is stored; anything else takes the current distance.
    /// Returns 0.
    virtual int SetRestLength(float length);
    /// Rest length, world units.
    virtual float GetRestLength();
    /// Stores the stiffness clamped to 0..1. Returns 0.
    virtual int SetStiffness(float value);
    /// Stiffness as stored (0..1 unless Create or a file gave another value).
    virtual float GetStiffness();
    /// Direction from the first mass to the second, degrees in -180..180; 0 without both masses.
    virtual float GetAngle();
    /// Current distance between the masses, world units; 0 without both masses.
    virtual float GetLength();
    /// Length / rest length: 1 at rest, above 1 stretched (0 for a rest length of 0).
    virtual float GetStress();
    /// 1 while active (activation count above 0), else 0.
    virtual int IsActive();
    /// Number within the owning body, -1 for none.
    virtual int32_t GetIndex();
    /// The owning body, or none (no body, or a body already freed).
    virtual std::shared_ptr<TAdvBody> GetAdvBody();
    /// Draws the line between the two masses in world coordinates, current colour. Returns 0.
    virtual int Draw();
    /// One relaxation step toward the rest length; nothing when both masses are frozen. Returns 0.
    virtual int Satisfy();
    /// Counts one activation; the first activates both masses and takes a slot in
    /// constraintRegistry. Returns 0.
    virtual int AddRef();
    /// Gives one activation back; the last releases both masses and the slot. A call with no
    /// activation left is reported and does nothing. Returns 0.
    virtual int SubRef();
};

/// Shared handle to a constraint; empty for none.
using ConstraintPtr = std::shared_ptr<TConstraint>;

}  // namespace kinemo
