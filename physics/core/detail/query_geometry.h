#ifndef KINEMO_PHYSICS_CORE_DETAIL_QUERY_GEOMETRY_H
#define KINEMO_PHYSICS_CORE_DETAIL_QUERY_GEOMETRY_H
// The exact tests behind the world's queries (physics/core/query.cpp), one object at a time, in
// double precision over the objects' float data. The queries' indexes only choose which objects
// to ask; these tests decide. So a query answers exactly as asking every object with them would,
// which is what the tests' brute force does. Internal to the library.
//
// A zone's vertex i is at (offsetX + area[2i], offsetY + area[2i + 1]) added in float, as the
// collision computes it; its edges are those of TZone::Collide, in the same order (a closed style
// starts with the closing edge). Every test answers false for NaN data: each condition is written
// so that a NaN fails it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/core/mass.h"
#include "physics/zones/geometry.h"
#include "physics/zones/zone.h"

namespace kinemo::detail {

/// An axis-aligned box in double, edges included.
struct QueryBox {
    double minX, minY, maxX, maxY;
};

/// A ray as a segment: from (x1, y1) to (x2, y2), with d = (x2 - x1, y2 - y1).
struct QueryRay {
    double x1, y1, x2, y2, dx, dy;
    QueryRay(float ax, float ay, float bx, float by)
        : x1(ax),
          y1(ay),
          x2(bx),
          y2(by),
          dx(static_cast<double>(bx) - ax),
          dy(static_cast<double>(by) - ay) {}
    bool Zero() const { return dx == 0 && dy == 0; }
};

/// Where a ray meets an object: the fraction along it, the point and the normal.
struct QueryContact {
    double t = 0, x = 0, y = 0, nx = 0, ny = 0;
};

/// Whether a query of `group` sees an object of group `objectGroup`: everything for group 0,
/// otherwise what a mass of that group would touch. Groups compare as the step compares them:
/// a mass's (a float) with a mass's as floats, a zone's (an int) with a mass's as numbers.
inline bool SeesMass(int32_t group, float massGroup) {
    return group == 0 || (massGroup != 0 && massGroup != static_cast<float>(group));
}
inline bool SeesZone(int32_t group, int32_t zoneGroup) {
    return group == 0 || (zoneGroup != 0 &&
                          static_cast<double>(zoneGroup) != static_cast<double>(static_cast<float>(group)));
}

// --- masses -------------------------------------------------------------------------------------

/// Whether the disc of a mass (centre (mx, my), radius mr) meets the disc of radius r >= 0 around
/// (px, py), touching included. A mass whose radius is negative or NaN has no disc.
inline bool DiscMeetsDisc(double mx, double my, double mr, double px, double py, double r) {
    if (!(mr >= 0)) return false;
    const double dx = mx - px, dy = my - py, reach = mr + r;
    return dx * dx + dy * dy <= reach * reach;
}

/// Whether the disc of a mass meets the box, touching included.
inline bool DiscMeetsBox(double mx, double my, double mr, const QueryBox& box) {
    if (!(mr >= 0)) return false;
    // The nearest point of the box; a NaN centre stays NaN and fails the comparison.
    const double cx = mx < box.minX ? box.minX : (mx > box.maxX ? box.maxX : mx);
    const double cy = my < box.minY ? box.minY : (my > box.maxY ? box.maxY : my);
    const double dx = mx - cx, dy = my - cy;
    return dx * dx + dy * dy <= mr * mr;
}

/// The unit vector against the ray's direction, (0, 0) for a ray of length 0.
inline void AgainstRay(const QueryRay& ray, QueryContact& c) {
    const double length = std::sqrt(ray.dx * ray.dx + ray.dy * ray.dy);
    c.nx = length > 0 ? -ray.dx / length : 0;
    c.ny = length > 0 ? -ray.dy / length : 0;
}

/// Where the ray first meets the disc of a mass (closed). A ray that starts inside the disc or
/// on its edge meets it at fraction 0, with the normal against the ray.
inline bool RayMeetsDisc(const QueryRay& ray, double mx, double my, double mr, QueryContact& c) {
    if (!(mr >= 0)) return false;
    const double fx = ray.x1 - mx, fy = ray.y1 - my;
    const double a = ray.dx * ray.dx + ray.dy * ray.dy;
    const double k = fx * fx + fy * fy - mr * mr;  // below 0 inside, 0 on the edge
    if (k <= 0) {
        c.t = 0;
        c.x = ray.x1;
        c.y = ray.y1;
        AgainstRay(ray, c);
        return true;
    }
    if (!(k > 0) || !(a > 0)) return false;  // NaN, or a ray of length 0 outside the disc
    const double b = fx * ray.dx + fy * ray.dy;
    if (!(b < 0)) return false;  // heading away from the centre
    const double disc = b * b - a * k;
    if (!(disc >= 0)) return false;
    // The smaller root of a t^2 + 2b t + k, as k over the larger one's numerator: no cancellation.
    const double t = k / (-b + std::sqrt(disc));
    if (!(t <= 1)) return false;
    c.t = t;
    c.x = ray.x1 + t * ray.dx;
    c.y = ray.y1 + t * ray.dy;
    const double ox = c.x - mx, oy = c.y - my;
    const double length = std::sqrt(ox * ox + oy * oy);
    if (length > 0) {
        c.nx = ox / length;
        c.ny = oy / length;
    } else {
        AgainstRay(ray, c);  // a disc of radius 0 met at its centre
    }
    return true;
}

// --- zones --------------------------------------------------------------------------------------

/// Whether the zone's style has a meaning (LINE, LOOP, FILL, HOLE) and it has a vertex.
inline bool ZoneHasShape(const TZone& zone) {
    const int32_t style = zone.style;
    return (style == TZone::LINE || style == TZone::LOOP || style == TZone::FILL || style == TZone::HOLE) &&
           zone.area.size() >= 2;
}

/// Calls f(ax, ay, bx, by) for each edge of the zone in TZone::Collide's order, in world
/// coordinates; stops early when f returns true, and returns whether it did.
template <class F>
bool ForEachEdge(const TZone& zone, F&& f) {
    const std::vector<float>& area = zone.area;
    const size_t n = area.size() / 2;
    if (n == 0) return false;
    const bool closed = zone.style != TZone::LINE;
    const float offsetX = zone.offsetX, offsetY = zone.offsetY;
    size_t prev = closed ? n - 1 : 0;
    float ax = offsetX + area[2 * prev], ay = offsetY + area[2 * prev + 1];
    for (size_t i = closed ? 0 : 1; i < n; ++i) {
        const float bx = offsetX + area[2 * i], by = offsetY + area[2 * i + 1];
        if (f(ax, ay, bx, by)) return true;
        ax = bx;
        ay = by;
    }
    return false;
}

/// Whether the point is inside the zone's polygon by the quadrant winding the collision uses.
inline bool ZoneInside(const TZone& zone, float px, float py) {
    return WindingInside(
        QuadrantWinding(zone.area.data(), zone.area.size() / 2, px, py, zone.offsetX, zone.offsetY));
}

/// Squared distance from (px, py) to the segment a-b.
inline double SegmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay;
    const double length2 = ex * ex + ey * ey;
    double t = length2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / length2 : 0;
    if (!(t >= 0)) t = 0;
    if (t > 1) t = 1;
    const double qx = (1 - t) * ax + t * bx, qy = (1 - t) * ay + t * by;
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
}

/// Whether the segment a-b meets the box, touching included: the boxes of the two overlap and
/// the box's corners do not all lie strictly on one side of the segment's line.
inline bool SegmentMeetsBox(double ax, double ay, double bx, double by, const QueryBox& box) {
    if (!(ax == ax && ay == ay && bx == bx && by == by)) return false;  // NaN
    if (!((ax > bx ? ax : bx) >= box.minX && (ax < bx ? ax : bx) <= box.maxX &&
          (ay > by ? ay : by) >= box.minY && (ay < by ? ay : by) <= box.maxY))
        return false;
    const double ex = bx - ax, ey = by - ay;
    const auto side = [&](double cx, double cy) {
        const double s = ex * (cy - ay) - ey * (cx - ax);
        return s > 0 ? 1 : (s < 0 ? -1 : 0);
    };
    const int s1 = side(box.minX, box.minY), s2 = side(box.maxX, box.minY);
    const int s3 = side(box.minX, box.maxY), s4 = side(box.maxX, box.maxY);
    return !((s1 > 0 && s2 > 0 && s3 > 0 && s4 > 0) || (s1 < 0 && s2 < 0 && s3 < 0 && s4 < 0));
}

/// Whether the zone comes within r >= 0 of the point (px, py): a LINE or LOOP by an edge, a FILL
/// by an edge or its inside, a HOLE by an edge or its outside. `edgesMayMeet` false says that no
/// edge can come that near (the quadtree's answer), which skips the edges.
inline bool ZoneMeetsDisc(const TZone& zone, float px, float py, double r, bool edgesMayMeet = true) {
    if (!ZoneHasShape(zone)) return false;
    const double r2 = r * r;
    const bool nearEdge = edgesMayMeet && ForEachEdge(zone, [&](double ax, double ay, double bx, double by) {
                              return SegmentDistance2(px, py, ax, ay, bx, by) <= r2;
                          });
    if (nearEdge) return true;
    if (zone.style == TZone::FILL) return ZoneInside(zone, px, py);
    if (zone.style == TZone::HOLE) return !ZoneInside(zone, px, py);
    return false;
}

/// Whether an edge of the zone, or its solid part (a FILL's inside, a HOLE's outside), meets the
/// box with corner (x, y) (the box's minimum corner, as given to the query). When no edge meets
/// the box the whole box is on one side of the boundary, so its corner says which.
inline bool ZoneMeetsBox(const TZone& zone, const QueryBox& box, float x, float y, bool edgesMayMeet = true) {
    if (!ZoneHasShape(zone)) return false;
    const bool edge = edgesMayMeet && ForEachEdge(zone, [&](double ax, double ay, double bx, double by) {
                          return SegmentMeetsBox(ax, ay, bx, by, box);
                      });
    if (edge) return true;
    if (zone.style == TZone::FILL) return ZoneInside(zone, x, y);
    if (zone.style == TZone::HOLE) return !ZoneInside(zone, x, y);
    return false;
}

/// Where the ray meets the segment a-b (closed). The sides of a and b against the ray's line and
/// of the ray's ends against the segment's line decide, each worked out from its own point, so
/// that a ray through a vertex shared by two edges meets at least one of them. A ray along the
/// segment meets it where it first overlaps it, with the normal against the ray; otherwise the
/// normal is the segment's, turned towards the ray's start.
inline bool RayMeetsSegment(const QueryRay& ray, double ax, double ay, double bx, double by,
                            QueryContact& c) {
    const double sa = (ax - ray.x1) * ray.dy - (ay - ray.y1) * ray.dx;
    const double sb = (bx - ray.x1) * ray.dy - (by - ray.y1) * ray.dx;
    if ((sa > 0 && sb > 0) || (sa < 0 && sb < 0)) return false;
    const double ex = bx - ax, ey = by - ay;
    const double q1 = (ray.x1 - ax) * ey - (ray.y1 - ay) * ex;
    const double q2 = (ray.x2 - ax) * ey - (ray.y2 - ay) * ex;
    if ((q1 > 0 && q2 > 0) || (q1 < 0 && q2 < 0)) return false;
    if (!(sa == 0 && sb == 0) && !(q1 == 0 && q2 == 0)) {
        if (!(sa == sa && sb == sb && q1 == q1 && q2 == q2)) return false;  // NaN
        // Crossing: q1 and q2 lie on either side of 0 (one may be 0), so t is within [0, 1].
        const double t = q1 / (q1 - q2);
        c.t = t;
        c.x = ray.x1 + t * ray.dx;
        c.y = ray.y1 + t * ray.dy;
        const double length = std::sqrt(ex * ex + ey * ey);
        double nx = -ey / length, ny = ex / length;
        if (nx * ray.dx + ny * ray.dy > 0) {
            nx = -nx;
            ny = -ny;
        }
        c.nx = nx;
        c.ny = ny;
        return true;
    }
    // On one line (or a ray or segment of length 0): where the ray first overlaps the segment.
    const double a = ray.dx * ray.dx + ray.dy * ray.dy;
    double t;
    if (a > 0) {
        const double ta = ((ax - ray.x1) * ray.dx + (ay - ray.y1) * ray.dy) / a;
        const double tb = ((bx - ray.x1) * ray.dx + (by - ray.y1) * ray.dy) / a;
        // Written so that a NaN fails the test below.
        const double lo = ta < tb ? ta : tb, hi = ta < tb ? tb : ta;
        if (!(lo == lo && hi >= 0 && lo <= 1)) return false;
        t = lo > 0 ? lo : 0;
    } else {
        // A ray of length 0 meets the segment where its point lies on it.
        const double e2 = ex * ex + ey * ey;
        const double along = (ray.x1 - ax) * ex + (ray.y1 - ay) * ey;
        if (e2 > 0 ? !(q1 == 0 && along >= 0 && along <= e2) : !(ray.x1 == ax && ray.y1 == ay)) return false;
        t = 0;
    }
    c.t = t;
    c.x = ray.x1 + t * ray.dx;
    c.y = ray.y1 + t * ray.dy;
    AgainstRay(ray, c);
    return true;
}

/// Where the ray first meets an edge of the zone (any style: a FILL or HOLE is met at its
/// outline). On equal fractions the earlier edge gives the contact. `edgesMayMeet` false skips
/// the edges (the quadtree's answer).
inline bool RayMeetsZone(const TZone& zone, const QueryRay& ray, QueryContact& best,
                         bool edgesMayMeet = true) {
    if (!ZoneHasShape(zone) || !edgesMayMeet) return false;
    bool any = false;
    ForEachEdge(zone, [&](double ax, double ay, double bx, double by) {
        QueryContact c;
        if (RayMeetsSegment(ray, ax, ay, bx, by, c) && (!any || c.t < best.t)) {
            best = c;
            any = true;
        }
        return false;
    });
    return any;
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_QUERY_GEOMETRY_H
