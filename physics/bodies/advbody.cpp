// TAdvBody: construction, the body number, and the operations on the whole body.

#include "physics/bodies/advbody.h"

#include "physics/bodies/detail/advbody_sets.h"
#include "physics/core/detail/library_state.h"

namespace kinemo {

namespace sets = detail::sets;

std::shared_ptr<TAdvBody> TAdvBody::New() {
    auto body = std::make_shared<TAdvBody>();
    // Before the first world the registry has no slots; TakeSlot then makes its table itself.
    bodyRegistry.TakeSlot(body);
    return body;
}

std::shared_ptr<TBody> TAdvBody::Self() {
    return SelfAs<TBody>();
}

int TAdvBody::Free() {
    if (aIndex < 0) return 0;
    // The registry may hold the last reference; keep the body alive until Free returns.
    auto keep = SelfAs<TAdvBody>();

    for (int32_t i = 0; i < sets::Span(rIndex, rArray); ++i)
        if (rArray[static_cast<size_t>(i)]) RigRemove(i);
    // With every rig gone, removing an image, constraint or mass finds nothing more to take
    // along, so the per-element scans of the cascades are skipped: a large body frees in linear
    // time instead of masses x constraints.
    for (auto& image : iArray) image.reset();
    for (int32_t i = 0; i < sets::Span(cIndex, cArray); ++i) ReleaseConstraintAt(i);
    for (int32_t i = 0; i < sets::Span(mIndex, mArray); ++i) ReleaseMassAt(i);
    DeActivate();
    bodyRegistry.ReleaseSlot(*this);
    return 0;
}

int TAdvBody::CleanIndex() {
    MassCleanIndex();
    ConCleanIndex();
    RigCleanIndex();
    ImageCleanIndex();
    return 0;
}

int TAdvBody::Activate() {
    auto self = Self();
    for (int32_t i = 0; i < sets::Span(cIndex, cArray); ++i)
        if (auto con = cArray[static_cast<size_t>(i)]) con->Assign(self);
    return 0;
}

int TAdvBody::DeActivate() {
    auto self = Self();
    for (int32_t i = 0; i < sets::Span(cIndex, cArray); ++i)
        if (auto con = cArray[static_cast<size_t>(i)]) con->Free(self);
    return 0;
}

int TAdvBody::Draw() {
    for (int32_t i = 0; i < sets::Span(rIndex, rArray); ++i)
        if (rArray[static_cast<size_t>(i)]) RigDraw(i);
    return 0;
}

}  // namespace kinemo
