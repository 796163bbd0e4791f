// A mass against the active zones.

#include "physics/core/detail/zone_contacts.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/zone_cells.h"
#include "physics/core/mass.h"
#include "physics/zones/zone.h"
#include "physics/zones/detail/zone_broad_phase.h"

namespace kinemo::detail {

namespace {

// A zone in slot k that may meet the mass: present, in a group, and not in the mass's group.
TZone* ZoneThatMeets(int32_t k, const TMass& m) {
    TZone* zone = zoneRegistry.At(k);
    // Groups are compared as numbers: the mass keeps its group as a float.
    if (!zone || zone->colGroup == 0 || static_cast<double>(zone->colGroup) == static_cast<double>(m.colGroup))
        return nullptr;
    return zone;
}

// Zone slots from..limit-1 in order, each asked whether it touches the mass.
void CollideEveryZone(TMass& m, int32_t from, int32_t limit) {
    for (int32_t k = from; k < limit; ++k) {
        // Checked per zone: a hook run by the previous contact may have frozen the mass.
        if (m.frozen || m.colGroup == 0) return;
        if (TZone* zone = ZoneThatMeets(k, m)) zone->Collide(m);
    }
}

// What the broad phase's answer for a mass depends on; when any of it differs after a contact,
// the candidates left are asked for again from the mass's new state.
struct ZoneQueryState {
    uint32_t x, y, radius;
    uint64_t generation;

    explicit ZoneQueryState(const TMass& m)
        : x(std::bit_cast<uint32_t>(m.posX)),
          y(std::bit_cast<uint32_t>(m.posY)),
          radius(std::bit_cast<uint32_t>(m.radius)),
          generation(zoneBroadPhase.Generation()) {}
    bool operator==(const ZoneQueryState&) const = default;
};

}  // namespace

// The same as asking every zone, visiting only the zones the broad phase names: the others
// cannot act on the mass, and those it names come in slot order.
void CollideZones(TMass& m) {
    const int32_t limit = zoneRegistry.Limit();
    if (limit <= 0 || m.frozen || m.colGroup == 0) return;
    CollideZones(m, limit, zoneBroadPhase.enabled ? zoneBroadPhase.Query(m, 0, limit) : nullptr);
}

void CollideZones(TMass& m, int32_t limit, const std::vector<int32_t>* candidates, ZoneCells* cells) {
    int32_t from = 0;
    for (;;) {
        if (!candidates) return CollideEveryZone(m, from, limit);
        from = limit;
        for (const int32_t k : *candidates) {
            if (m.frozen || m.colGroup == 0) return;
            TZone* zone = ZoneThatMeets(k, m);
            if (!zone) continue;
            const ZoneQueryState before(m);
            zone->Collide(m);
            // The mass moved, zones changed or a hook stepped the world: the rest of this list
            // may be wrong, so ask again for the slots after this one.
            if (!(ZoneQueryState(m) == before)) {
                from = k + 1;
                break;
            }
        }
        if (from >= limit || m.frozen || m.colGroup == 0) return;
        if (!zoneBroadPhase.enabled) {
            candidates = nullptr;
        } else {
            candidates = cells ? cells->Near(m.posX, m.posY, m.radius, from, limit)
                               : zoneBroadPhase.Query(m, from, limit);
        }
    }
}

}  // namespace kinemo::detail
