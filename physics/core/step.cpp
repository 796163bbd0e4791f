// The simulation step.
//
// Every loop over a registry runs over slots 0 .. highWater-1, with highWater read once when the
// loop starts, and re-checks each slot as it goes: a collision hook runs in the middle of the
// contact loop and may add or remove elements (or even replace the world's registries). Elements
// that leave during the step stay alive until it ends (StepGuard), so the plain pointers the
// loops hold stay valid.

#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/constraint.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/step_guard.h"
#include "physics/zones/zone.h"
#include "physics/zones/detail/zone_broad_phase.h"

namespace kinemo {

namespace {

// Friction of a bound along the axis parallel to it: the sliding speed drops by f, or stops.
void BoundsFriction(float& pos, float& old, float depth, float massFriction, float worldFriction) {
    const float f = depth * (massFriction + worldFriction) * 0.5f;
    const float v = pos - old;
    if (f > std::fabs(v)) {
        old = pos;
    } else {
        old += (v > 0 ? f : (v < 0 ? -f : 0.0f));
    }
}

void CollideBounds(TPhysics& w, TMass& m) {
    const float r = m.radius;
    // The tests are strict: a mass exactly touching a bound is not in contact.
    if (m.posX < w.boundsMinX + r) {
        const float depth = w.boundsMinX + r - m.posX;
        m.posX = w.boundsMinX + r;
        EmitContact(TColEvent::MASS_BOUNDS, m, &w, w.boundsMinX, m.posY, depth);
        BoundsFriction(m.posY, m.oldPosY, depth, m.friction, w.friction);
    } else if (m.posX > w.boundsMaxX - r) {
        const float depth = m.posX - (w.boundsMaxX - r);
        m.posX = w.boundsMaxX - r;
        EmitContact(TColEvent::MASS_BOUNDS, m, &w, w.boundsMaxX, m.posY, depth);
        BoundsFriction(m.posY, m.oldPosY, depth, m.friction, w.friction);
    }
    if (m.posY < w.boundsMinY + r) {
        const float depth = w.boundsMinY + r - m.posY;
        m.posY = w.boundsMinY + r;
        EmitContact(TColEvent::MASS_BOUNDS, m, &w, m.posX, w.boundsMinY, depth);
        BoundsFriction(m.posX, m.oldPosX, depth, m.friction, w.friction);
    } else if (m.posY > w.boundsMaxY - r) {
        const float depth = m.posY - (w.boundsMaxY - r);
        m.posY = w.boundsMaxY - r;
        EmitContact(TColEvent::MASS_BOUNDS, m, &w, m.posX, w.boundsMaxY, depth);
        BoundsFriction(m.posX, m.oldPosX, depth, m.friction, w.friction);
    }
}

// A zone in slot k that may meet the mass: present, in a group, and not in the mass's group.
TZone* ZoneThatMeets(int32_t k, const TMass& m) {
    TZone* zone = zoneRegistry.At(k);
    // Groups are compared as numbers: the mass keeps its group as a float.
    if (!zone || zone->colGroup == 0 || static_cast<double>(zone->colGroup) == static_cast<double>(m.colGroup))
        return nullptr;
    return zone;
}

// Zone slots from..limit-1 in order, each asked whether it touches the mass.
void CollideEveryZone(TMass& m, int32_t from, int32_t limit) {
    for (int32_t k = from; k < limit; ++k) {
        // Checked per zone: a hook run by the previous contact may have frozen the mass.
        if (m.frozen || m.colGroup == 0) return;
        if (TZone* zone = ZoneThatMeets(k, m)) zone->Collide(m);
    }
}

// What the broad phase's answer for a mass depends on; when any of it differs after a contact,
// the candidates left are asked for again from the mass's new state.
struct ZoneQueryState {
    uint32_t x, y, radius;
    uint64_t generation;

    explicit ZoneQueryState(const TMass& m)
        : x(std::bit_cast<uint32_t>(m.posX)),
          y(std::bit_cast<uint32_t>(m.posY)),
          radius(std::bit_cast<uint32_t>(m.radius)),
          generation(zoneBroadPhase.Generation()) {}
    bool operator==(const ZoneQueryState&) const = default;
};

// The same as CollideEveryZone, visiting only the zones the broad phase names: the others
// cannot act on the mass, and those it names come in slot order.
void CollideZones(TMass& m) {
    const int32_t limit = zoneRegistry.Limit();
    int32_t from = 0;
    while (from < limit) {
        if (m.frozen || m.colGroup == 0) return;
        const std::vector<int32_t>* candidates =
            zoneBroadPhase.enabled ? zoneBroadPhase.Query(m, from, limit) : nullptr;
        if (!candidates) return CollideEveryZone(m, from, limit);
        from = limit;
        for (const int32_t k : *candidates) {
            if (m.frozen || m.colGroup == 0) return;
            TZone* zone = ZoneThatMeets(k, m);
            if (!zone) continue;
            const ZoneQueryState before(m);
            zone->Collide(m);
            // The mass moved, zones changed or a hook stepped the world: the rest of this list
            // may be wrong, so ask again for the slots after this one.
            if (!(ZoneQueryState(m) == before)) {
                from = k + 1;
                break;
            }
        }
    }
}

// Whether two masses' boxes overlap: the first test of TMass::Collide, which rejects most
// neighbours of a grid cell. Made here before the call, it saves the call for them.
bool BoxesMeet(const TMass& a, const TMass& b) {
    const float reach = a.radius + b.radius;
    return !(std::fabs(b.posX - a.posX) > reach || std::fabs(b.posY - a.posY) > reach);
}

// m.Collide(o) for a pair whose groups may meet. A plain TMass collides through a direct call
// after the box test (TMass::Collide repeats it and does nothing more for pairs apart); a class
// of its own keeps its override for every pair.
void CollidePair(TMass& m, bool plain, TMass& o) {
    if (!plain) {
        m.Collide(o);
    } else if (BoxesMeet(m, o)) {
        m.TMass::Collide(o);
    }
}

void CollideNeighbours(TPhysics& w, TMass& m) {
    m.AddToGrid();
    if (!m.gridlink) return;
    const bool plain = typeid(m) == typeid(TMass);
    const int32_t size = w.gridsize < TPhysics::MAX_GRID ? w.gridsize : TPhysics::MAX_GRID;
    for (int32_t cx = m.gridx - 1; cx <= m.gridx + 1; ++cx) {
        if (cx < 0 || cx >= size) continue;
        for (int32_t cy = m.gridy - 1; cy <= m.gridy + 1; ++cy) {
            if (cy < 0 || cy >= size) continue;
            // The next mass is taken before the contact: a hook run by it may take o out of its
            // cell (which clears o's link), and the walk must still go on to the masses after it.
            for (TMass* o = w.Cell(cx, cy).head; o;) {
                TMass* const next = o->internal.gridNext;
                if (o->colGroup != 0 && o->colGroup != m.colGroup) CollidePair(m, plain, *o);
                o = next;
            }
        }
    }
}

void CollideLaterMasses(int32_t slot, TMass& m) {
    const bool plain = typeid(m) == typeid(TMass);
    const int32_t limit = massRegistry.Limit();
    for (int32_t k = slot + 1; k < limit; ++k) {
        TMass* o = massRegistry.At(k);
        if (o && o->colGroup != 0 && o->colGroup != m.colGroup) CollidePair(m, plain, *o);
    }
}

// Every constraint once, in slot order. A plain TConstraint is relaxed inline, without the
// virtual call; a class of its own keeps its override.
void SatisfyConstraints() {
    const int32_t limit = constraintRegistry.Limit();
    for (int32_t k = 0; k < limit; ++k) {
        TConstraint* c = constraintRegistry.At(k);
        if (!c) continue;
        if (typeid(*c) == typeid(TConstraint)) {
            detail::Relax(*c);
        } else {
            c->Satisfy();
        }
    }
}

}  // namespace

int TPhysics::Update() {
    std::shared_ptr<TPhysics> world = detail::State().currentWorld;  // a hook may retire the world meanwhile
    if (!world) return 0;
    TPhysics& w = *world;
    StepGuard guard;

    int32_t limit = massRegistry.Limit();
    for (int32_t k = 0; k < limit; ++k) {
        TMass* m = massRegistry.At(k);
        if (!m) continue;
        if (!m->frozen) {
            const float x = m->posX, y = m->posY;
            m->posX = x + (x - m->oldPosX) + w.gravityX;
            m->posY = y + (y - m->oldPosY) + w.gravityY;
            m->oldPosX = x;
            m->oldPosY = y;
        }
        m->AddToGrid();
    }

    TColEvent::Flush();

    const int32_t iterations = w.i;
    for (int32_t it = 0; it < iterations; ++it) {
        SatisfyConstraints();
        limit = massRegistry.Limit();
        for (int32_t k = 0; k < limit; ++k) {
            TMass* m = massRegistry.At(k);
            if (!m) continue;
            CollideBounds(w, *m);
            CollideZones(*m);
            if (m->colGroup == 0) continue;
            if (w.gridon) {
                CollideNeighbours(w, *m);
            } else {
                CollideLaterMasses(k, *m);
            }
        }
    }
    return 0;
}

}  // namespace kinemo
