// TAdvBody::Copy: a deep copy of the structure that shares the pictures.

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"
#include "physics/bodies/detail/group_replacement.h"

namespace kinemo {

namespace sets = detail::sets;

namespace {

// The copy of a source element: the element at the same index of the copy, provided the source
// element really sits at its index in the source body.
template <class T>
std::shared_ptr<T> CopyOf(const sets::Array<T>& source, const sets::Array<T>& copy, const T* element) {
    if (!element || sets::At(source, element->index) != element) return nullptr;
    return sets::Get(copy, element->index);
}

}  // namespace

std::shared_ptr<TAdvBody> TAdvBody::Copy(int32_t activate) {
    auto copy = New();
    TAdvBody& c = *copy;
    c.SetName(name);
    c.mIndex = mIndex;
    c.cIndex = cIndex;
    c.iIndex = iIndex;
    c.rIndex = rIndex;
    // Exactly count positions, or fewer when this body's array ends earlier (the rest is empty).
    c.mArray.resize(static_cast<size_t>(sets::Span(mIndex, mArray)));
    c.cArray.resize(static_cast<size_t>(sets::Span(cIndex, cArray)));
    c.iArray.assign(iArray.begin(), iArray.begin() + sets::Span(iIndex, iArray));
    c.rArray.resize(static_cast<size_t>(sets::Span(rIndex, rArray)));

    detail::TGroupReplacement groups;
    for (size_t j = 0; j < c.mArray.size(); ++j) {
        if (!mArray[j]) continue;
        MassPtr m = mArray[j]->Copy();
        groups.Apply(*m, m->GetColGroup());
        m->abID = c.aIndex;
        m->index = static_cast<int32_t>(j);
        c.mArray[j] = std::move(m);
    }

    for (size_t j = 0; j < c.cArray.size(); ++j) {
        const TConstraint* con = cArray[j].get();
        if (!con) continue;
        MassPtr m1 = CopyOf(mArray, c.mArray, con->m[0].get());
        MassPtr m2 = CopyOf(mArray, c.mArray, con->m[1].get());
        if (!m1 || !m2) continue;
        auto nc = TConstraint::Create(m1, m2, con->restLength, con->stiffness);
        nc->SetName(con->name);
        nc->abID = c.aIndex;
        nc->index = static_cast<int32_t>(j);
        c.cArray[j] = std::move(nc);
    }

    for (size_t j = 0; j < c.rArray.size(); ++j) {
        TRig* rig = rArray[j].get();
        if (!rig) continue;
        // A rig that rides on an element of another body has nothing to ride on in the copy.
        MassPtr m = CopyOf(mArray, c.mArray, rig->mass.get());
        ConstraintPtr con = CopyOf(cArray, c.cArray, rig->con.get());
        if (!m || (rig->con && !con)) continue;
        auto nr = TRig::Create(rig->image, m, con, rig->angle);
        nr->SetName(rig->name);
        nr->SetScale(rig->scaleX, rig->scaleY);
        int32_t r, g, b;
        RigGetColor(static_cast<int32_t>(j), r, g, b);
        nr->SetColor(r, g, b);
        nr->SetAlpha(rig->alpha);
        nr->SetBlend(rig->blend);
        nr->abID = c.aIndex;
        nr->index = static_cast<int32_t>(j);
        c.rArray[j] = std::move(nr);
    }

    if (activate) copy->Activate();
    return copy;
}

}  // namespace kinemo
