// A mass against the active zones.

#include "physics/core/detail/zone_contacts.h"

#include <cstdint>

#include "physics/core/mass.h"
#include "physics/zones/zone.h"

namespace kinemo::detail {

// The same as asking every zone, visiting only the zones the broad phase names: the others
// cannot act on the mass, and those it names come in slot order.
void CollideZones(TMass& m) {
    const int32_t limit = zoneRegistry.Limit();
    if (limit <= 0 || m.frozen || m.colGroup == 0) return;
    CollideZonesWith(m, limit, zoneBroadPhase.enabled ? zoneBroadPhase.Query(m, 0, limit) : nullptr, nullptr,
                     [](TZone& zone, TMass& mass) { zone.Collide(mass); });
}

bool ReadyZoneCells(ZoneCells& cells, const TPhysics& w, float largestRadius) {
    if (zoneRegistry.Limit() <= 0) return false;
    cells.Begin(w, largestRadius, zoneRegistry.Limit());
#if KINEMO_VALIDATE
    cells.Validate();
#endif
    return true;
}

}  // namespace kinemo::detail
