// Bulk reads for programs and bindings that want many values at once: every record of the last
// step, and the positions of a body's masses, each copied into the caller's array in one call
// instead of one call (and one handle) per value.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "physics/core/detail/library_state.h"
#include "physics/flat/kinemo_c_args.h"

using kinemo::capi::Call;

namespace {

int32_t Clamped(size_t count) {
    return static_cast<int32_t>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
}

// An array given as pointer and capacity: null is allowed only with capacity 0 (to ask the count).
bool ArrayOk(Call& call, const char* name, const void* out, int32_t capacity) {
    if (capacity >= 0 && (capacity == 0 || out)) return true;
    call.Fail(KM_ERROR_NULL_ARGUMENT, name, "is a null array or a negative capacity");
    return false;
}

}  // namespace

int32_t kmWorldGetEvents(kmEventRecord* out, int32_t capacity) {
    Call call("kmWorldGetEvents");
    if (!ArrayOk(call, "out", out, capacity)) return 0;
    const auto& events = kinemo::detail::State().events;
    const size_t copied = std::min(events.records.size(), static_cast<size_t>(capacity));
    size_t k = 0;
    events.ForEachRecord([&](int32_t kind, const kinemo::TObject* obj1, const kinemo::TObject* obj2, float x, float y,
                             float force) {
        if (k < copied) out[k++] = kmEventRecord{kind, x, y, force, kinemo::capi::Identity(obj1), kinemo::capi::Identity(obj2)};
    });
    return Clamped(events.records.size());
}

int32_t kmAdvBodyGetPositions(kmAdvBody body, float* xy, float* oldXy, int32_t capacity) {
    Call call("kmAdvBodyGetPositions");
    kinemo::capi::In<kinemo::flat::AdvBody> in(call, "body", body);
    if (call.Failed()) return 0;
    if (!ArrayOk(call, "xy", xy ? xy : oldXy, capacity)) return 0;
    kinemo::TAdvBody& b = *in.Get();
    const int32_t count = b.MassMaxIndex() + 1;
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (int32_t i = 0; i < std::min(count, capacity); ++i) {
        const kinemo::MassPtr mass = b.MassExists(i) ? b.MassGet(i) : nullptr;
        const size_t at = static_cast<size_t>(i) * 2;
        if (xy) {
            xy[at] = mass ? mass->posX : none;
            xy[at + 1] = mass ? mass->posY : none;
        }
        if (oldXy) {
            oldXy[at] = mass ? mass->oldPosX : none;
            oldXy[at + 1] = mass ? mass->oldPosY : none;
        }
    }
    return count;
}
