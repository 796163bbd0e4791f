// The step on a contiguous copy of the masses. Each part below mirrors a part of the step on the
// masses themselves (step.cpp, TMass::AddToGrid): same loops, same order, same arithmetic.

#include "physics/core/detail/dense_step.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "physics/core/col_event.h"
#include "physics/core/constraint.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/grid_filing.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/zone_contacts.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "physics/zones/detail/zone_hit.h"
#include "physics/zones/zone.h"
#include "platform/hooks.h"

namespace kinemo::detail {

namespace {

constexpr int32_t kNone = -1;
// Inactive masses held by constraints that the copy takes; with more, the step runs on the masses.
constexpr size_t kMaxInactive = 64;

// While it lives, the step's contacts go to its log (unless events are discarded); Publish turns
// them into records.
class ContactLogging {
public:
    ContactLogging(DenseStepBuffers& b, size_t places) : events(State().events), log(b.log) {
        on = events.mode != TColEvent::MODE_DISCARD;
        if (!on) return;
        log.Begin(events.mode, b.placeOfSlot, places);
        events.log = &log;
    }
    ~ContactLogging() { events.log = nullptr; }
    ContactLogging(const ContactLogging&) = delete;
    ContactLogging& operator=(const ContactLogging&) = delete;

    void Publish() {
        events.log = nullptr;
        if (on) log.Publish();
    }

    bool on;

private:
    EventState& events;
    ContactLog& log;
};

class DenseRun {
public:
    DenseRun(TPhysics& w, DenseStepBuffers& b, int32_t size) : w(w), b(b), size(size) {}

    // Copies the step's elements; a reason (with the world untouched) when the step must run on
    // the masses themselves.
    CopyRefusal Gather() {
        for (int32_t k = 0, limit = zoneRegistry.Limit(); k < limit; ++k) {
            const TZone* zone = zoneRegistry.At(k);
            if (!zone) continue;
            if (typeid(*zone) != typeid(TZone)) return CopyRefusal::ZoneOfItsOwnClass;
            if (zone->ColResponse != &TZone::ColDefault) return CopyRefusal::ZoneResponseOfItsOwn;
        }
        hasZones = zoneRegistry.Limit() > 0;

        const int32_t limit = massRegistry.Limit();
        b.masses.clear();
        b.objects.clear();
        b.frozen.clear();
        b.filedCells.clear();
        b.filedElsewhere.clear();
        b.placeOfSlot.assign(static_cast<size_t>(limit), kNone);
        size_t sameAsPrevious = 0;
        bool anyCollides = false;
        float sharedGroup = 0;  // of all masses so far that collide, while they share one
        for (int32_t k = 0; k < limit; ++k) {
            TMass* m = massRegistry.At(k);
            if (!m) continue;
            if (typeid(*m) != typeid(TMass)) return CopyRefusal::MassOfItsOwnClass;
            if (!b.masses.empty() && b.masses.back().colGroup == m->colGroup) ++sameAsPrevious;
            // (A group that is NaN equals none, not even its own.)
            if (m->colGroup != 0 && !massesMeet) {
                massesMeet = anyCollides && m->colGroup != sharedGroup;
                sharedGroup = m->colGroup;
                anyCollides = true;
            }
            if (!std::isnan(largestRadius) && !(m->radius <= largestRadius)) largestRadius = m->radius;
            if (m->gridlink) {
                if (w.HoldsCell(m->gridlink)) {
                    b.filedCells.push_back(m->gridlink);
                } else {
                    b.filedElsewhere.push_back(static_cast<int32_t>(b.masses.size()));
                }
            }
            b.placeOfSlot[static_cast<size_t>(k)] = static_cast<int32_t>(b.masses.size());
            b.masses.push_back({m->posX, m->posY, m->radius, m->colGroup, kNone, kNone, m->oldPosX, m->oldPosY,
                                m->mass, m->friction, m->frozen, kNone});
            b.objects.push_back(m);
            if (m->frozen) b.frozen.push_back(static_cast<int32_t>(b.objects.size() - 1));
        }
        // Every mass filed in this world's cells must be one of the step's: the walk meets them
        // all, and the copy knows only these.
        if (static_cast<int64_t>(b.filedCells.size()) != w.internal.filedMasses) return CopyRefusal::MassBinnedByHand;
        active = b.masses.size();
        // Masses of one body or chain share a group and sit next to each other in the slots.
        // Where that is common, the walk passes over cells of the walking mass's group; where
        // groups are mostly single (loose discs), the check would cost more than it saves.
        passSameGroupCells = sameAsPrevious * 4 >= active;

        if (!ReuseConstraintLayout()) {
            if (const CopyRefusal refusal = GatherConstraints(); refusal != CopyRefusal::None) return refusal;
        }
        constexpr size_t kCells = static_cast<size_t>(TPhysics::MAX_GRID) * TPhysics::MAX_GRID;
        if (b.cells.empty()) b.cells.assign(kCells, DenseCell{});
        if (passSameGroupCells && (b.oneGroupAround.empty() || ++b.step == 0)) {
            b.oneGroupAround.assign(kCells, 0);
            b.step = 1;
        }
        return CopyRefusal::None;
    }

    void Run() {
        TakeOutOfGrid();
        for (size_t i = 0; i < active; ++i) {
            DenseMass& m = b.masses[i];
            if (!m.frozen) {
                const float x = m.posX, y = m.posY;
                m.posX = x + (x - m.oldPosX) + w.gravityX;
                m.posY = y + (y - m.oldPosY) + w.gravityY;
                m.oldPosX = x;
                m.oldPosY = y;
            }
            File(static_cast<int32_t>(i));
        }

        TColEvent::Flush();
        ContactLogging logging(b, active);
        logContacts = logging.on;

        if (hasZones) b.zoneCells.Begin(w, largestRadius, zoneRegistry.Limit());
        const int32_t iterations = w.StepIterations();
        for (int32_t it = 0; it < iterations; ++it) {
            for (const DenseConstraint& c : b.constraints)
                RelaxPair(b.masses[static_cast<size_t>(c.first)], b.masses[static_cast<size_t>(c.second)],
                          c.restLength, c.stiffness, c.shares);
            for (size_t i = 0; i < active; ++i) {
                DenseMass& m = b.masses[i];
                TMass& object = *b.objects[i];
                CollideBounds(w, m, [&](float x, float y, float depth) {
                    if (logContacts) b.log.Add(TColEvent::MASS_BOUNDS, object, &w, x, y, depth, static_cast<int32_t>(i));
                });
                // (The zones would leave a frozen mass or one of group 0 alone.)
                if (hasZones && !m.frozen && m.colGroup != 0) CollideZonesOf(m, static_cast<int32_t>(i));
                if (m.colGroup == 0) continue;
                if (w.gridon) {
                    File(static_cast<int32_t>(i));
                    if (massesMeet) CollideNeighbours(static_cast<int32_t>(i));
                } else if (massesMeet) {
                    CollideLaterMasses(static_cast<int32_t>(i));
                }
            }
        }
        logging.Publish();
        WriteBack();
    }

private:
    // The constraints copied with their masses' places from the last step's layout; false when
    // anything that decides them changed (the layout is then worked out anew).
    bool ReuseConstraintLayout() {
        ConstraintLayout& layout = b.layout;
        if (!layout.valid || layout.objects != b.objects || layout.frozen != b.frozen) return false;
        const size_t count = layout.constraints.size();
        b.constraints.resize(count);
        size_t j = 0;
        for (int32_t k = 0, limit = constraintRegistry.Limit(); k < limit; ++k) {
            const TConstraint* c = constraintRegistry.At(k);
            if (!c) continue;
            if (typeid(*c) != typeid(TConstraint)) return false;
            if (!c->m[0] || !c->m[1]) continue;  // relaxes nothing
            if (j == count || layout.constraints[j] != c || layout.ends[2 * j] != c->m[0].get() ||
                layout.ends[2 * j + 1] != c->m[1].get())
                return false;
            Copy(*c, layout.places[2 * j], layout.places[2 * j + 1],
                 b.constraints[static_cast<size_t>(layout.position[j])]);
            ++j;
        }
        return j == count;
    }

    // The constraints copied in slot order, then put in order of relaxation; the layout kept for
    // the next step. A reason when one is of a class of its own or holds a mass the copy cannot
    // take.
    CopyRefusal GatherConstraints() {
        ConstraintLayout& layout = b.layout;
        layout.valid = false;
        layout.constraints.clear();
        layout.ends.clear();
        layout.places.clear();
        b.constraints.clear();
        for (int32_t k = 0, limit = constraintRegistry.Limit(); k < limit; ++k) {
            const TConstraint* c = constraintRegistry.At(k);
            if (!c) continue;
            if (typeid(*c) != typeid(TConstraint)) return CopyRefusal::ConstraintOfItsOwnClass;
            if (!c->m[0] || !c->m[1]) continue;  // relaxes nothing
            CopyRefusal refusal = CopyRefusal::None;
            const int32_t first = PlaceOf(*c->m[0], refusal);
            const int32_t second = first == kNone ? kNone : PlaceOf(*c->m[1], refusal);
            if (second == kNone) return refusal;
            Copy(*c, first, second, b.constraints.emplace_back());
            layout.constraints.push_back(c);
            layout.ends.insert(layout.ends.end(), {c->m[0].get(), c->m[1].get()});
            layout.places.insert(layout.places.end(), {first, second});
        }
        OrderByWave(b.constraints, b.masses, b.relaxOrder);
        // Inactive masses in the copy are found one by one each step; such a layout is not kept.
        if (b.masses.size() == active) {
            layout.position = b.relaxOrder.position;
            layout.objects = b.objects;
            layout.frozen = b.frozen;
            layout.valid = true;
        }
        return CopyRefusal::None;
    }

    void Copy(const TConstraint& c, int32_t first, int32_t second, DenseConstraint& to) const {
        to = {first, second, c.restLength, c.stiffness,
              SharesOf(b.masses[static_cast<size_t>(first)].mass, b.masses[static_cast<size_t>(second)].mass)};
    }

    // A constraint's mass in the copy. One that is not active (a constraint may hold such a
    // mass, and relaxing it moves it all the same) joins the copy after the active ones; it is
    // neither integrated, filed nor collided. kNone, with the reason, for a mass the copy cannot
    // take.
    int32_t PlaceOf(TMass& m, CopyRefusal& refusal) {
        const int32_t slot = m.aIndex;
        if (slot >= 0 && static_cast<size_t>(slot) < b.placeOfSlot.size() && massRegistry.At(slot) == &m)
            return b.placeOfSlot[static_cast<size_t>(slot)];
        for (size_t i = active; i < b.objects.size(); ++i)
            if (b.objects[i] == &m) return static_cast<int32_t>(i);
        // Looked up one by one: there are seldom more than a few.
        if (typeid(m) != typeid(TMass)) {
            refusal = CopyRefusal::MassOfItsOwnClass;
            return kNone;
        }
        if (b.objects.size() - active >= kMaxInactive) {
            refusal = CopyRefusal::TooManyInactiveMasses;
            return kNone;
        }
        b.masses.push_back({m.posX, m.posY, m.radius, m.colGroup, kNone, kNone, m.oldPosX, m.oldPosY, m.mass,
                            m.friction, m.frozen, kNone});
        b.objects.push_back(&m);
        return static_cast<int32_t>(b.objects.size() - 1);
    }

    // Every mass leaves its cell before the copy's first filing. Those filed here leave lists
    // the copy builds anew: nothing reads this world's cells while the step runs, so the lists
    // are emptied (and the masses' own links written) at the end. One filed in another world's
    // grid leaves it now, as its first filing would take it out.
    void TakeOutOfGrid() {
        for (const int32_t i : b.filedElsewhere) b.objects[static_cast<size_t>(i)]->RemoveFromGrid();
        w.internal.filedMasses = 0;
    }

    // TMass::AddToGrid on the copy: appended to its cell's list, unless already last there.
    void File(int32_t i) {
        DenseMass& m = b.masses[static_cast<size_t>(i)];
        int32_t gx, gy;
        GridCellOf(w, size, m.posX, m.posY, gx, gy);
        const int32_t cell = gx * TPhysics::MAX_GRID + gy;
        // Last in its list is last in its cell's: known without reading the cell.
        if (m.cell == cell && m.next == kNone) return;
        DenseCell& to = b.cells[static_cast<size_t>(cell)];
        if (m.cell == cell) {
            // Within its cell, from the middle of the list to its end: the counts stay.
            (m.prev != kNone ? b.masses[static_cast<size_t>(m.prev)].next : to.head) = m.next;
            b.masses[static_cast<size_t>(m.next)].prev = m.prev;
            b.masses[static_cast<size_t>(to.tail)].next = i;
            m.prev = to.tail;
            m.next = kNone;
            to.tail = i;
            return;
        }
        // Only the cell it joins matters: a neighbourhood of one group stays so when a mass leaves.
        // (The step's first filing, from no cell, comes before any walk could mark a cell.)
        if (passSameGroupCells && m.cell != kNone) Unsettle(cell);
        if (m.cell != kNone) {
            DenseCell& from = b.cells[static_cast<size_t>(m.cell)];
            (m.prev != kNone ? b.masses[static_cast<size_t>(m.prev)].next : from.head) = m.next;
            (m.next != kNone ? b.masses[static_cast<size_t>(m.next)].prev : from.tail) = m.prev;
            --from.count;
            if (m.colGroup == from.group) --from.sameGroup;
        }
        m.prev = to.tail;
        m.next = kNone;
        (to.tail != kNone ? b.masses[static_cast<size_t>(to.tail)].next : to.head) = i;
        to.tail = i;
        m.cell = cell;
        if (to.count++ == 0) {
            to.group = m.colGroup;
            to.sameGroup = 0;
        }
        if (m.colGroup == to.group) ++to.sameGroup;
    }

    // A mass joins the cell: the walks from it and its neighbours must look again.
    void Unsettle(int32_t cell) {
        const int32_t gx = cell / TPhysics::MAX_GRID, gy = cell % TPhysics::MAX_GRID;
        for (int32_t cx = std::max(gx - 1, 0); cx <= std::min(gx + 1, size - 1); ++cx)
            for (int32_t cy = std::max(gy - 1, 0); cy <= std::min(gy + 1, size - 1); ++cy)
                b.oneGroupAround[static_cast<size_t>(cx * TPhysics::MAX_GRID + cy)] = 0;
    }

    // Whether every mass filed in the cell is of the group (or none is): a walk of a mass of
    // that group through it would meet none it collides with. (A group that is NaN equals
    // nothing, so a cell holding such a mass is always walked.)
    static bool AllOfGroup(const DenseCell& cell, float group) {
        return cell.sameGroup == cell.count && (cell.count == 0 || cell.group == group);
    }

    void Contact(int32_t i, int32_t o) {
        DenseMass& m = b.masses[static_cast<size_t>(i)];
        DenseMass& other = b.masses[static_cast<size_t>(o)];
        float force;
        if (!ResolveMassContact(m, other, force) || !logContacts) return;
        TMass& a = *b.objects[static_cast<size_t>(i)];
        TMass* partner = b.objects[static_cast<size_t>(o)];
        b.log.Add(TColEvent::MASS_MASS, a, partner, (m.posX + other.posX) * 0.5f, (m.posY + other.posY) * 0.5f, force,
                  ContactLog::KeyedByPartner(TColEvent::MASS_MASS, a, partner) ? o : i);
    }

    void CollideNeighbours(int32_t i) {
        // The buffers do not move during the walk; held here, their addresses need no reload
        // after every contact.
        DenseMass* const masses = b.masses.data();
        const DenseCell* const cells = b.cells.data();
        const DenseMass& m = masses[i];
        // Inside a body, away from anything else, the walk finds only the body's own masses;
        // once it has found that, later walks from the cell are spared until a mass comes near.
        if (passSameGroupCells && b.oneGroupAround[static_cast<size_t>(m.cell)] == b.step) return;
        bool oneGroup = passSameGroupCells;
        const int32_t gx = m.cell / TPhysics::MAX_GRID, gy = m.cell % TPhysics::MAX_GRID;
        for (int32_t cx = gx - 1; cx <= gx + 1; ++cx) {
            if (cx < 0 || cx >= size) continue;
            for (int32_t cy = gy - 1; cy <= gy + 1; ++cy) {
                if (cy < 0 || cy >= size) continue;
                const DenseCell& cell = cells[cx * TPhysics::MAX_GRID + cy];
                if (passSameGroupCells && AllOfGroup(cell, m.colGroup)) continue;
                oneGroup = false;
                for (int32_t o = cell.head; o != kNone;) {
                    const DenseMass& other = masses[o];
                    const int32_t next = other.next;
                    if (other.colGroup != 0 && other.colGroup != m.colGroup && BoxesMeet(m, other)) Contact(i, o);
                    o = next;
                }
            }
        }
        if (oneGroup) b.oneGroupAround[static_cast<size_t>(m.cell)] = b.step;
    }

    void CollideLaterMasses(int32_t i) {
        const DenseMass& m = b.masses[static_cast<size_t>(i)];
        for (size_t o = static_cast<size_t>(i) + 1; o < active; ++o) {
            const DenseMass& other = b.masses[o];
            if (other.colGroup != 0 && other.colGroup != m.colGroup && BoxesMeet(m, other))
                Contact(i, static_cast<int32_t>(o));
        }
    }

    // Every zone is a plain TZone with the standard response (see Gather), so its contact is
    // worked out on the copy. A mass no zone can reach is left alone, as asking them would.
    void CollideZonesOf(DenseMass& m, int32_t i) {
        if (b.zoneCells.NoZoneCanReach(m.posX, m.posY)) return;
        const int32_t limit = zoneRegistry.Limit();
        const std::vector<int32_t>* near =
            zoneBroadPhase.enabled ? b.zoneCells.Near(m.posX, m.posY, m.radius, 0, limit) : nullptr;
        if (near && near->empty()) return;
        CollideZonesWith(m, limit, near, &b.zoneCells, [&](TZone& zone, DenseMass& mass) {
            ZoneHit hit;
            if (!FindZoneHit(zone, mass.posX, mass.posY, mass.radius, hit)) return;
            DefaultZoneResponse(zone.friction, mass, hit.normalX, hit.normalY, hit.depth);
            if (!logContacts) return;
            TMass& object = *b.objects[static_cast<size_t>(i)];
            b.log.Add(TColEvent::MASS_ZONE, object, &zone, hit.x, hit.y, hit.depth, i);
        });
    }

    // The masses get their positions and cells, and the cells their lists, as the step on the
    // masses would have left them.
    void WriteBack() {
        const auto object = [&](int32_t i) { return i == kNone ? nullptr : b.objects[static_cast<size_t>(i)]; };
        for (size_t i = 0; i < b.masses.size(); ++i) {
            const DenseMass& m = b.masses[i];
            TMass& target = *b.objects[i];
            target.posX = m.posX;
            target.posY = m.posY;
            target.oldPosX = m.oldPosX;
            target.oldPosY = m.oldPosY;
            if (i >= active) continue;  // not filed
            target.gridx = m.cell / TPhysics::MAX_GRID;
            target.gridy = m.cell % TPhysics::MAX_GRID;
            target.gridlink = &w.shiftgrid[static_cast<size_t>(m.cell)];
            target.internal.gridPrev = object(m.prev);
            target.internal.gridNext = object(m.next);
        }
        // The cells left empty, then those filled (each once: its copy is emptied as it goes).
        for (GridCell* cell : b.filedCells) {
            const size_t at = static_cast<size_t>(cell - w.shiftgrid.data());
            if (b.cells[at].head == kNone) cell->head = cell->tail = nullptr;
        }
        for (size_t i = 0; i < active; ++i) {
            const size_t cell = static_cast<size_t>(b.masses[i].cell);
            DenseCell& from = b.cells[cell];
            if (from.head == kNone) continue;  // written already
            w.shiftgrid[cell].head = object(from.head);
            w.shiftgrid[cell].tail = object(from.tail);
            from = DenseCell{};
        }
        w.internal.filedMasses = static_cast<int64_t>(active);
    }

    TPhysics& w;
    DenseStepBuffers& b;
    const int32_t size;
    size_t active = 0;  // the active masses come first in the copy; inactive ones after them
    bool hasZones = false;
    float largestRadius = 0;  // of the active masses; NaN when one is
    bool passSameGroupCells = false;
    // Whether two active masses can meet: both in a group other than 0, and not in the same.
    // Where all that collide share one group (a cloth, a rope, particles that pass through
    // each other), no walk can find a contact.
    bool massesMeet = false;
    bool logContacts = false;  // false while events are discarded
};

}  // namespace

const char* Describe(CopyRefusal refusal) {
    switch (refusal) {
        case CopyRefusal::None: return "none: the step ran on the working copy";
        case CopyRefusal::NestedStep: return "a step nested in another";
        case CopyRefusal::CollisionHook: return "a collision hook is registered";
        case CopyRefusal::NoGridCells: return "the grid has no cells";
        case CopyRefusal::ZoneOfItsOwnClass: return "a zone of a class of its own";
        case CopyRefusal::ZoneResponseOfItsOwn: return "a zone with a response of its own";
        case CopyRefusal::MassOfItsOwnClass: return "a mass of a class of its own";
        case CopyRefusal::MassBinnedByHand: return "an inactive mass put into the grid by hand";
        case CopyRefusal::ConstraintOfItsOwnClass: return "a constraint of a class of its own";
        case CopyRefusal::TooManyInactiveMasses: return "constraints hold more than 64 inactive masses";
    }
    return "unknown";
}

namespace {

// Decided in this order, cheapest first; the copy's own gathering gives the rest.
CopyRefusal TryDenseStep(TPhysics& w, LibraryState& state) {
    if (state.step.depth != 1) return CopyRefusal::NestedStep;
    if (HasHooks(colHookId)) return CopyRefusal::CollisionHook;
    const int32_t size = std::min(w.gridsize, TPhysics::MAX_GRID);
    if (size < 1) return CopyRefusal::NoGridCells;
    DenseRun run(w, state.step.dense, size);
    if (const CopyRefusal refusal = run.Gather(); refusal != CopyRefusal::None) return refusal;
    ++state.step.denseSteps;
    run.Run();
    return CopyRefusal::None;
}

}  // namespace

CopyRefusal DenseStep(TPhysics& w) {
    LibraryState& state = State();
    state.step.lastRefusal = TryDenseStep(w, state);
    return state.step.lastRefusal;
}

}  // namespace kinemo::detail
