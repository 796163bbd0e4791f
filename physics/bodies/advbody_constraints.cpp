// TAdvBody: the constraint family.

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"

namespace kinemo {

namespace sets = detail::sets;

// Keeps a body's constraints at numbered positions in cArray, with cIndex counting the positions,
// empty ones included. A constraint joins two masses looked up in mArray, and rigs may ride on it,
// so removal drops those rigs first and then releases the constraint. Removal empties the position
// without shifting the others, so indices held elsewhere stay valid. The per-constraint calls look
// the element up and forward to it, with zero or an empty string as the result when there is none.
int TAdvBody::ConAddAll(float stiffness) {
    // Only pairs of two different masses: ConAdd would refuse the others.
    const int32_t n = sets::Span(mIndex, mArray);  // positions beyond the array are empty
    for (int32_t i = 0; i < n; ++i) {
        if (!mArray[static_cast<size_t>(i)]) continue;
        // Starting at i + 1 visits each pair once: four masses give 3 + 2 + 1 = 6 constraints.
        // Pairs that are already joined are not skipped, so a second call adds a second set.
        for (int32_t j = i + 1; j < n; ++j)
            if (mArray[static_cast<size_t>(j)]) ConAdd(i, j, -1.0f, stiffness);
    }
    return 0;
}

// Returns the new position, or -1 when a mass is missing, both indices are equal or the append
// fails.
int32_t TAdvBody::ConAdd(int32_t m1, int32_t m2, float restLength, float stiffness) {
    MassPtr first = sets::NeedShared(mArray, m1);
    MassPtr second = first ? sets::NeedShared(mArray, m2) : nullptr;
    if (!first || !second || m1 == m2) return -1;
    auto con = TConstraint::Create(first, second, restLength, stiffness);
    const int32_t i = sets::Append(cIndex, cArray, con);
    if (i < 0) return -1;
    // The position is known only after the append, so owner and index are stamped here.
    con->abID = aIndex;
    con->index = i;
    return i;
}

int TAdvBody::ConRemove(int32_t i) {
    ConstraintPtr con = sets::NeedShared(cArray, i);
    if (!con) return 0;
    // RigRemove empties its slot in place, so the walk can go on while rigs disappear.
    for (int32_t r = 0; r < sets::Span(rIndex, rArray); ++r) {
        const TRig* rig = rArray[static_cast<size_t>(r)].get();
        if (rig && rig->con == con) RigRemove(r);
    }
    ReleaseConstraintAt(i);
    return 0;
}

void TAdvBody::ReleaseConstraintAt(int32_t i) {
    // The local shared pointer keeps the constraint alive through Free and the reset of its slot.
    ConstraintPtr con = sets::Get(cArray, i);
    if (!con) return;
    con->Free(Self());
    con->abID = -1;
    cArray[static_cast<size_t>(i)].reset();
}

// Counts positions, not constraints: with cIndex 3 the result is 2, even if position 2 has been
// emptied.
int32_t TAdvBody::ConMaxIndex() {
    return cIndex - 1;
}

int TAdvBody::ConSwapIndex(int32_t i, int32_t j) {
    if (sets::NeedPositions(cIndex, i, j)) sets::Swap(cIndex, cArray, i, j);
    return 0;
}

int TAdvBody::ConCleanIndex() {
    sets::Clean(cIndex, cArray);
    return 0;
}

int TAdvBody::ConExists(int32_t i) {
    return i < cIndex && sets::At(cArray, i) ? 1 : 0;
}

ConstraintPtr TAdvBody::ConGet(int32_t i) {
    return sets::NeedShared(cArray, i);
}

int TAdvBody::ConSetName(int32_t i, const std::string& text) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->SetName(text);
    return 0;
}

std::string TAdvBody::ConGetName(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->GetName();
    return "";
}

int TAdvBody::ConAssign(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->Assign(Self());
    return 0;
}

// Unlike ConRemove, this neither empties the slot nor drops the rigs that ride on the constraint.
int TAdvBody::ConFree(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->Free(Self());
    return 0;
}

// A result of -1 means this end has no mass, while a missing constraint gives 0.
int32_t TAdvBody::ConGetMass1(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->m[0] ? c->m[0]->index : -1;
    return 0;
}

int32_t TAdvBody::ConGetMass2(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->m[1] ? c->m[1]->index : -1;
    return 0;
}

int TAdvBody::ConSetRestLength(int32_t i, float length) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->SetRestLength(length);
    return 0;
}

float TAdvBody::ConGetRestLength(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->GetRestLength();
    return 0.0f;
}

int TAdvBody::ConSetStiffness(int32_t i, float value) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->SetStiffness(value);
    return 0;
}

float TAdvBody::ConGetStiffness(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->GetStiffness();
    return 0.0f;
}

float TAdvBody::ConGetAngle(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->GetAngle();
    return 0.0f;
}

float TAdvBody::ConGetLength(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->GetLength();
    return 0.0f;
}

float TAdvBody::ConGetStress(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->GetStress();
    return 0.0f;
}

int TAdvBody::ConDraw(int32_t i) {
    if (TConstraint* c = sets::Need(cArray, i)) return c->Draw();
    return 0;
}

int TAdvBody::ConDrawAll() {
    for (int32_t i = 0; i < sets::Span(cIndex, cArray); ++i)
        if (cArray[static_cast<size_t>(i)]) ConDraw(i);
    return 0;
}

}  // namespace kinemo
