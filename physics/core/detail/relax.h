#ifndef KINEMO_PHYSICS_CORE_DETAIL_RELAX_H
#define KINEMO_PHYSICS_CORE_DETAIL_RELAX_H
// The arithmetic of TConstraint::Satisfy, inline so that the step can relax plain constraints
// without a virtual call (internal to the library).

#include <cmath>

#include "physics/core/constraint.h"
#include "physics/core/detail/contact_math.h"

namespace kinemo::detail {

/// One relaxation step of the constraint toward its rest length; nothing without both masses or
/// when both are frozen.
inline void Relax(TConstraint& c) {
    TMass* m1 = c.m[0].get();
    TMass* m2 = c.m[1].get();
    if (!m1 || !m2 || (m1->frozen && m2->frozen)) return;
    const float dx = m1->posX - m2->posX, dy = m1->posY - m2->posY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < kLeastDistance) d = kLeastDistance;
    const float ux = dx / d, uy = dy / d;  // from m2 towards m1
    const float k = (d - c.restLength) * c.stiffness;
    if (m1->frozen) {
        m2->posX += ux * k;
        m2->posY += uy * k;
    } else if (m2->frozen) {
        m1->posX -= ux * k;
        m1->posY -= uy * k;
    } else {
        // The heavier mass moves less. Weights that sum to 0 carry no ratio; the two then share
        // the correction equally, which keeps every position finite.
        const float sum = m1->mass + m2->mass;
        float share1 = m2->mass / sum, share2 = m1->mass / sum;
        if (!std::isfinite(share1) || !std::isfinite(share2)) share1 = share2 = 0.5f;
        m1->posX -= ux * k * share1;
        m1->posY -= uy * k * share1;
        m2->posX += ux * k * share2;
        m2->posY += uy * k * share2;
    }
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_RELAX_H
