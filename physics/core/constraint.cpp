/*
 * Pulls two masses toward a rest length and counts how many holders want that done. The first
 * AddRef activates both masses and takes a registry slot, and the SubRef that brings the count
 * back to 0 undoes both. Assign and Free move that count by one as they add the constraint to a
 * body's list or drop it. Length, angle and stress are worked out from the masses' positions at
 * each call, while the rest length is stored.
 */
#include "physics/core/constraint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "physics/bodies/advbody.h"
#include "physics/bodies/body.h"
#include "physics/core/physics.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_marks.h"
#include "physics/core/detail/relax.h"
#include "platform/assert.h"

namespace kinemo {

void ConstraintEnd::Changed() noexcept {
    ++detail::State().constraintEndChanges;
}

ConstraintPtr TConstraint::Create(const MassPtr& first, const MassPtr& second, float restLength, float stiffness) {
    auto c = std::make_shared<TConstraint>();
    c->name = "Con";
    c->m = {first, second};
    // The masses must be in place first, as a rest length of 0 or less is measured between them:
    // ends at (0, 0) and (3, 4) give 5.
    c->SetRestLength(restLength);
    c->stiffness = stiffness;
    return c;
}

int TConstraint::SetName(const std::string& text) {
    name = text;
    return 0;
}
std::string TConstraint::GetName() { return name; }

int TConstraint::Assign(const std::shared_ptr<TBody>& body) {
    if (!body || body->HoldsConstraint(this)) return 0;
    // The list takes a shared pointer, so a constraint that cannot give one of itself stays
    // unassigned and uncounted.
    ConstraintPtr self = SelfAs<TConstraint>();
    if (!self) return 0;
    body->AppendConstraint(self);
    AddRef();
    return 0;
}

int TConstraint::Free(const std::shared_ptr<TBody>& body) {
    if (!body || !body->HoldsConstraint(this)) return 0;
    // The body's list may hold the last reference; keep the constraint alive until done.
    ConstraintPtr self = SelfAs<TConstraint>();
    SubRef();
    body->DropConstraint(this);
    return 0;
}

MassPtr TConstraint::GetMass1() { return m[0]; }
MassPtr TConstraint::GetMass2() { return m[1]; }

int TConstraint::SetRestLength(float length) {
    restLength = length > 0 ? length : GetLength();
    return 0;
}
float TConstraint::GetRestLength() { return restLength; }

int TConstraint::SetStiffness(float value) {
    // The argument order turns a NaN into 0, because max returns its first argument when the
    // comparison fails; 1.7 becomes 1 and -0.5 becomes 0.
    stiffness = std::min(1.0f, std::max(0.0f, value));
    return 0;
}
float TConstraint::GetStiffness() { return stiffness; }

float TConstraint::GetAngle() {
    if (!m[0] || !m[1]) return 0;
    return std::atan2(m[1]->posY - m[0]->posY, m[1]->posX - m[0]->posX) * (180.0f / std::numbers::pi_v<float>);
}

float TConstraint::GetLength() {
    if (!m[0] || !m[1]) return 0;
    const float dx = m[0]->posX - m[1]->posX, dy = m[0]->posY - m[1]->posY;
    return std::sqrt(dx * dx + dy * dy);
}

float TConstraint::GetStress() {
    // A rest length of 0 (two masses at one point when it was taken) has no stress to speak of.
    return restLength != 0 ? GetLength() / restLength : 0.0f;
}

int TConstraint::IsActive() { return refCounter > 0 ? 1 : 0; }
int32_t TConstraint::GetIndex() { return index; }

std::shared_ptr<TAdvBody> TConstraint::GetAdvBody() {
    if (abID >= bodyRegistry.highWater || !bodyRegistry.At(abID)) return nullptr;
    std::shared_ptr<TAdvBody> body = bodyRegistry.slots[static_cast<size_t>(abID)];
    // As for a mass: after a new world the number may name another body.
    return body->ConExists(index) && body->ConGet(index).get() == this ? body : nullptr;
}

int TConstraint::Draw() {
    if (m[0] && m[1]) TPhysics::DrawLine(m[0]->posX, m[0]->posY, m[1]->posX, m[1]->posY);
    return 0;
}

int TConstraint::Satisfy() {
    detail::Relax(*this);
    // Relaxing may have moved either mass, so both are reported afterwards, by slot number.
    if (m[0]) detail::MassMoved(m[0]->aIndex);
    if (m[1]) detail::MassMoved(m[1]->aIndex);
    return 0;
}

int TConstraint::AddRef() {
    // Only the step from 0 to 1 touches the masses: with two bodies holding the constraint the
    // count is 2, yet each end was activated once.
    if (refCounter == 0) {
        if (m[0]) m[0]->AddRef();
        if (m[1]) m[1]->AddRef();
        if (ConstraintPtr self = SelfAs<TConstraint>()) constraintRegistry.TakeSlot(self);
    }
    ++refCounter;
    return 0;
}

int TConstraint::SubRef() {
    // An unbalanced call gives nothing back.
    KINEMO_ASSERT(refCounter > 0 && "each SubRef of a constraint must follow an AddRef");
    if (refCounter <= 0) return 0;
    if (--refCounter == 0) {
        if (m[0]) m[0]->SubRef();
        if (m[1]) m[1]->SubRef();
        constraintRegistry.ReleaseSlot(*this);
    }
    return 0;
}

}  // namespace kinemo
