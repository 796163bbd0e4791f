// TAdvBody: the rig family.

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"

namespace kinemo {

namespace sets = detail::sets;

// Keeps a body's rigs, each of which ties a picture to a mass and optionally to a constraint.
// Callers name these parts by index, and the code resolves them in iArray, mArray and cArray
// before handing the pointers to the rig. Because a rig holds pointers, the getters translate
// back: masses and constraints carry their index, whereas a picture has to be searched for. The
// removal methods of the other families call RigRemove for the rigs that depend on the removed
// element.
int32_t TAdvBody::RigAdd(int32_t image, int32_t mass, int32_t con, float angle) {
    ImagePtr picture = sets::NeedShared(iArray, image);
    MassPtr m = picture ? sets::NeedShared(mArray, mass) : nullptr;
    if (!picture || !m) return -1;
    // A negative con asks for a rig without a constraint. An index that finds none also passes
    // null, and the rig is still created.
    auto rig = TRig::Create(picture, m, con < 0 ? nullptr : sets::NeedShared(cArray, con), angle);
    const int32_t i = sets::Append(rIndex, rArray, rig);
    if (i < 0) return -1;
    rig->abID = aIndex;
    rig->index = i;
    return i;
}

// Leaves rIndex and the other slots as they are, which the removal loops in MassRemove, ConRemove
// and ImageRemove rely on.
int TAdvBody::RigRemove(int32_t i) {
    TRig* rig = sets::Need(rArray, i);
    if (!rig) return 0;
    // Must come before the reset, which may destroy the rig that this raw pointer refers to.
    rig->abID = -1;
    rArray[static_cast<size_t>(i)].reset();
    return 0;
}

int32_t TAdvBody::RigMaxIndex() {
    return rIndex - 1;
}

int TAdvBody::RigSwapIndex(int32_t i, int32_t j) {
    if (sets::NeedPositions(rIndex, i, j)) sets::Swap(rIndex, rArray, i, j);
    return 0;
}

int TAdvBody::RigCleanIndex() {
    sets::Clean(rIndex, rArray);
    return 0;
}

int TAdvBody::RigExists(int32_t i) {
    return i < rIndex && sets::At(rArray, i) ? 1 : 0;
}

RigPtr TAdvBody::RigGet(int32_t i) {
    return sets::NeedShared(rArray, i);
}

int TAdvBody::RigSetName(int32_t i, const std::string& text) {
    if (TRig* r = sets::Need(rArray, i)) return r->SetName(text);
    return 0;
}

std::string TAdvBody::RigGetName(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return r->GetName();
    return "";
}

int TAdvBody::RigSetImage(int32_t i, int32_t image) {
    TRig* r = sets::Need(rArray, i);
    ImagePtr picture = r ? sets::NeedShared(iArray, image) : nullptr;
    // A picture is looked up only when the rig exists, so a non-null picture also proves that r is
    // valid.
    if (picture) return r->SetImage(picture);
    return 0;
}

// Compares pointers and returns the lowest match: a picture at positions 1 and 3 gives 1. A
// picture that is not in this body gives -1.
int32_t TAdvBody::ImageIndexOf(const TImage* image) const {
    if (!image) return -1;
    for (int32_t k = 0; k < sets::Span(iIndex, iArray); ++k)
        if (iArray[static_cast<size_t>(k)].get() == image) return k;
    return -1;
}

int32_t TAdvBody::RigGetImage(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return ImageIndexOf(r->image.get());
    return 0;
}

// If either index finds nothing, the rig keeps the mass it had.
int TAdvBody::RigSetMass(int32_t i, int32_t mass) {
    TRig* r = sets::Need(rArray, i);
    MassPtr m = r ? sets::NeedShared(mArray, mass) : nullptr;
    if (m) return r->SetMass(m);
    return 0;
}

int32_t TAdvBody::RigGetMass(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return r->mass ? r->mass->index : -1;
    return 0;
}

int TAdvBody::RigSetConstraint(int32_t i, int32_t con) {
    // A negative index, or one without a constraint, hands null to the rig.
    if (TRig* r = sets::Need(rArray, i)) return r->SetConstraint(con < 0 ? nullptr : sets::NeedShared(cArray, con));
    return 0;
}

int32_t TAdvBody::RigGetConstraint(int32_t i) {
    // Here -1 means the rig has no constraint, while a missing rig gives 0.
    if (TRig* r = sets::Need(rArray, i)) return r->con ? r->con->index : -1;
    return 0;
}

int TAdvBody::RigSetAngle(int32_t i, float degrees) {
    if (TRig* r = sets::Need(rArray, i)) return r->SetAngle(degrees);
    return 0;
}

float TAdvBody::RigGetAngle(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return r->GetAngle();
    return 0.0f;
}

int TAdvBody::RigSetScale(int32_t i, float x, float y) {
    if (TRig* r = sets::Need(rArray, i)) return r->SetScale(x, y);
    return 0;
}

// Without a rig, x and y are left as the caller set them.
int TAdvBody::RigGetScale(int32_t i, float& x, float& y) {
    if (TRig* r = sets::Need(rArray, i)) return r->GetScale(x, y);
    return 0;
}

int TAdvBody::RigSetColor(int32_t i, int32_t red, int32_t green, int32_t blue) {
    if (TRig* r = sets::Need(rArray, i)) return r->SetColor(red, green, blue);
    return 0;
}

// The three outputs are written only if the rig exists; Copy calls this after finding the rig.
int TAdvBody::RigGetColor(int32_t i, int32_t& red, int32_t& green, int32_t& blue) {
    if (TRig* r = sets::Need(rArray, i)) return r->GetColor(red, green, blue);
    return 0;
}

int TAdvBody::RigSetAlpha(int32_t i, float value) {
    if (TRig* r = sets::Need(rArray, i)) return r->SetAlpha(value);
    return 0;
}

// A missing rig reads as 0, the same as a rig whose alpha is 0.
float TAdvBody::RigGetAlpha(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return r->GetAlpha();
    return 0.0f;
}

int TAdvBody::RigSetBlend(int32_t i, int32_t mode) {
    if (TRig* r = sets::Need(rArray, i)) return r->SetBlend(mode);
    return 0;
}

int32_t TAdvBody::RigGetBlend(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return r->GetBlend();
    return 0;
}

int TAdvBody::RigDraw(int32_t i) {
    if (TRig* r = sets::Need(rArray, i)) return r->Draw();
    return 0;
}

}  // namespace kinemo
