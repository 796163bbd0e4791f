// The C side of the world's queries (kmPhysicsQueryPoint, kmPhysicsQueryBox, kmPhysicsRayCast,
// kmPhysicsRayCastAll). The functions themselves are made from their lines of flat_table.h like
// every table function; what is theirs alone is how their answers reach C: lists written through
// the caller's pointers, and kmRayHit structs with new handles. The rules of the queries are in
// docs/queries.md; what they do with arguments that are not finite is the library's (-1 and
// KM_ERROR_CHECK, through the check handler).

#include <algorithm>
#include <cstddef>

#include "physics/flat/kinemo_c_args.h"

namespace kinemo::capi {

namespace {

// A new list of the objects, or 0 when there are none, as the collision queries give.
template <class T>
kmList ListOf(const std::vector<std::shared_ptr<T>>& objects) {
    if (objects.empty()) return nullptr;
    auto list = std::make_shared<THandleList>();
    list->items.assign(objects.begin(), objects.end());
    return Shared().handles.Add(std::move(list));
}

kmRayHit ToC(const TRayHit& hit) {
    kmRayHit out;
    out.mass = hit.mass ? Shared().handles.Add(hit.mass) : nullptr;
    out.zone = hit.zone ? Shared().handles.Add(hit.zone) : nullptr;
    out.x = hit.x;
    out.y = hit.y;
    out.normalX = hit.normalX;
    out.normalY = hit.normalY;
    out.fraction = hit.fraction;
    return out;
}

}  // namespace

QueryOutIn::QueryOutIn(Call&, const char*, kmList* masses, kmList* zones) : masses(masses), zones(zones) {}

void QueryOutIn::Give() {
    if (masses) *masses = ListOf(value.masses);
    if (zones) *zones = ListOf(value.zones);
}

RayHitOutIn::RayHitOutIn(Call&, const char*, kmRayHit* target) : target(target) {}

void RayHitOutIn::Give() {
    // Only a hit is written: a ray that met nothing leaves the caller's struct as it was.
    if (target && (value.mass || value.zone)) *target = ToC(value);
}

RayHitsOutIn::RayHitsOutIn(Call& call, const char* name, kmRayHit* out, int32_t capacity)
    : out(out), capacity(capacity) {
    if (capacity < 0 || (capacity > 0 && !out))
        call.Fail(KM_ERROR_NULL_ARGUMENT, name, "is a null array or a negative capacity");
}

void RayHitsOutIn::Give() {
    if (!out) return;
    const size_t copied = std::min(value.size(), static_cast<size_t>(capacity));
    for (size_t k = 0; k < copied; ++k) out[k] = ToC(value[k]);
}

}  // namespace kinemo::capi
