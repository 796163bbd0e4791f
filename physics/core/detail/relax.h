#ifndef KINEMO_PHYSICS_CORE_DETAIL_RELAX_H
#define KINEMO_PHYSICS_CORE_DETAIL_RELAX_H
// The arithmetic of TConstraint::Satisfy, inline so that the step can relax plain constraints
// without a virtual call, and written for any type with a mass's fields so that the step's
// contiguous copy of the masses runs the very same operations (internal to the library).

#include <cmath>

#include "physics/core/constraint.h"
#include "physics/core/detail/contact_math.h"

namespace kinemo::detail {

/// How a correction is split between the two masses (see WeightShares). It depends on the
/// weights alone, so a step may work it out once per constraint.
struct RelaxShares {
    float first, second;
};
inline RelaxShares SharesOf(float mass1, float mass2) {
    RelaxShares shares;
    WeightShares(mass1, mass2, shares.first, shares.second);
    return shares;
}

/// One relaxation step of two masses toward `restLength`; nothing when both are frozen.
template <class M>
inline void RelaxPair(M& m1, M& m2, float restLength, float stiffness, RelaxShares shares) {
    if (m1.frozen && m2.frozen) return;
    const float dx = m1.posX - m2.posX, dy = m1.posY - m2.posY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < kLeastDistance) d = kLeastDistance;
    const float ux = dx / d, uy = dy / d;  // from m2 towards m1
    const float k = (d - restLength) * stiffness;
    if (m1.frozen) {
        m2.posX += ux * k;
        m2.posY += uy * k;
    } else if (m2.frozen) {
        m1.posX -= ux * k;
        m1.posY -= uy * k;
    } else {
        m1.posX -= ux * k * shares.first;
        m1.posY -= uy * k * shares.first;
        m2.posX += ux * k * shares.second;
        m2.posY += uy * k * shares.second;
    }
}

/// One relaxation step of the constraint toward its rest length; nothing without both masses or
/// when both are frozen.
inline void Relax(TConstraint& c) {
    TMass* m1 = c.m[0].get();
    TMass* m2 = c.m[1].get();
    if (!m1 || !m2) return;
    RelaxPair(*m1, *m2, c.restLength, c.stiffness, SharesOf(m1->mass, m2->mass));
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_RELAX_H
