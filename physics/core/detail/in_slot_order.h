#ifndef KINEMO_PHYSICS_CORE_DETAIL_IN_SLOT_ORDER_H
#define KINEMO_PHYSICS_CORE_DETAIL_IN_SLOT_ORDER_H
// How the step visits masses when it keeps the documented order (internal to the library).

#include <cstdint>

#include "physics/core/detail/integrate.h"
#include "physics/core/physics.h"

namespace kinemo::detail {

// The documented order of the stages that visit masses: every mass in slot order, and for each
// the bounds, the zones, and then the masses it may meet, through the grid or every later one.
//
// A store gives its world (World), the loop's extent (Count, read anew at each loop) and the
// mass at a place (At, none for an empty slot), and does each operation to one mass, given with
// its place, its own way.
template <class Store>
class InSlotOrder {
public:
    void Integrate() {
        Store& masses = static_cast<Store&>(*this);
        const TPhysics& w = masses.World();
        for (int32_t k = 0, count = masses.Count(); k < count; ++k) {
            auto* m = masses.At(k);
            if (!m) continue;
            detail::Integrate(*m, w.gravityX, w.gravityY);
            masses.Bin(k, *m);
        }
    }

    void Collide() {
        Store& masses = static_cast<Store&>(*this);
        const TPhysics& w = masses.World();
        for (int32_t k = 0, count = masses.Count(); k < count; ++k) {
            auto* m = masses.At(k);
            if (!m) continue;
            masses.CollideBounds(k, *m);
            masses.CollideZones(k, *m);
            if (m->colGroup == 0) continue;
            if (w.gridon) {
                masses.CollideNeighbours(k, *m);
            } else {
                masses.CollideLaterMasses(k, *m);
            }
        }
    }
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_IN_SLOT_ORDER_H
