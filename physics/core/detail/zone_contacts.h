#ifndef KINEMO_PHYSICS_CORE_DETAIL_ZONE_CONTACTS_H
#define KINEMO_PHYSICS_CORE_DETAIL_ZONE_CONTACTS_H
// A mass against the active zones, as the step asks it (internal to the library).

#include <bit>
#include <cstdint>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/zone_cells.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "physics/zones/detail/zone_hit.h"
#include "physics/zones/zone.h"

namespace kinemo {

class TMass;

namespace detail {

/// Lets every active zone that may meet the mass act on it, in slot order: a zone in a group
/// other than 0 and the mass's own, named by the zones' broad phase while it is enabled. Stops
/// as soon as the mass is frozen or in group 0 (a hook run by a contact may make it so).
void CollideZones(TMass& m);

/// A zone in slot k that may meet the mass: present, in a group, and not in the mass's group.
template <class M>
inline TZone* ZoneThatMeets(int32_t k, const M& m) {
    TZone* zone = zoneRegistry.At(k);
    // Groups are compared as numbers: the mass keeps its group as a float.
    if (!zone || zone->colGroup == 0 || static_cast<double>(zone->colGroup) == static_cast<double>(m.colGroup))
        return nullptr;
    return zone;
}

/// What the broad phase's answer for a mass depends on; when any of it differs after a contact,
/// the candidates left are asked for again from the mass's new state.
struct ZoneQueryState {
    uint32_t x, y, radius;
    uint64_t generation;

    template <class M>
    explicit ZoneQueryState(const M& m)
        : x(std::bit_cast<uint32_t>(m.posX)),
          y(std::bit_cast<uint32_t>(m.posY)),
          radius(std::bit_cast<uint32_t>(m.radius)),
          generation(zoneBroadPhase.Generation()) {}
    bool operator==(const ZoneQueryState&) const = default;
};

/// CollideZones for any type with a mass's fields, given the broad phase's answer for the slots
/// [0, limit) at the mass's position (none: ask every zone), with `limit` the zone registry's
/// limit when the answer was given. Where the mass must be asked about again, `cells` (when
/// given) answers for the broad phase. `touch(zone, m)` lets one zone act on the mass
/// (TZone::Collide for a TMass).
template <class M, class Touch>
void CollideZonesWith(M& m, int32_t limit, const std::vector<int32_t>* candidates, ZoneCells* cells, Touch&& touch) {
    int32_t from = 0;
    for (;;) {
        if (!candidates) {
            // Every slot from here on, each asked in turn.
            for (int32_t k = from; k < limit; ++k) {
                // Checked per zone: a hook run by the previous contact may have frozen the mass.
                if (m.frozen || m.colGroup == 0) return;
                if (TZone* zone = ZoneThatMeets(k, m)) touch(*zone, m);
            }
            return;
        }
        from = limit;
        for (const int32_t k : *candidates) {
            if (m.frozen || m.colGroup == 0) return;
            TZone* zone = ZoneThatMeets(k, m);
            if (!zone) continue;
            const ZoneQueryState before(m);
            touch(*zone, m);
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
                               : zoneBroadPhase.Query(m.posX, m.posY, m.radius, from, limit);
        }
    }
}

/// Readies the zones' answers per cell for a step whose masses are at most `largestRadius`
/// wide; false when there is no active zone to meet.
bool ReadyZoneCells(ZoneCells& cells, const TPhysics& w, float largestRadius);

/// The zones acting on a mass of any type with a mass's fields, in a step where every zone is a
/// plain TZone with the standard response and no outside code runs: each contact is worked out
/// here and told to `report(zone, hit)`. A mass no zone can reach is left alone, as asking them
/// would.
template <class M, class Report>
void MeetPlainZones(ZoneCells& cells, M& m, Report&& report) {
    if (cells.NoZoneCanReach(m.posX, m.posY)) return;
    const int32_t limit = zoneRegistry.Limit();
    const std::vector<int32_t>* near = zoneBroadPhase.enabled ? cells.Near(m.posX, m.posY, m.radius, 0, limit) : nullptr;
    if (near && near->empty()) return;
    // Called for every zone a mass is asked against: inlined, as a loop body.
    CollideZonesWith(m, limit, near, &cells, [&](TZone& zone, M& mass) __attribute__((always_inline)) {
        ZoneHit hit;
        if (!FindZoneHit(zone, mass.posX, mass.posY, mass.radius, hit)) return;
        DefaultZoneResponse(zone.friction, mass, hit.normalX, hit.normalY, hit.depth);
        report(zone, hit);
    });
}

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_CORE_DETAIL_ZONE_CONTACTS_H
