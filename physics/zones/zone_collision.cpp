// Mass-against-zone contact: nearest boundary point, side test, response and event.

#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/query_marks.h"
#include "physics/zones/detail/zone_hit.h"
#include "physics/zones/geometry.h"
#include "physics/zones/zone.h"

namespace kinemo {

namespace detail {

bool FindZoneHit(TZone& zone, float px, float py, float r, ZoneHit& hit) {
    const int32_t style = zone.style;
    const std::vector<float>& area = zone.area;
    if (!zone.quadTree || area.size() < 2) return false;
    const bool closed = style == TZone::LOOP || style == TZone::FILL || style == TZone::HOLE;
    if (style != TZone::LINE && !closed) return false;  // no meaning, so no contact

    const float offsetX = zone.offsetX, offsetY = zone.offsetY;
    // The style number is what a square missing the whole root cell gets: 0 skips a LINE zone
    // at once, the closed styles go on to the exact test (a HOLE must pull such a mass back in).
    if (zone.quadTree->Collide(offsetX, offsetY, px - r, py - r, 2 * r, style) == 0) return false;

    const size_t n = area.size() / 2;
    const bool solid = style == TZone::FILL || style == TZone::HOLE;
    float best = 1e38f, cx = 0, cy = 0;
    int32_t winding = 0;
    // Closed styles start with the closing edge, so on equal distances it is the one that wins.
    size_t prev = closed ? n - 1 : 0;
    float ax = offsetX + area[2 * prev], ay = offsetY + area[2 * prev + 1];
    int32_t aq = solid ? Quadrant(ax, ay, px, py) : 0;
    for (size_t i = closed ? 0 : 1; i < n; ++i) {
        const float bx = offsetX + area[2 * i], by = offsetY + area[2 * i + 1];
        const float ex = bx - ax, ey = by - ay;
        float t = ((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey);
        if (!(t >= 0)) t = 0;  // also catches 0/0 of a zero-length edge
        if (t > 1) t = 1;
        const float qx = (1 - t) * ax + t * bx, qy = (1 - t) * ay + t * by;
        const float dx = px - qx, dy = py - qy;
        const float d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            cx = qx;
            cy = qy;
        }
        if (solid) {
            const int32_t bq = Quadrant(bx, by, px, py);
            winding += WindingDelta(ax, ay, aq, bx, by, bq, px, py);
            aq = bq;
        }
        ax = bx;
        ay = by;
    }

    float dist = sqrtf(best);
    if (!(dist >= 0.0001f)) dist = 0.0001f;
    const bool inside = solid && WindingInside(winding);
    // The normal points the way the mass must go: away from the boundary point, except where
    // the mass sits on the solid side (inside a FILL, outside a HOLE) and must cross it.
    const bool crossing = (style == TZone::FILL && inside) || (style == TZone::HOLE && !inside);
    if (crossing) {
        hit.normalX = (cx - px) / dist;
        hit.normalY = (cy - py) / dist;
        hit.depth = dist + r;
    } else {
        hit.normalX = (px - cx) / dist;
        hit.normalY = (py - cy) / dist;
        hit.depth = r - dist;
    }
    hit.x = cx;
    hit.y = cy;
    return hit.depth > 0;
}

}  // namespace detail

int TZone::Collide(TMass& mass) {
    detail::ZoneHit hit;
    if (!detail::FindZoneHit(*this, mass.posX, mass.posY, mass.radius, hit)) return 0;
    ColResponse(*this, mass, hit.normalX, hit.normalY, hit.depth);
    detail::MassMoved(mass.aIndex);
    // Same as Emit(Create(mass, zone, ...)), without making an event when no hook wants one.
    detail::EmitContact(TColEvent::MASS_ZONE, mass, this, hit.x, hit.y, hit.depth);
    return 0;
}

int TZone::ColDefault(TZone& zone, TMass& mass, float normalX, float normalY, float depth) {
    detail::DefaultZoneResponse(zone.friction, mass, normalX, normalY, depth);
    detail::MassMoved(mass.aIndex);
    return 0;
}

}  // namespace kinemo
