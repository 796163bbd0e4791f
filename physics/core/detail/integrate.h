#ifndef KINEMO_PHYSICS_CORE_DETAIL_INTEGRATE_H
#define KINEMO_PHYSICS_CORE_DETAIL_INTEGRATE_H
// The Verlet move of a step, for any type with a mass's fields, so that every store of a step
// runs the very same operations (internal to the library).

namespace kinemo::detail {

/// Moves a free mass on by its velocity (pos - oldPos) plus the gravity, in world units per step;
/// a frozen mass stays.
template <class M>
inline void Integrate(M& m, float gravityX, float gravityY) {
    if (m.frozen) return;
    const float x = m.posX, y = m.posY;
    m.posX = x + (x - m.oldPosX) + gravityX;
    m.posY = y + (y - m.oldPosY) + gravityY;
    m.oldPosX = x;
    m.oldPosY = y;
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_INTEGRATE_H
