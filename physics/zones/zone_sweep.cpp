// The swept test of a mass against a zone: the first edge the path of its centre crosses.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/zones/detail/zone_sweep.h"
#include "physics/zones/geometry.h"
#include "physics/zones/zone.h"

namespace kinemo::detail {

bool FindSweptHit(TZone& zone, float x0, float y0, float x1, float y1, SweptHit& hit) {
    const int32_t style = zone.style;
    const std::vector<float>& area = zone.area;
    if (!zone.quadTree || area.size() < 4) return false;
    const bool closed = style == TZone::LOOP || style == TZone::FILL || style == TZone::HOLE;
    if (style != TZone::LINE && !closed) return false;

    const float offsetX = zone.offsetX, offsetY = zone.offsetY;
    // A path whose box misses every cell of the tree crosses no edge, whatever the style.
    const float minX = std::min(x0, x1), minY = std::min(y0, y1);
    const float side = std::max(std::max(x0, x1) - minX, std::max(y0, y1) - minY);
    if (!(side > 0)) return false;  // no motion, or not a number
    if (zone.quadTree->Collide(offsetX, offsetY, minX, minY, side, 0) == 0) return false;

    const size_t n = area.size() / 2;
    // A FILL keeps masses outside, a HOLE inside: a path from the other side is leaving the
    // solid part, and the contact at its end point takes it out.
    if (style == TZone::FILL || style == TZone::HOLE) {
        const bool inside = WindingInside(QuadrantWinding(area.data(), n, x0, y0, offsetX, offsetY)) != 0;
        if (inside != (style == TZone::HOLE)) return false;
    }

    // In double precision, so that which side a point is on is decided on exact products of the
    // floats (their sums are rounded once).
    const double px = x0, py = y0, dx = static_cast<double>(x1) - px, dy = static_cast<double>(y1) - py;
    bool found = false;
    // The edges in the order of TZone::Collide: closed styles start with the closing edge.
    size_t prev = closed ? n - 1 : 0;
    for (size_t i = closed ? 0 : 1; i < n; prev = i, ++i) {
        const double ax = offsetX + area[2 * prev], ay = offsetY + area[2 * prev + 1];
        const double bx = offsetX + area[2 * i], by = offsetY + area[2 * i + 1];
        const double ex = bx - ax, ey = by - ay;
        // Sides of the edge's line: s0 where the path starts, s1 where it ends. A start on the
        // line (s0 = 0, also for an edge of no length) crosses nothing: it leaves the edge.
        const double s0 = ex * (py - ay) - ey * (px - ax);
        const double s1 = ex * (static_cast<double>(y1) - ay) - ey * (static_cast<double>(x1) - ax);
        if (!((s0 > 0 && s1 <= 0) || (s0 < 0 && s1 >= 0))) continue;
        const double t = s0 / (s0 - s1);
        if (!(t < hit.t)) continue;
        // The edge's ends on either side of the path's line (or on it): the crossing lies
        // within the edge.
        const double e0 = dx * (ay - py) - dy * (ax - px);
        const double e1 = dx * (by - py) - dy * (bx - px);
        if ((e0 > 0 && e1 > 0) || (e0 < 0 && e1 < 0)) continue;
        const double u = e0 == e1 ? 0 : e0 / (e0 - e1);
        const double length = std::sqrt(ex * ex + ey * ey);
        // (-ey, ex) points to the side where s > 0.
        const double toStart = s0 > 0 ? 1 : -1;
        hit.t = t;
        hit.x = static_cast<float>(ax + u * ex);
        hit.y = static_cast<float>(ay + u * ey);
        hit.normalX = static_cast<float>(-ey / length * toStart);
        hit.normalY = static_cast<float>(ex / length * toStart);
        found = true;
    }
    return found;
}

}  // namespace kinemo::detail
