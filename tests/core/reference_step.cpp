#include "tests/core/reference_step.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace kinemo::testing {

namespace {

// --- registries, read through their fields -------------------------------------------------------

// Slots a loop visits: highWater, bounded by the table, which a hook may replace.
template <class T>
int32_t SlotLimit(const detail::ActiveRegistry<T>& registry) {
    const auto size = static_cast<int32_t>(registry.slots.size());
    return registry.highWater < size ? registry.highWater : size;
}

template <class T>
T* SlotAt(const detail::ActiveRegistry<T>& registry, int32_t k) {
    return k >= 0 && static_cast<size_t>(k) < registry.slots.size() ? registry.slots[static_cast<size_t>(k)].get()
                                                                      : nullptr;
}

// --- the grid's cell lists, the reference's own copy ------------------------------------------

// The cell lists as the grid rule defines them: binning a mass takes it out of its list and appends
// it at the end of the list of the cell floor(pos x ratio), clamped to the grid. Kept apart from
// the library's own grid so that a change there shows as a difference. Every step refiles every
// active mass in slot order before anything else, so the lists can start afresh with each step;
// within the step, masses that a hook or a zone response activates or lets go are found by
// `Sync`, which runs after every call that can reach foreign code.
class ReferenceGrid {
  public:
    void Clear(TPhysics& w) {
        world = &w;
        cells.assign(static_cast<size_t>(TPhysics::MAX_GRID) * TPhysics::MAX_GRID, Cell{});
        links.clear();
        keep.clear();
        seen.clear();
        // Everything registered at the start stays alive until the step ends, as in the library.
        for (const auto& m : massRegistry.slots) keep.push_back(m);
        for (const auto& c : constraintRegistry.slots) keep.push_back(c);
        for (const auto& z : zoneRegistry.slots) keep.push_back(z);
    }

    // Takes the mass out of its list (if it is in one) and appends it to the list of its cell.
    void Bin(TMass& m) {
        Remove(m);
        const int32_t size = world->gridsize < TPhysics::MAX_GRID ? world->gridsize : TPhysics::MAX_GRID;
        if (size < 1) return;
        const float fx = std::floor(m.posX * world->ratiox), fy = std::floor(m.posY * world->ratioy);
        const float last = static_cast<float>(size - 1);
        const int32_t x = fx >= last ? size - 1 : (fx > 0 ? static_cast<int32_t>(fx) : 0);
        const int32_t y = fy >= last ? size - 1 : (fy > 0 ? static_cast<int32_t>(fy) : 0);
        Cell& cell = cells[CellIndex(x, y)];
        links[&m] = Link{cell.tail, nullptr, x, y, m.aIndex};
        (cell.tail ? links[cell.tail].next : cell.head) = &m;
        cell.tail = &m;
    }

    // The first mass of the cell's list, or none.
    TMass* Head(int32_t x, int32_t y) const { return cells[CellIndex(x, y)].head; }

    // The mass after m in its list; none at the end and for a mass in no list.
    TMass* Next(TMass* m) const {
        const auto it = links.find(m);
        return it == links.end() ? nullptr : it->second.next;
    }

    // Where the mass was last binned; false when it is in no list.
    bool CellOf(TMass& m, int32_t& x, int32_t& y) const {
        const auto it = links.find(&m);
        if (it == links.end()) return false;
        x = it->second.x;
        y = it->second.y;
        return true;
    }

    // Brings the lists up to date with the registry after foreign code ran: masses let go leave
    // their lists, masses activated (or activated again under another slot) are appended, in
    // slot order, as their activation binned them.
    void Sync() {
        // Most calls change nothing: the registry's slots as they were at the last look say so.
        const int32_t limit = SlotLimit(massRegistry);
        current.clear();
        for (int32_t k = 0; k < limit; ++k) current.push_back(SlotAt(massRegistry, k));
        if (current == seen) return;
        seen.swap(current);
        std::vector<TMass*> gone;
        for (const auto& [m, link] : links)
            if (m->aIndex != link.slot || SlotAt(massRegistry, m->aIndex) != m) gone.push_back(m);
        for (TMass* m : gone) Remove(*m);
        for (int32_t k = 0; k < limit; ++k) {
            TMass* m = SlotAt(massRegistry, k);
            if (!m || links.count(m)) continue;
            keep.push_back(massRegistry.slots[static_cast<size_t>(k)]);
            Bin(*m);
        }
    }

    // Releases what the step kept alive.
    void End() {
        links.clear();
        keep.clear();
    }

  private:
    struct Cell {
        TMass* head = nullptr;
        TMass* tail = nullptr;
    };
    struct Link {
        TMass* prev = nullptr;
        TMass* next = nullptr;
        int32_t x = 0, y = 0;
        int32_t slot = -1;
    };

    static size_t CellIndex(int32_t x, int32_t y) { return static_cast<size_t>(x) * TPhysics::MAX_GRID + y; }

    void Remove(TMass& m) {
        const auto it = links.find(&m);
        if (it == links.end()) return;
        const Link link = it->second;
        links.erase(it);
        Cell& cell = cells[CellIndex(link.x, link.y)];
        (link.prev ? links[link.prev].next : cell.head) = link.next;
        (link.next ? links[link.next].prev : cell.tail) = link.prev;
    }

    TPhysics* world = nullptr;
    std::vector<Cell> cells;
    std::unordered_map<TMass*, Link> links;
    std::vector<std::shared_ptr<void>> keep;
    std::vector<TMass*> seen, current;  // the registry's slots at the last Sync, and now
};

ReferenceGrid grid;

// --- events -----------------------------------------------------------------------------------

// The hooks run inside Emit and may activate or let go masses.
void Emit(TMass& mass, TObject* partner, float x, float y, float force) {
    TColEvent::Emit(TColEvent::Create(mass.SelfAs<TMass>(), partner ? partner->weak_from_this().lock() : nullptr, x,
                                      y, force));
    grid.Sync();
}

// --- constraints ------------------------------------------------------------------------------

constexpr float kLeastDistance = 0.0001f;

void Satisfy(TConstraint& c) {
    TMass* m1 = c.m[0].get();
    TMass* m2 = c.m[1].get();
    if (!m1 || !m2 || (m1->frozen && m2->frozen)) return;
    const float dx = m1->posX - m2->posX, dy = m1->posY - m2->posY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < kLeastDistance) d = kLeastDistance;
    const float ux = dx / d, uy = dy / d;
    const float k = (d - c.restLength) * c.stiffness;
    if (m1->frozen) {
        m2->posX += ux * k;
        m2->posY += uy * k;
    } else if (m2->frozen) {
        m1->posX -= ux * k;
        m1->posY -= uy * k;
    } else {
        const float sum = m1->mass + m2->mass;
        float share1 = m2->mass / sum, share2 = m1->mass / sum;
        if (!std::isfinite(share1) || !std::isfinite(share2)) share1 = share2 = 0.5f;
        m1->posX -= ux * k * share1;
        m1->posY -= uy * k * share1;
        m2->posX += ux * k * share2;
        m2->posY += uy * k * share2;
    }
}

// --- mass against mass ------------------------------------------------------------------------

void TangentialVelocity(float vx, float vy, float nx, float ny, float& tx, float& ty) {
    const float nn = nx * nx + ny * ny;
    float along = 0;
    if (nn > 0) {
        along = vx * nx + vy * ny;
        if (nn != 1.0f) along /= std::sqrt(nn);
    }
    tx = vx - nx * along;
    ty = vy - ny * along;
}

void Tangential(const TMass& m, float nx, float ny, float& tx, float& ty) {
    TangentialVelocity(m.posX - m.oldPosX, m.posY - m.oldPosY, nx, ny, tx, ty);
}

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

void CollideMasses(TMass& a, TMass& b) {
    if (a.frozen && b.frozen) return;
    const float reach = a.radius + b.radius;
    if (std::fabs(b.posX - a.posX) > reach || std::fabs(b.posY - a.posY) > reach) return;
    const float dx = a.posX - b.posX, dy = a.posY - b.posY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < kLeastDistance) d = kLeastDistance;
    const float nx = dx / d, ny = dy / d;
    const float overlap = d - reach;
    if (!(overlap < 0)) return;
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
    Emit(a, &b, (a.posX + b.posX) * 0.5f, (a.posY + b.posY) * 0.5f, -overlap);
}

// --- bounds -----------------------------------------------------------------------------------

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
    if (m.posX < w.boundsMinX + r) {
        const float depth = w.boundsMinX + r - m.posX;
        m.posX = w.boundsMinX + r;
        Emit(m, &w, w.boundsMinX, m.posY, depth);
        BoundsFriction(m.posY, m.oldPosY, depth, m.friction, w.friction);
    } else if (m.posX > w.boundsMaxX - r) {
        const float depth = m.posX - (w.boundsMaxX - r);
        m.posX = w.boundsMaxX - r;
        Emit(m, &w, w.boundsMaxX, m.posY, depth);
        BoundsFriction(m.posY, m.oldPosY, depth, m.friction, w.friction);
    }
    if (m.posY < w.boundsMinY + r) {
        const float depth = w.boundsMinY + r - m.posY;
        m.posY = w.boundsMinY + r;
        Emit(m, &w, m.posX, w.boundsMinY, depth);
        BoundsFriction(m.posX, m.oldPosX, depth, m.friction, w.friction);
    } else if (m.posY > w.boundsMaxY - r) {
        const float depth = m.posY - (w.boundsMaxY - r);
        m.posY = w.boundsMaxY - r;
        Emit(m, &w, m.posX, w.boundsMaxY, depth);
        BoundsFriction(m.posX, m.oldPosX, depth, m.friction, w.friction);
    }
}

// --- zones: every one, in slot order ------------------------------------------------------------

void CollideZones(TMass& m) {
    const int32_t limit = SlotLimit(zoneRegistry);
    for (int32_t k = 0; k < limit; ++k) {
        // Checked per zone: a hook run by the previous contact may have frozen the mass.
        if (m.frozen || m.colGroup == 0) return;
        const ZonePtr hold = zoneRegistry.slots[static_cast<size_t>(k)];  // a hook may free it meanwhile
        TZone* zone = hold.get();
        if (!zone || zone->colGroup == 0 || static_cast<double>(zone->colGroup) == static_cast<double>(m.colGroup))
            continue;
        zone->Collide(m);  // its response and the hooks may change the registries
        grid.Sync();
    }
}

// --- other masses -------------------------------------------------------------------------------

// A mass of a class of its own may collide its own way.
void Collide(TMass& m, TMass& o) {
    if (typeid(m) == typeid(TMass)) {
        CollideMasses(m, o);
    } else {
        m.Collide(o);
        grid.Sync();
    }
}

void CollideNeighbours(TPhysics& w, TMass& m) {
    grid.Bin(m);
    int32_t gx, gy;
    if (!grid.CellOf(m, gx, gy)) return;
    const int32_t size = w.gridsize < TPhysics::MAX_GRID ? w.gridsize : TPhysics::MAX_GRID;
    for (int32_t cx = gx - 1; cx <= gx + 1; ++cx) {
        if (cx < 0 || cx >= size) continue;
        for (int32_t cy = gy - 1; cy <= gy + 1; ++cy) {
            if (cy < 0 || cy >= size) continue;
            // The next mass is taken first: a hook run by the contact may take o out of its cell
            // (it then has no next), and the walk goes on from there.
            for (TMass* o = grid.Head(cx, cy); o;) {
                TMass* const next = grid.Next(o);
                if (o->colGroup != 0 && o->colGroup != m.colGroup) Collide(m, *o);
                o = next;
            }
        }
    }
}

void CollideLaterMasses(int32_t slot, TMass& m) {
    const int32_t limit = SlotLimit(massRegistry);
    for (int32_t k = slot + 1; k < limit; ++k) {
        TMass* o = SlotAt(massRegistry, k);
        if (o && o->colGroup != 0 && o->colGroup != m.colGroup) Collide(m, *o);
    }
}

}  // namespace

int ReferenceUpdate() {
    std::shared_ptr<TPhysics> world = currentWorld;  // a hook may retire the world meanwhile
    if (!world) return 0;
    TPhysics& w = *world;
    grid.Clear(w);  // also keeps what is registered alive until the step ends

    int32_t limit = SlotLimit(massRegistry);
    for (int32_t k = 0; k < limit; ++k) {
        TMass* m = SlotAt(massRegistry, k);
        if (!m) continue;
        if (!m->frozen) {
            const float x = m->posX, y = m->posY;
            m->posX = x + (x - m->oldPosX) + w.gravityX;
            m->posY = y + (y - m->oldPosY) + w.gravityY;
            m->oldPosX = x;
            m->oldPosY = y;
        }
        grid.Bin(*m);
    }

    TColEvent::Flush();

    const int32_t iterations = w.i;
    for (int32_t it = 0; it < iterations; ++it) {
        limit = SlotLimit(constraintRegistry);
        for (int32_t k = 0; k < limit; ++k) {
            TConstraint* c = SlotAt(constraintRegistry, k);
            if (!c) continue;
            // A constraint of a class of its own relaxes its own way (and may reach anything).
            if (typeid(*c) == typeid(TConstraint)) {
                Satisfy(*c);
            } else {
                c->Satisfy();
                grid.Sync();
            }
        }
        limit = SlotLimit(massRegistry);
        for (int32_t k = 0; k < limit; ++k) {
            TMass* m = SlotAt(massRegistry, k);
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
    grid.End();
    return 0;
}

}  // namespace kinemo::testing
