// Mass-against-mass contact.

#include <cmath>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/contact_math.h"
#include "physics/core/mass.h"

namespace kinemo {

namespace {

// Takes up to `limit` of the sliding motion (tx, ty) out of a mass's velocity.
void ApplyFriction(TMass& m, float tx, float ty, float limit) {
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

void Tangential(const TMass& m, float nx, float ny, float& tx, float& ty) {
    TangentialVelocity(m.posX - m.oldPosX, m.posY - m.oldPosY, nx, ny, tx, ty);
}

}  // namespace

int TMass::Collide(TMass& other) {
    TMass& a = *this;
    TMass& b = other;
    if (a.frozen && b.frozen) return 0;
    const float reach = a.radius + b.radius;
    if (std::fabs(b.posX - a.posX) > reach || std::fabs(b.posY - a.posY) > reach) return 0;
    const float dx = a.posX - b.posX, dy = a.posY - b.posY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < kLeastDistance) d = kLeastDistance;
    const float nx = dx / d, ny = dy / d;  // from b towards a
    const float overlap = d - reach;
    if (!(overlap < 0)) return 0;  // touching is not a contact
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
        // The lighter mass moves further. Weights that sum to 0 carry no ratio; the pair then
        // shares the correction equally, which keeps every position finite.
        const float sum = a.mass + b.mass;
        float shareA = b.mass / sum, shareB = a.mass / sum;
        if (!std::isfinite(shareA) || !std::isfinite(shareB)) shareA = shareB = 0.5f;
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
    EmitContact(TColEvent::MASS_MASS, a, &b, (a.posX + b.posX) * 0.5f, (a.posY + b.posY) * 0.5f, -overlap);
    return 0;
}

}  // namespace kinemo
