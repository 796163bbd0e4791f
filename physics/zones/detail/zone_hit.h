#ifndef KINEMO_PHYSICS_ZONES_DETAIL_ZONE_HIT_H
#define KINEMO_PHYSICS_ZONES_DETAIL_ZONE_HIT_H
// Where a zone meets a mass, and the standard response, for any type with a mass's fields
// (posX, posY, oldPosX, oldPosY, friction): TMass itself, and the step's contiguous copy of its
// masses. Both run exactly these operations in this order, so both give the same bits (internal
// to the library).

#include <cmath>

namespace kinemo {

class TZone;

namespace detail {

/// A zone's push on a mass: along the unit normal, by depth, found at the boundary point (x, y).
struct ZoneHit {
    float normalX, normalY, depth;
    float x, y;
};

/// Whether the zone pushes a mass of radius r at (px, py), and if so how (TZone::Collide).
bool FindZoneHit(TZone& zone, float px, float py, float r, ZoneHit& hit);

/// The standard response (TZone::ColDefault) of a zone with the given friction.
template <class M>
inline void DefaultZoneResponse(float zoneFriction, M& mass, float normalX, float normalY, float depth) {
    mass.posX += normalX * depth;
    mass.posY += normalY * depth;
    // The previous position stays, so the push is also velocity; then friction takes tangential
    // motion away in proportion to how deep the contact was.
    const float vx = mass.posX - mass.oldPosX, vy = mass.posY - mass.oldPosY;
    const float speed = sqrtf(vx * vx + vy * vy);
    const float p = speed * cosf(atan2f(vy, vx) - atan2f(normalY, normalX));
    const float tx = vx - normalX * p, ty = vy - normalY * p;
    const float tl = sqrtf(tx * tx + ty * ty);
    float lim = 0.5f * depth * (zoneFriction + mass.friction);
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
}

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_ZONES_DETAIL_ZONE_HIT_H
