#ifndef KINEMO_PHYSICS_CORE_DETAIL_CONTACT_MATH_H
#define KINEMO_PHYSICS_CORE_DETAIL_CONTACT_MATH_H
// Small vector helpers shared by the contact responses.

#include <cmath>

namespace kinemo::detail {

inline constexpr float kLeastDistance = 0.0001f;

/// How a correction is split between two free masses of weights a and b: a moves by b / (a + b)
/// of it, b by a / (a + b), so the heavier moves less. Weights that sum to 0 (or to nothing
/// finite) carry no ratio; the two then share it equally, which keeps every position finite.
/// Equal weights whose sum cannot overflow give exactly one half each, as the divisions would
/// (w / (w + w) is exact), without dividing.
inline void WeightShares(float a, float b, float& shareA, float& shareB) {
    if (a == b && std::fabs(a) <= 1.7014117e38f) {  // half of the largest float
        shareA = shareB = 0.5f;
        return;
    }
    const float sum = a + b;
    shareA = b / sum;
    shareB = a / sum;
    if (!std::isfinite(shareA) || !std::isfinite(shareB)) shareA = shareB = 0.5f;
}

/// Velocity of a mass across the normal n: v minus its component along n. The component is
/// |v| cos(angle(v) - angle(n)), computed without trigonometry as (v . n) / |n|; a zero normal
/// leaves the whole velocity tangential.
inline void TangentialVelocity(float vx, float vy, float nx, float ny, float& tx, float& ty) {
    const float nn = nx * nx + ny * ny;
    float along = 0;
    if (nn > 0) {
        along = vx * nx + vy * ny;
        // The normal is a unit vector except when the distance was floored at kLeastDistance.
        if (nn != 1.0f) along /= std::sqrt(nn);
    }
    tx = vx - nx * along;
    ty = vy - ny * along;
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_CONTACT_MATH_H
