#ifndef KINEMO_PHYSICS_CORE_DETAIL_GUARDED_MASSES_H
#define KINEMO_PHYSICS_CORE_DETAIL_GUARDED_MASSES_H
// The masses in place, as the store of a step that no code outside the library can reach (see
// RunStep in step.cpp): the documented order, with the answers the step keeps (internal to the
// library).
//
// When no collision hook is registered and every active mass, constraint and zone is of the
// library's own class with its own response, nothing but the step itself can change anything
// while it runs. The step then reads the masses, constraints and grid lists where they live and
// keeps what it works out from them between steps:
//   binning      the grid's cells as arrays while the step runs (step_grid.h), each counting
//                its masses of one group, so a walk passes over a cell whose masses are all of
//                the walking mass's group; in a step without walks where every mass is
//                binned in every iteration (a cloth), only the world's lists at its end,
//                mended where few masses moved;
//   relaxation   the constraints in an order of levels (relax_order.h), kept while the
//                constraints and their masses stay the same;
//   zones        the zones' broad phase asked once per grid cell, the answers kept while the
//                zones stay the same (zone_cells.h);
//   contacts     merged per pair in a log that becomes the step's records at its end
//                (contact_log.h).
// The operations and their order are those of the step on any masses, so the results are the
// same bit for bit.

#include <cstdint>

#include "physics/core/col_event.h"
#include "physics/core/detail/contact_math.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/in_slot_order.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/mass_summary.h"
#include "physics/core/detail/outside_code.h"
#include "physics/core/detail/step_buffers.h"
#include "physics/core/detail/step_context.h"
#include "physics/core/detail/swept_zones.h"
#include "physics/core/detail/zone_contacts.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_hit.h"
#include "physics/zones/zone.h"

namespace kinemo::detail {

class GuardedMasses : public InSlotOrder<GuardedMasses> {
public:
    explicit GuardedMasses(const StepContext& c) : c(c), w(c.world), b(c.buffers), size(GridSize(w)) {}

    /// The outside code that may run during a step of the current world, None when none can;
    /// the cheapest reasons are looked at first.
    static OutsideCode Check(const TPhysics& w);


    // --- the store RunStep runs on -------------------------------------------------------------

    void Integrate();  // and sums the masses up
    void SortByCell() {}
    void FlushEvents() { detail::FlushEvents(); }
    void PrepareContacts();
    void RelaxConstraints();
    void WriteBack();
    void PublishRecords();

    // --- what InSlotOrder visits --------------------------------------------------------------

    const TPhysics& World() const { return w; }
    int32_t Count() const { return massRegistry.Limit(); }
    TMass* At(int32_t k) const { return massRegistry.At(k); }
    void CollideBounds(int32_t k, TMass& m) {
        detail::CollideBounds(w, m, [&](float x, float y, float depth) {
            if (c.recordContacts) b.log.Add(TColEvent::MASS_BOUNDS, m, &w, x, y, depth, k);
        });
    }
    void CollideZones(int32_t k, TMass& m) {
        // (The zones would leave a frozen mass or one of group 0 alone.)
        if (!hasZones || m.frozen || m.colGroup == 0) return;
        if (IsSwept(w, m.swept)) {
            SweepZones(m, [&](TZone& zone, TMass& mass, float nx, float ny, float depth, float x, float y) {
                DefaultZoneResponse(zone.friction, mass, nx, ny, depth);
                if (c.recordContacts) b.log.Add(TColEvent::MASS_ZONE, mass, &zone, x, y, depth, k);
            });
        }
        MeetPlainZones(b.zoneCells, m, [&](TZone& zone, const ZoneHit& hit) {
            if (c.recordContacts) b.log.Add(TColEvent::MASS_ZONE, m, &zone, hit.x, hit.y, hit.depth, k);
        });
    }
    void CollideNeighbours(int32_t k, TMass& m) {
        // Nothing to walk, and every mass is binned in every iteration: the lists are made once,
        // at the end of the step.
        if (!cellsKept) return;
        int32_t gx, gy;
        GridCellOf(w, size, m.posX, m.posY, gx, gy);
        if (b.grid.Move(k, &m, CellIndex(gx, gy)) && passOneGroupCells) Unsettle(gx, gy);
        if (summary.meet) Walk(k, m, gx, gy);
    }
    void CollideLaterMasses(int32_t k, TMass& m) {
        if (summary.meet) MeetLaterMasses(k, m);
    }

private:
    // A pair that may meet: resolved in place and logged for the records.
    void Contact(int32_t k, TMass& m, TMass& other) {
        float force;
        if (!ResolveMassContact(m, other, force) || !c.recordContacts) return;
        b.log.Add(TColEvent::MASS_MASS, m, &other, (m.posX + other.posX) * 0.5f, (m.posY + other.posY) * 0.5f, force,
                  ContactLog::KeyedByPartner(TColEvent::MASS_MASS, m, &other) ? other.aIndex : k);
    }

    // The walk through the mass's cell (gx, gy) and the eight around it.
    void Walk(int32_t k, TMass& m, int32_t gx, int32_t gy) {
        uint8_t* const around = passOneGroupCells ? &b.oneGroupAround[static_cast<size_t>(CellIndex(gx, gy))] : nullptr;
        // Inside a body, away from anything else, the walk finds only the body's own masses;
        // once it has found that, later walks from the cell are spared until a mass comes near.
        if (around && *around == b.oneGroupStep) return;
        bool oneGroup = around != nullptr;
        for (int32_t cx = gx - 1; cx <= gx + 1; ++cx) {
            if (cx < 0 || cx >= size) continue;
            for (int32_t cy = gy - 1; cy <= gy + 1; ++cy) {
                if (cy < 0 || cy >= size) continue;
                const int32_t cell = CellIndex(cx, cy);
                if (around && b.grid.AllOfGroup(cell, m.colGroup)) continue;
                oneGroup = false;
                for (TMass* o : b.grid.At(cell).members)
                    if (o->colGroup != 0 && o->colGroup != m.colGroup && BoxesMeet(m, *o)) Contact(k, m, *o);
            }
        }
        if (oneGroup) *around = b.oneGroupStep;
    }

    // Without the grid: every mass in a later slot.
    void MeetLaterMasses(int32_t k, TMass& m) {
        for (int32_t o = k + 1, limit = massRegistry.Limit(); o < limit; ++o) {
            TMass* other = massRegistry.At(o);
            if (other && other->colGroup != 0 && other->colGroup != m.colGroup && BoxesMeet(m, *other))
                Contact(k, m, *other);
        }
    }

    bool NeedsCells() const;
    void PlaceInCell(int32_t k, TMass& m);
    void RelistWorld();
    /// A mass came into the cell: the walks from it and its neighbours must look again.
    void Unsettle(int32_t gx, int32_t gy);
    // Checks of what the step keeps against a recomputation (KINEMO_VALIDATE builds).
    void ValidateOneGroupCells() const;

    const StepContext& c;
    TPhysics& w;
    StepBuffers& b;
    int32_t size;  ///< cells per axis
    MassSummary summary;
    bool hasZones = false;
    bool passOneGroupCells = false;  // whether walks pass over cells of their own group
    bool cellsKept = false;          // whether b.grid holds the cells this step (NeedsCells)
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_GUARDED_MASSES_H
