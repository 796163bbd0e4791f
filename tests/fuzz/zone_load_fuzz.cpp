// Feeds arbitrary bytes to TZone::Load, as a stream holding up to several records one after the
// other (the way canvas files hold them). Every zone that loads is collided with a mass, saved
// and loaded again: a saved record must read back to the same record.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

using namespace kinemo;

namespace {

constexpr int kMaxRecords = 8;

std::vector<uint8_t> Saved(TZone& zone) {
    auto out = std::make_shared<TMemoryStream>();
    zone.Save(out, 0, 1);
    return out->Bytes();
}

void Exercise(TZone& zone) {
    // A mass near the first vertex meets the zone's tree and edges, whatever they hold.
    const float x = zone.area.empty() ? 0 : zone.offsetX + zone.area[0];
    const float y = zone.area.size() < 2 ? 0 : zone.offsetY + zone.area[1];
    auto mass = TMass::Create(x + 0.5f, y + 0.5f, 1, 3, 0.5f, 1);
    zone.Collide(*mass);
    TColEvent::Flush();

    const auto once = Saved(zone);
    auto again = TZone::Load(std::make_shared<TMemoryStream>(once));
    if (!again) __builtin_trap();  // a record the library wrote must load
    const auto twice = Saved(*again);
    if (twice != once) __builtin_trap();
    again->Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        TPhysics::Create(800, 600, 0.1f, 0, 2);
        return true;
    }();
    (void)started;
    auto stream = std::make_shared<TMemoryStream>(std::vector<uint8_t>(data, data + size));
    for (int k = 0; k < kMaxRecords && !stream->Eof(); ++k) {
        const int64_t before = stream->Pos();
        auto zone = TZone::Load(stream);
        if (zone) {
            if (zone->aIndex < 0) __builtin_trap();
            const size_t n = zone->origArea.size();
            if (n < 4 || n % 2 != 0 || zone->area.size() != n || !zone->quadTree) __builtin_trap();
            Exercise(*zone);
            zone->Free();
        }
        if (stream->Pos() == before) break;
    }
    // Every loaded zone was freed again, so the registry must be back to empty.
    if (zoneRegistry.highWater != 0) __builtin_trap();
    return 0;
}
