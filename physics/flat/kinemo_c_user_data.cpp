/*
 * Keeps one pointer per object in a map keyed by the object's address, with a weak reference that
 * tells whether the address still means the same object. Setting also triggers the removal of dead
 * entries; reading leaves the map as it is.
 */
#include "physics/flat/kinemo_c_user_data.h"

#include <algorithm>

#include "physics/flat/kinemo_c_args.h"

namespace kinemo::capi {

void UserData::Set(const ObjectPtr& object, void* data) {
    if (!data) {
        entries.erase(object.get());
        return;
    }
    // Overwriting replaces the weak reference too, so an entry left by a dead object at this
    // address now belongs to the new one.
    entries[object.get()] = Entry{object, data};
    if (entries.size() >= sweepAt) SweepDead();
}

void* UserData::Get(const TObject* object) const {
    const auto found = entries.find(object);
    if (found == entries.end() || found->second.object.lock().get() != object) return nullptr;
    return found->second.data;
}

// What survives sets the next threshold: 100 entries left give 200, while 10 left give the floor
// of 64.
void UserData::SweepDead() {
    std::erase_if(entries, [](const auto& entry) { return entry.second.object.expired(); });
    // Doubling keeps the sweeps' cost per Set constant while the entries stay within twice the
    // objects that have data.
    sweepAt = std::max<size_t>(64, entries.size() * 2);
}

}  // namespace kinemo::capi

int32_t kmSetUserData(kmHandle object, void* data) {
    kinemo::capi::Call call("kmSetUserData");
    kinemo::capi::In<kinemo::flat::Object> in(call, "object", object);
    if (!call.Failed()) kinemo::capi::Shared().userData.Set(in.Get(), data);
    return 0;
}

void* kmGetUserData(kmHandle object) {
    kinemo::capi::Call call("kmGetUserData");
    kinemo::capi::In<kinemo::flat::Object> in(call, "object", object);
    return call.Failed() ? nullptr : kinemo::capi::Shared().userData.Get(in.Get().get());
}
