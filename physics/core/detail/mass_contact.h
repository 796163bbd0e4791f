#ifndef KINEMO_PHYSICS_CORE_DETAIL_MASS_CONTACT_H
#define KINEMO_PHYSICS_CORE_DETAIL_MASS_CONTACT_H
// The arithmetic of a contact between two masses and of a mass against the world's bounds,
// written once for any type with a mass's fields (posX, posY, oldPosX, oldPosY, mass, radius,
// friction, frozen): TMass itself, and the step's contiguous copy of its masses. Both run
// exactly these operations in this order, so both give the same bits (internal to the library).

#include <cmath>

#include "physics/core/detail/contact_math.h"

namespace kinemo::detail {

/// Takes up to `limit` of the sliding motion (tx, ty) out of a mass's velocity.
template <class M>
inline void ApplyFriction(M& m, float tx, float ty, float limit) {
    const float length = std::sqrt(tx * tx + ty * ty);
    if (length <= limit) {
        m.oldPosX += tx;
        m.oldPosY += ty;
    } else {
        const float k = limit / length;
        m.oldPosX += tx * k;
        m.oldPosY += ty * k;
    }
}

template <class M>
inline void Tangential(const M& m, float nx, float ny, float& tx, float& ty) {
    TangentialVelocity(m.posX - m.oldPosX, m.posY - m.oldPosY, nx, ny, tx, ty);
}

/// Pushes two overlapping masses apart (the lighter further) and shares their sliding motion
/// within the friction limit. Returns whether they were in contact; if so, `force` is how deep.
template <class M>
inline bool ResolveMassContact(M& a, M& b, float& force) {
    if (a.frozen && b.frozen) return false;
    const float reach = a.radius + b.radius;
    if (std::fabs(b.posX - a.posX) > reach || std::fabs(b.posY - a.posY) > reach) return false;
    const float dx = a.posX - b.posX, dy = a.posY - b.posY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < kLeastDistance) d = kLeastDistance;
    const float nx = dx / d, ny = dy / d;  // from b towards a
    const float overlap = d - reach;
    if (!(overlap < 0)) return false;  // touching is not a contact
    const float sx = nx * overlap, sy = ny * overlap;
    const float limit = -overlap * (a.friction + b.friction) * 0.5f;

    if (b.frozen) {
        a.posX -= sx;
        a.posY -= sy;
        float tx, ty;
        Tangential(a, nx, ny, tx, ty);
        ApplyFriction(a, tx, ty, limit);
    } else if (a.frozen) {
        b.posX += sx;
        b.posY += sy;
        float tx, ty;
        Tangential(b, nx, ny, tx, ty);
        ApplyFriction(b, tx, ty, limit);
    } else {
        float shareA, shareB;  // the lighter mass moves further
        WeightShares(a.mass, b.mass, shareA, shareB);
        a.posX -= sx * shareA;
        a.posY -= sy * shareA;
        b.posX += sx * shareB;
        b.posY += sy * shareB;
        float tax, tay, tbx, tby;
        Tangential(a, nx, ny, tax, tay);
        Tangential(b, nx, ny, tbx, tby);
        // Both keep the mean tangential velocity, within the friction limit.
        float wx = tax - (tax + tbx) * 0.5f, wy = tay - (tay + tby) * 0.5f;
        const float length = std::sqrt(wx * wx + wy * wy);
        if (length > limit) {
            const float k = limit / length;
            wx *= k;
            wy *= k;
        }
        a.oldPosX += wx;
        a.oldPosY += wy;
        b.oldPosX -= wx;
        b.oldPosY -= wy;
    }
    force = -overlap;
    return true;
}

/// Whether two masses' boxes overlap: the first test of a contact, which rejects most
/// neighbours of a grid cell.
template <class M>
inline bool BoxesMeet(const M& a, const M& b) {
    const float reach = a.radius + b.radius;
    return !(std::fabs(b.posX - a.posX) > reach || std::fabs(b.posY - a.posY) > reach);
}

/// Friction of a bound along the axis parallel to it: the sliding speed drops by f, or stops.
inline void BoundsFriction(float& pos, float& old, float depth, float massFriction, float worldFriction) {
    const float f = depth * (massFriction + worldFriction) * 0.5f;
    const float v = pos - old;
    if (f > std::fabs(v)) {
        old = pos;
    } else {
        old += (v > 0 ? f : (v < 0 ? -f : 0.0f));
    }
}

/// Keeps a mass inside the world's bounds (W has the world's bounds and friction). Every bound
/// the mass crossed is reported as emit(x, y, depth) with the point on the bound, before its
/// friction acts. The tests are strict: a mass exactly touching a bound is not in contact.
template <class W, class M, class Emit>
inline void CollideBounds(const W& w, M& m, Emit&& emit) {
    const float r = m.radius;
    if (m.posX < w.boundsMinX + r) {
        const float depth = w.boundsMinX + r - m.posX;
        m.posX = w.boundsMinX + r;
        emit(w.boundsMinX, m.posY, depth);
        BoundsFriction(m.posY, m.oldPosY, depth, m.friction, w.friction);
    } else if (m.posX > w.boundsMaxX - r) {
        const float depth = m.posX - (w.boundsMaxX - r);
        m.posX = w.boundsMaxX - r;
        emit(w.boundsMaxX, m.posY, depth);
        BoundsFriction(m.posY, m.oldPosY, depth, m.friction, w.friction);
    }
    if (m.posY < w.boundsMinY + r) {
        const float depth = w.boundsMinY + r - m.posY;
        m.posY = w.boundsMinY + r;
        emit(m.posX, w.boundsMinY, depth);
        BoundsFriction(m.posX, m.oldPosX, depth, m.friction, w.friction);
    } else if (m.posY > w.boundsMaxY - r) {
        const float depth = m.posY - (w.boundsMaxY - r);
        m.posY = w.boundsMaxY - r;
        emit(m.posX, w.boundsMaxY, depth);
        BoundsFriction(m.posX, m.oldPosX, depth, m.friction, w.friction);
    }
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_MASS_CONTACT_H
