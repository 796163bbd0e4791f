#ifndef KINEMO_PHYSICS_CORE_DETAIL_SWEPT_ZONES_H
#define KINEMO_PHYSICS_CORE_DETAIL_SWEPT_ZONES_H
// A mass swept against the active zones, as every store of the step asks it before the zones
// act on the mass where it is (internal to the library). See TPhysics::SetSweptZones.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/zone_contacts.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "physics/zones/detail/zone_sweep.h"
#include "physics/zones/zone.h"

namespace kinemo::detail {

/// Whether a mass is swept in a step of the world: the world sweeps every mass, or the mass asks.
inline bool IsSwept(const TPhysics& w, int32_t massFlag) {
    return w.sweptZones != 0 || massFlag != 0;
}

/// Crossings resolved for one mass at one visit. Each puts the centre back on the near side of
/// an edge its path crossed, so the path only gets shorter; a path through a narrow wedge may
/// need a few, and the contact where the mass ends up takes care of the rest.
inline constexpr int32_t kMaxSweptCrossings = 4;

/// Depth of a swept contact: the mass's radius, so that the response leaves the centre that far
/// from the edge; never less than the floor of a zone contact's distance.
inline float SweptDepth(float radius) {
    return radius > 0.0001f ? radius : 0.0001f;
}

/// Sweeps a mass of any type with a mass's fields along the path of its centre in this step,
/// from (oldPosX, oldPosY) to (posX, posY), against the zones that may meet it, in slot order:
/// at the first edge it crosses, the centre goes back to the crossing point and
/// `touch(zone, m, normalX, normalY, depth, x, y)` lets the zone respond (its normal towards the
/// side the path came from, depth the radius) and report the contact at (x, y). Stops when the
/// mass is frozen or in group 0 (a hook run by a response may make it so).
template <class M, class Touch>
void SweepZones(M& m, Touch&& touch) {
    for (int32_t crossing = 0; crossing < kMaxSweptCrossings; ++crossing) {
        // Read anew after a crossing: a response of the user's own may change the zones.
        const int32_t limit = zoneRegistry.Limit();
        if (limit <= 0 || m.frozen || m.colGroup == 0) return;
        const float x0 = m.oldPosX, y0 = m.oldPosY, x1 = m.posX, y1 = m.posY;
        // The broad phase is asked about the path's box: its centre, and the half of its longer
        // side as the radius.
        const float minX = std::min(x0, x1), minY = std::min(y0, y1);
        const float half = 0.5f * std::max(std::max(x0, x1) - minX, std::max(y0, y1) - minY);
        if (!(half > 0)) return;
        const std::vector<int32_t>* near =
            zoneBroadPhase.enabled ? zoneBroadPhase.Query(minX + half, minY + half, half, 0, limit) : nullptr;
        SweptHit hit;
        TZone* first = nullptr;
        const auto ask = [&](int32_t k) {
            if (TZone* zone = ZoneThatMeets(k, m); zone && FindSweptHit(*zone, x0, y0, x1, y1, hit)) first = zone;
        };
        if (near) {
            for (const int32_t k : *near) ask(k);
        } else {
            for (int32_t k = 0; k < limit; ++k) ask(k);
        }
        if (!first) return;
        m.posX = hit.x;
        m.posY = hit.y;
        touch(*first, m, hit.normalX, hit.normalY, SweptDepth(m.radius), hit.x, hit.y);
        // A response that left the centre on the edge would meet the same edge again.
        if (m.posX == hit.x && m.posY == hit.y) return;
    }
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_SWEPT_ZONES_H
