#ifndef KINEMO_PHYSICS_CORE_DETAIL_WORKING_COPY_H
#define KINEMO_PHYSICS_CORE_DETAIL_WORKING_COPY_H
// The working copy as a store of masses for the step (see RunStep in step.cpp): the masses laid
// out contiguously in slot order, with their grid (copy_grid.h), constraints in the order of
// relaxation and the zones' answers per cell. What a step does to a mass is written here for the
// copy's layout; which masses a step visits and in what order is the step's (internal to the
// library).

#include <cstdint>
#include <optional>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/copy_grid.h"
#include "physics/core/detail/copy_refusal.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/in_slot_order.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/working_copy_buffers.h"
#include "physics/core/detail/zone_contacts.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "physics/zones/detail/zone_hit.h"
#include "physics/zones/zone.h"

namespace kinemo::detail {

// While it lives, the step's contacts go to its log (unless events are discarded); Publish turns
// them into records.
class ContactLogging {
public:
    ContactLogging(WorkingCopyBuffers& b, size_t places) : events(State().events), log(b.log) {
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

class WorkingCopy : public InSlotOrder<WorkingCopy> {
public:
    /// A copy of the world's masses in the buffers the step state keeps.
    explicit WorkingCopy(TPhysics& w) : w(w), b(Buffers(State().step)), grid(w, b, 0) {}

    /// Threads the copy is taken, its events published and it is given back with, side by side;
    /// none (the start): the calling thread alone.
    void SpreadOver(WorkerPool* threads) { pool = threads; }
    /// Copies the step's elements and returns CopyRefusal::None, or returns why the step must
    /// run on the masses themselves, having changed nothing.
    CopyRefusal Take();
    /// Gives the masses their positions and cells, and the cells their lists, as the step on the
    /// masses would have left them.
    void Return();

    // --- the store RunStep runs on -------------------------------------------------------------

    void BeginStep();  // takes the masses out of the world's grid
    int32_t Count() const { return static_cast<int32_t>(active); }
    CopyMass* At(int32_t k) { return &b.masses[static_cast<size_t>(k)]; }
    void Bin(int32_t i, const CopyMass&) { grid.Bin(i); }
    void FlushEvents() { detail::FlushEvents(); }
    void BeginContacts() {
        logging.emplace(b, active);
        logContacts = logging->on;
        if (hasZones) {
            b.zoneCells.Begin(w, largestRadius, zoneRegistry.Limit());
#if KINEMO_VALIDATE
            b.zoneCells.Validate();
#endif
        }
    }
    void RelaxConstraints() {
        for (const CopyConstraint& c : b.constraints)
            RelaxPair(b.masses[static_cast<size_t>(c.first)], b.masses[static_cast<size_t>(c.second)], c.restLength,
                      c.stiffness, c.shares);
    }
    void CollideBounds(int32_t i, CopyMass& m) {
        detail::CollideBounds(w, m, [&](float x, float y, float depth) {
            if (logContacts) b.log.Add(TColEvent::MASS_BOUNDS, *b.objects[static_cast<size_t>(i)], &w, x, y, depth, i);
        });
    }
    void CollideZones(int32_t i, CopyMass& m) {
        // (The zones would leave a frozen mass or one of group 0 alone.)
        if (hasZones && !m.frozen && m.colGroup != 0) CollideZonesOf(m, i);
    }
    void CollideNeighbours(int32_t i, const CopyMass&) {
        grid.Bin(i);
        if (massesMeet) Walk(i);
    }
    void CollideLaterMasses(int32_t i, const CopyMass&) {
        if (massesMeet) MeetLaterMasses(i);
    }
    void EndContacts() {
        logging->Publish();
        logging.reset();
    }

private:
    // A pair that may meet: resolved on the copy, logged for the events.
    void Contact(int32_t i, int32_t o) {
        CopyMass& m = b.masses[static_cast<size_t>(i)];
        CopyMass& other = b.masses[static_cast<size_t>(o)];
        float force;
        if (!ResolveMassContact(m, other, force) || !logContacts) return;
        TMass& a = *b.objects[static_cast<size_t>(i)];
        TMass* partner = b.objects[static_cast<size_t>(o)];
        b.log.Add(TColEvent::MASS_MASS, a, partner, (m.posX + other.posX) * 0.5f, (m.posY + other.posY) * 0.5f, force,
                  ContactLog::KeyedByPartner(TColEvent::MASS_MASS, a, partner) ? o : i);
    }

    // The walk through the mass's cell and the eight around it.
    void Walk(int32_t i) {
        // The buffers do not move during the walk; held here, their addresses need no reload
        // after every contact.
        CopyMass* const masses = b.masses.data();
        const CopyCell* const cells = b.cells.data();
        const CopyMass& m = masses[i];
        // Inside a body, away from anything else, the walk finds only the body's own masses;
        // once it has found that, later walks from the cell are spared until a mass comes near.
        if (grid.passSameGroupCells && b.oneGroupAround[static_cast<size_t>(m.cell)] == b.step) return;
        bool oneGroup = grid.passSameGroupCells;
        const int32_t gx = CellX(m.cell), gy = CellY(m.cell);
        for (int32_t cx = gx - 1; cx <= gx + 1; ++cx) {
            if (cx < 0 || cx >= grid.size) continue;
            for (int32_t cy = gy - 1; cy <= gy + 1; ++cy) {
                if (cy < 0 || cy >= grid.size) continue;
                const CopyCell& cell = cells[CellIndex(cx, cy)];
                if (grid.passSameGroupCells && CopyGrid::AllOfGroup(cell, m.colGroup)) continue;
                oneGroup = false;
                for (int32_t o = cell.head; o != kNone;) {
                    const CopyMass& other = masses[o];
                    const int32_t next = other.next;
                    if (other.colGroup != 0 && other.colGroup != m.colGroup && BoxesMeet(m, other)) Contact(i, o);
                    o = next;
                }
            }
        }
        if (oneGroup) b.oneGroupAround[static_cast<size_t>(m.cell)] = b.step;
    }

    // Without the grid: every mass after it in the copy.
    void MeetLaterMasses(int32_t i) {
        const CopyMass& m = b.masses[static_cast<size_t>(i)];
        for (size_t o = static_cast<size_t>(i) + 1; o < active; ++o) {
            const CopyMass& other = b.masses[o];
            if (other.colGroup != 0 && other.colGroup != m.colGroup && BoxesMeet(m, other))
                Contact(i, static_cast<int32_t>(o));
        }
    }

    void CollideZonesOf(CopyMass& m, int32_t i) {
        MeetZones(m, [&](TZone& zone, const ZoneHit& hit) {
            if (logContacts)
                b.log.Add(TColEvent::MASS_ZONE, *b.objects[static_cast<size_t>(i)], &zone, hit.x, hit.y, hit.depth, i);
        });
    }

    // Every zone is a plain TZone with the standard response (see Gather), so its contact is
    // worked out on the copy and told to `report`. A mass no zone can reach is left alone, as
    // asking them would.
    template <class Report>
    void MeetZones(CopyMass& m, Report&& report) {
        if (b.zoneCells.NoZoneCanReach(m.posX, m.posY)) return;
        const int32_t limit = zoneRegistry.Limit();
        const std::vector<int32_t>* near =
            zoneBroadPhase.enabled ? b.zoneCells.Near(m.posX, m.posY, m.radius, 0, limit) : nullptr;
        if (near && near->empty()) return;
        CollideZonesWith(m, limit, near, &b.zoneCells, [&](TZone& zone, CopyMass& mass) {
            ZoneHit hit;
            if (!FindZoneHit(zone, mass.posX, mass.posY, mass.radius, hit)) return;
            DefaultZoneResponse(zone.friction, mass, hit.normalX, hit.normalY, hit.depth);
            report(zone, hit);
        });
    }

    static WorkingCopyBuffers& Buffers(StepState& step);
    CopyRefusal Refusal();
    CopyRefusal Gather();
    // Checks of what is kept between steps against a recomputation (KINEMO_VALIDATE builds).
    void ValidateConstraintLayout();
    void ValidateGrid() const;
    bool ReuseConstraintLayout();
    CopyRefusal GatherConstraints();
    void Copy(const TConstraint& c, int32_t first, int32_t second, CopyConstraint& to) const;
    int32_t PlaceOf(TMass& m, CopyRefusal& refusal);

    TPhysics& w;
    WorkingCopyBuffers& b;
    CopyGrid grid;
    size_t active = 0;  // the active masses come first in the copy; inactive ones after them
    bool hasZones = false;
    float largestRadius = 0;  // of the active masses; NaN when one is
    // Whether two active masses can meet: both in a group other than 0, and not in the same.
    // Where all that collide share one group (a cloth, a rope, particles that pass through
    // each other), no walk can find a contact.
    bool massesMeet = false;
    bool logContacts = false;  // false while events are discarded
    bool layoutKept = false;   // the constraints' layout is the last step's
    // Threads to spread the events and the giving back over; none: the calling thread alone.
    WorkerPool* pool = nullptr;
    std::optional<ContactLogging> logging;  // while the step's contacts are gathered

    // The reordered step runs on the copy's masses, constraints, zone answers and log, in an
    // order of its own.
    friend class ReorderedCopy;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_WORKING_COPY_H
