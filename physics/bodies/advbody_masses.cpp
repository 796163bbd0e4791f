// TAdvBody: the mass family.

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"

namespace kinemo {

namespace sets = detail::sets;

// Keeps a body's masses at numbered positions in mArray and stamps each added one with the body's
// aIndex and its own position. Masses are the base of the structure: constraints join them and
// rigs ride on them, so removing a mass takes its dependents along through RigRemove and
// ConRemove. Emptied positions stay in the count, so the remaining indices do not move. The other
// calls mostly look up one mass by index and forward to it, falling back to zero or an empty
// string when the position holds none.
int32_t TAdvBody::MassAdd(float x, float y, float mass, float radius, float friction, int32_t colGroup) {
    auto m = TMass::Create(x, y, mass, radius, friction, colGroup);
    const int32_t i = sets::Append(mIndex, mArray, m);
    // A failed append ends here, before the new mass is marked as belonging to the body.
    if (i < 0) return -1;
    m->abID = aIndex;
    m->index = i;
    return i;
}

int TAdvBody::MassRemove(int32_t i) {
    // Holding a shared pointer keeps the mass alive while its dependents are compared with it and
    // removed.
    MassPtr m = sets::NeedShared(mArray, i);
    if (!m) return 0;
    // Rigs on this mass go first. ConRemove below then also drops rigs that sit on another mass
    // but refer to one of the removed constraints.
    for (int32_t r = 0; r < sets::Span(rIndex, rArray); ++r) {
        const TRig* rig = rArray[static_cast<size_t>(r)].get();
        if (rig && rig->mass == m) RigRemove(r);
    }
    // Either end counts. With constraints 0-1, 1-2 and 2-3, removing mass 1 drops the first two
    // and leaves 2-3 in place.
    for (int32_t c = 0; c < sets::Span(cIndex, cArray); ++c) {
        const TConstraint* con = cArray[static_cast<size_t>(c)].get();
        if (con && (con->m[0] == m || con->m[1] == m)) ConRemove(c);
    }
    ReleaseMassAt(i);
    return 0;
}

// Clears only the mass itself and leaves constraints and rigs alone, so callers must deal with
// those first, as MassRemove does.
void TAdvBody::ReleaseMassAt(int32_t i) {
    if (TMass* m = sets::At(mArray, i)) {
        // The owner mark is cleared before the reset, since the slot may hold the last reference
        // and m is a raw pointer. Anyone still holding the mass then sees -1.
        m->abID = -1;
        mArray[static_cast<size_t>(i)].reset();
    }
}

// Gives -1 when the count is zero. The position returned may be empty, so loops up to it need
// MassExists.
int32_t TAdvBody::MassMaxIndex() {
    return mIndex - 1;
}

int TAdvBody::MassSwapIndex(int32_t i, int32_t j) {
    // The check gets the count but not the array, so it cannot tell whether the two positions are
    // filled.
    if (sets::NeedPositions(mIndex, i, j)) sets::Swap(mIndex, mArray, i, j);
    return 0;
}

int TAdvBody::MassCleanIndex() {
    sets::Clean(mIndex, mArray);
    return 0;
}

// The count is tested as well as the array, so an element beyond mIndex does not count as
// existing.
int TAdvBody::MassExists(int32_t i) {
    return i < mIndex && sets::At(mArray, i) ? 1 : 0;
}

MassPtr TAdvBody::MassGet(int32_t i) {
    return sets::NeedShared(mArray, i);
}

int TAdvBody::MassSetName(int32_t i, const std::string& text) {
    if (TMass* m = sets::Need(mArray, i)) return m->SetName(text);
    return 0;
}

std::string TAdvBody::MassGetName(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetName();
    return "";
}

int TAdvBody::MassMove(int32_t i, float dx, float dy) {
    if (TMass* m = sets::Need(mArray, i)) return m->Move(dx, dy);
    return 0;
}

int TAdvBody::MassTranslate(int32_t i, float dx, float dy) {
    if (TMass* m = sets::Need(mArray, i)) return m->Translate(dx, dy);
    return 0;
}

int TAdvBody::MassPosition(int32_t i, float x, float y) {
    if (TMass* m = sets::Need(mArray, i)) return m->Position(x, y);
    return 0;
}

float TAdvBody::MassGetPositionX(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetPositionX();
    return 0.0f;
}

float TAdvBody::MassGetPositionY(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetPositionY();
    return 0.0f;
}

// When there is no such mass, x and y keep the values the caller gave them.
int TAdvBody::MassGetPosition(int32_t i, float& x, float& y) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetPosition(x, y);
    return 0;
}

float TAdvBody::MassGetX(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetX();
    return 0.0f;
}

float TAdvBody::MassGetY(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetY();
    return 0.0f;
}

int TAdvBody::MassSetMass(int32_t i, float value) {
    if (TMass* m = sets::Need(mArray, i)) return m->SetMass(value);
    return 0;
}

float TAdvBody::MassGetMass(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetMass();
    return 0.0f;
}

int TAdvBody::MassSetRadius(int32_t i, float value) {
    if (TMass* m = sets::Need(mArray, i)) return m->SetRadius(value);
    return 0;
}

float TAdvBody::MassGetRadius(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetRadius();
    return 0.0f;
}

int TAdvBody::MassSetFriction(int32_t i, float value) {
    if (TMass* m = sets::Need(mArray, i)) return m->SetFriction(value);
    return 0;
}

float TAdvBody::MassGetFriction(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetFriction();
    return 0.0f;
}

int TAdvBody::MassFreeze(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->Freeze();
    return 0;
}

int TAdvBody::MassThaw(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->Thaw();
    return 0;
}

// Zero is also the result for a missing mass, so it does not prove that a thawed mass is there.
int TAdvBody::MassIsFrozen(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->IsFrozen();
    return 0;
}

int TAdvBody::MassSetVelocity(int32_t i, float vx, float vy) {
    if (TMass* m = sets::Need(mArray, i)) return m->SetVelocity(vx, vy);
    return 0;
}

int TAdvBody::MassAddVelocity(int32_t i, float vx, float vy) {
    if (TMass* m = sets::Need(mArray, i)) return m->AddVelocity(vx, vy);
    return 0;
}

float TAdvBody::MassGetVelocityX(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetVelocityX();
    return 0.0f;
}

float TAdvBody::MassGetVelocityY(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetVelocityY();
    return 0.0f;
}

float TAdvBody::MassGetVX(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetVX();
    return 0.0f;
}

float TAdvBody::MassGetVY(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetVY();
    return 0.0f;
}

float TAdvBody::MassGetVelocity(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetVelocity();
    return 0.0f;
}

// A missing mass reports group 0.
int32_t TAdvBody::MassGetColGroup(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->GetColGroup();
    return 0;
}

int TAdvBody::MassSetColGroup(int32_t i, int32_t group) {
    if (TMass* m = sets::Need(mArray, i)) return m->SetColGroup(group);
    return 0;
}

int TAdvBody::MassIsActive(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->IsActive();
    return 0;
}

int TAdvBody::MassDraw(int32_t i) {
    if (TMass* m = sets::Need(mArray, i)) return m->Draw();
    return 0;
}

int TAdvBody::MassDrawAll() {
    // Empty positions are skipped here, so MassDraw is called only for masses that exist.
    for (int32_t i = 0; i < sets::Span(mIndex, mArray); ++i)
        if (mArray[static_cast<size_t>(i)]) MassDraw(i);
    return 0;
}

}  // namespace kinemo
