// Mass-against-zone contact: nearest boundary point, side test, response and event.

#include <cmath>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/zones/geometry.h"
#include "physics/zones/zone.h"

namespace kinemo {

int TZone::Collide(TMass& mass) {
    if (!quadTree || area.size() < 2) return 0;
    const bool closed = style == LOOP || style == FILL || style == HOLE;
    if (style != LINE && !closed) return 0;  // no meaning, so no contact

    const float px = mass.posX, py = mass.posY, r = mass.radius;
    // The style number is what a square missing the whole root cell gets: 0 skips a LINE zone
    // at once, the closed styles go on to the exact test (a HOLE must pull such a mass back in).
    if (quadTree->Collide(offsetX, offsetY, px - r, py - r, 2 * r, style) == 0) return 0;

    const size_t n = area.size() / 2;
    const bool solid = style == FILL || style == HOLE;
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
    const bool crossing = (style == FILL && inside) || (style == HOLE && !inside);
    float nx, ny, depth;
    if (crossing) {
        nx = (cx - px) / dist;
        ny = (cy - py) / dist;
        depth = dist + r;
    } else {
        nx = (px - cx) / dist;
        ny = (py - cy) / dist;
        depth = r - dist;
    }
    if (!(depth > 0)) return 0;

    ColResponse(*this, mass, nx, ny, depth);
    // Same as Emit(Create(mass, zone, ...)), without making an event when no hook wants one.
    EmitContact(TColEvent::MASS_ZONE, mass, this, cx, cy, depth);
    return 0;
}

int TZone::ColDefault(TZone& zone, TMass& mass, float normalX, float normalY, float depth) {
    mass.posX += normalX * depth;
    mass.posY += normalY * depth;
    // The previous position stays, so the push is also velocity; then friction takes tangential
    // motion away in proportion to how deep the contact was.
    const float vx = mass.posX - mass.oldPosX, vy = mass.posY - mass.oldPosY;
    const float speed = sqrtf(vx * vx + vy * vy);
    const float p = speed * cosf(atan2f(vy, vx) - atan2f(normalY, normalX));
    const float tx = vx - normalX * p, ty = vy - normalY * p;
    const float tl = sqrtf(tx * tx + ty * ty);
    float lim = 0.5f * depth * (zone.friction + mass.friction);
    // Negative friction can only come from a file; it would divide by a zero tangential length
    // below, so it acts as no friction at all.
    if (lim < 0) lim = 0;
    if (lim < tl) {
        mass.posX -= tx / tl * lim;
        mass.posY -= ty / tl * lim;
    } else {
        mass.posX -= tx;
        mass.posY -= ty;
    }
    return 0;
}

}  // namespace kinemo
