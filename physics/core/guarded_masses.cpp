// A step that no code outside the library can reach: when it may run so, and what it keeps. The
// order of the step is RunStep's (step.cpp); the operations on a mass are in guarded_masses.h.

#include "physics/core/detail/guarded_masses.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "physics/core/constraint.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/integrate.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/world_lists.h"
#include "platform/assert.h"
#include "platform/hooks.h"

namespace kinemo::detail {

namespace {

// Whether an active zone has a response of its own, looked at anew only when the zones or their
// responses changed.
bool AZoneHasAResponseOfItsOwn() {
    LibraryState& state = State();
    StepState& step = state.step;
    if (step.zonesLookedAt != state.zoneRegistry.changes || step.responsesLookedAt != state.zoneResponseChanges) {
        step.zoneOfItsOwnResponse = false;
        for (int32_t k = 0, limit = zoneRegistry.Limit(); k < limit && !step.zoneOfItsOwnResponse; ++k) {
            const TZone* zone = zoneRegistry.At(k);
            step.zoneOfItsOwnResponse = zone && zone->ColResponse != &TZone::ColDefault;
        }
        step.zonesLookedAt = state.zoneRegistry.changes;
        step.responsesLookedAt = state.zoneResponseChanges;
    }
    return step.zoneOfItsOwnResponse;
}

}  // namespace

OutsideCode GuardedMasses::Check(const TPhysics& w) {
    const LibraryState& state = State();
    if (state.step.depth != 1) return OutsideCode::NestedStep;
    if (HasHooks(colHookId)) return OutsideCode::CollisionHook;
    if (GridSize(w) < 1) return OutsideCode::NoGridCells;
    if (state.massRegistry.ofOwnClass > 0) return OutsideCode::MassOfItsOwnClass;
    if (state.constraintRegistry.ofOwnClass > 0) return OutsideCode::ConstraintOfItsOwnClass;
    if (state.zoneRegistry.ofOwnClass > 0) return OutsideCode::ZoneOfItsOwnClass;
    if (AZoneHasAResponseOfItsOwn()) return OutsideCode::ZoneResponseOfItsOwn;
    // Every active mass is binned in the current world's grid once it has cells; more binned
    // masses than active ones means one was put there from outside. The walk would meet it, and
    // nothing keeps it alive for the records.
    const int32_t active = state.massRegistry.highWater - state.massRegistry.freeCount;
    if (w.internal.binnedMasses > active) return OutsideCode::MassBinnedByHand;
    return OutsideCode::None;
}

// Every mass moves on and is binned, in slot order: each ends up last in its cell's list, so
// the lists hold their masses in slot order, as the step's grid is made. The step keeps the
// cells as arrays unless it can do without them (NeedsCells); whether it can is known once
// every mass has been summed up, so the last step's answer is the guess, and a wrong guess of
// "without" costs a second pass.
void GuardedMasses::Integrate() {
    const float gravityX = w.gravityX, gravityY = w.gravityY;
    summary = MassSummary{};
    const int32_t count = Count();
    cellsKept = b.neededCellsLastStep;
    if (cellsKept) b.grid.Begin(count);
    for (int32_t k = 0; k < count; ++k) {
        TMass* m = massRegistry.At(k);
        if (!m) continue;
        detail::Integrate(*m, gravityX, gravityY);
        // Binned in another world's grid: it leaves that list as binning would take it out.
        if (m->gridlink && !w.HoldsCell(m->gridlink)) m->RemoveFromGrid();
        if (cellsKept) PlaceInCell(k, *m);
        summary.Add(m->colGroup, m->radius);
    }
    b.neededCellsLastStep = NeedsCells();
    if (!cellsKept && b.neededCellsLastStep) {
        cellsKept = true;
        b.grid.Begin(count);
        for (int32_t k = 0; k < count; ++k)
            if (TMass* m = massRegistry.At(k)) PlaceInCell(k, *m);
    }
    if (cellsKept) w.internal.binnedMasses = static_cast<int64_t>(summary.count);
}

// The cells are needed for walks, and to know where the lists end up unless every mass is
// binned again in every iteration: without walks and with every mass of a group that collides,
// each iteration bins them all in slot order, so the lists come out as the cells of the
// masses' last positions, each in slot order, and can be made at the end (RelistWorld).
bool GuardedMasses::NeedsCells() const {
    return summary.meet || !w.gridon || c.iterations <= 0 || summary.colliding != summary.count;
}

void GuardedMasses::PlaceInCell(int32_t k, TMass& m) {
    int32_t gx, gy;
    GridCellOf(w, size, m.posX, m.posY, gx, gy);
    b.grid.Place(k, &m, CellIndex(gx, gy), m.gridlink);
}

void GuardedMasses::WriteBack() {
    if (!cellsKept) {
        RelistWorld();
        return;
    }
#if KINEMO_VALIDATE
    b.grid.Validate();
    ValidateOneGroupCells();
#endif
    b.grid.WriteTo(w);
    // Rotated by the walks, the lists need not hold their masses in slot order any more.
    ++w.internal.listChanges;
}

// The lists of a step that did without the cells (NeedsCells): those of the masses' last
// positions, each in slot order.
void GuardedMasses::RelistWorld() {
    b.listed.clear();
    b.listedCell.clear();
    b.moved.clear();
    for (int32_t k = 0, count = Count(); k < count; ++k) {
        TMass* m = massRegistry.At(k);
        if (!m) continue;
        int32_t gx, gy;
        GridCellOf(w, size, m->posX, m->posY, gx, gy);
        const int32_t cell = CellIndex(gx, gy);
        if (MustRelist(w, *m, cell)) b.moved.push_back(static_cast<int32_t>(b.listed.size()));
        b.listed.push_back(m);
        b.listedCell.push_back(cell);
    }
    Relist(w, b.grid, b.listed, static_cast<int32_t>(b.listed.size()), b.listedCell, b.moved);
}

void GuardedMasses::PrepareContacts() {
    if (c.recordContacts) {
        b.log.Begin(c.replaceForce ? TColEvent::MODE_REPLACE : TColEvent::MODE_UPDATE,
                    static_cast<size_t>(massRegistry.Limit()));
    }
    hasZones = ReadyZoneCells(b.zoneCells, w, summary.largestRadius);
    passOneGroupCells = w.gridon && summary.OneGroupCellsPay();
    if (passOneGroupCells && (b.oneGroupAround.empty() || ++b.oneGroupStep == 0)) {
        b.oneGroupAround.assign(kGridCells, 0);
        b.oneGroupStep = 1;
    }
    if (c.iterations > 0) b.relaxOrder.Current();
}

// The constraints and their masses live apart on the heap, in no order a prefetcher can see:
// each constraint is fetched a few ahead, and its masses once it has come.
void GuardedMasses::RelaxConstraints() {
    constexpr size_t kConstraintsAhead = 8, kMassesAhead = 4;
    const std::vector<TConstraint*>& order = b.relaxOrder.Current();
    const size_t n = order.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kConstraintsAhead < n) __builtin_prefetch(&order[k + kConstraintsAhead]->m);
        if (k + kMassesAhead < n) {
            const TConstraint& ahead = *order[k + kMassesAhead];
            __builtin_prefetch(ahead.m[0].get());
            __builtin_prefetch(ahead.m[1].get());
        }
        Relax(*order[k]);
    }
}

void GuardedMasses::PublishRecords() {
    if (c.recordContacts) b.log.Publish();
}

void GuardedMasses::Unsettle(int32_t gx, int32_t gy) {
    for (int32_t cx = std::max(gx - 1, 0); cx <= std::min(gx + 1, size - 1); ++cx)
        for (int32_t cy = std::max(gy - 1, 0); cy <= std::min(gy + 1, size - 1); ++cy)
            b.oneGroupAround[static_cast<size_t>(CellIndex(cx, cy))] = 0;
}

// A cell marked as walked with one group around it must still have only one group in its
// neighbourhood.
void GuardedMasses::ValidateOneGroupCells() const {
    if (!passOneGroupCells) return;
    bool holds = true;
    for (size_t c = 0; c < b.oneGroupAround.size(); ++c) {
        if (b.oneGroupAround[c] != b.oneGroupStep) continue;
        const int32_t gx = CellX(static_cast<int32_t>(c)), gy = CellY(static_cast<int32_t>(c));
        bool any = false;
        float group = 0;
        for (int32_t cx = std::max(gx - 1, 0); cx <= std::min(gx + 1, size - 1); ++cx)
            for (int32_t cy = std::max(gy - 1, 0); cy <= std::min(gy + 1, size - 1); ++cy)
                for (const TMass* m : b.grid.At(CellIndex(cx, cy)).members) {
                    holds = holds && (!any || m->colGroup == group);
                    any = true;
                    group = m->colGroup;
                }
    }
    KINEMO_ASSERT(holds && "a cell marked as having one group around it must have no other near it");
}

const char* Describe(OutsideCode code) {
    switch (code) {
        case OutsideCode::None: return "none: no code outside the library can run during the step";
        case OutsideCode::NestedStep: return "a step nested in another";
        case OutsideCode::CollisionHook: return "a collision hook is registered";
        case OutsideCode::NoGridCells: return "the grid has no cells";
        case OutsideCode::ZoneOfItsOwnClass: return "a zone of a class of its own";
        case OutsideCode::ZoneResponseOfItsOwn: return "a zone with a response of its own";
        case OutsideCode::MassOfItsOwnClass: return "a mass of a class of its own";
        case OutsideCode::MassBinnedByHand: return "an inactive mass put into the grid by hand";
        case OutsideCode::ConstraintOfItsOwnClass: return "a constraint of a class of its own";
    }
    return "unknown";
}

}  // namespace kinemo::detail
