// The simulation step, written once (RunStep), over three stores of masses: the masses
// themselves; a contiguous working copy of them (working_copy.h) that a step no code outside the
// library can reach runs on instead; and, where the world allows it, that copy reordered for
// threads and SIMD (reordered_copy.h). The first two see the same operations in the same order,
// so their results are the same bit for bit; the third gives other results, the same for any
// number of threads.
//
// On the masses themselves, every loop over a registry runs over slots 0 .. highWater-1, with
// highWater read once when the loop starts, and re-checks each slot as it goes: a collision hook
// runs in the middle of the contact loop and may add or remove elements (or even replace the
// world's registries). Elements that leave during the step stay alive until it ends
// (StepGuard), so the plain pointers the loops hold stay valid.

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/constraint.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/reordered_copy.h"
#include "physics/core/detail/step_guard.h"
#include "physics/core/detail/working_copy.h"
#include "physics/core/detail/zone_contacts.h"

namespace kinemo {

namespace {

void CollideBounds(TPhysics& w, TMass& m) {
    detail::CollideBounds(w, m, [&](float x, float y, float depth) {
        detail::EmitContact(TColEvent::MASS_BOUNDS, m, &w, x, y, depth);
    });
}

// m.Collide(o) for a pair whose groups may meet. A plain TMass collides through a direct call
// after the box test (TMass::Collide repeats it and does nothing more for pairs apart); a class
// of its own keeps its override for every pair.
void CollidePair(TMass& m, bool plain, TMass& o) {
    if (!plain) {
        m.Collide(o);
    } else if (detail::BoxesMeet(m, o)) {
        m.TMass::Collide(o);
    }
}

void CollideNeighbours(TPhysics& w, TMass& m) {
    m.AddToGrid();
    if (!m.gridlink) return;
    const bool plain = typeid(m) == typeid(TMass);
    const int32_t size = detail::GridSize(w);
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

// The order of a step. The masses move on (each binned in the grid as it goes), last step's
// events go, and then each iteration relaxes the constraints and takes the masses to the
// bounds, the zones, and the masses they may meet.
//
// A store does each stage its own way: the two that keep the documented order visit the masses
// in slot order (InSlotOrder); the reordered copy relaxes in colour batches and meets contacts
// strip by strip, side by side. BeginStep, BeginContacts and EndContacts bracket what a store
// keeps for the step.
template <class Masses>
void RunStep(TPhysics& w, Masses& masses) {
    masses.BeginStep();
    masses.Integrate(w);
    masses.FlushEvents();
    masses.BeginContacts();
    const int32_t iterations = w.StepIterations();
    for (int32_t it = 0; it < iterations; ++it) {
        masses.RelaxConstraints();
        masses.Collide(w);
    }
    masses.EndContacts();
}

// The masses themselves as the step's store: slots read anew at every loop and every mass, and
// the virtual calls of classes of the user's own.
class ObjectMasses : public detail::InSlotOrder<ObjectMasses> {
public:
    explicit ObjectMasses(TPhysics& w) : w(w) {}

    void BeginStep() {}
    int32_t Count() const { return massRegistry.Limit(); }
    TMass* At(int32_t k) const { return massRegistry.At(k); }
    void Bin(int32_t, TMass& m) { m.AddToGrid(); }
    void FlushEvents() { TColEvent::Flush(); }
    void BeginContacts() {}
    void RelaxConstraints() { SatisfyConstraints(); }
    void CollideBounds(int32_t, TMass& m) { kinemo::CollideBounds(w, m); }
    void CollideZones(int32_t, TMass& m) { detail::CollideZones(m); }
    void CollideNeighbours(int32_t, TMass& m) { kinemo::CollideNeighbours(w, m); }
    void CollideLaterMasses(int32_t slot, TMass& m) { kinemo::CollideLaterMasses(slot, m); }
    void EndContacts() {}

private:
    TPhysics& w;
};

}  // namespace

int TPhysics::Update() {
    std::shared_ptr<TPhysics> world = detail::State().currentWorld;  // a hook may retire the world meanwhile
    if (!world) return 0;
    TPhysics& w = *world;
    detail::StepGuard guard;
    // When no code outside the library can run during the step, it runs on the working copy.
    detail::WorkingCopy copy(w);
    // A reordered step spreads the taking of the copy over its threads too.
    if (w.reorder) copy.SpreadOver(detail::ReorderedCopy::Pool(w.threads));
    const detail::CopyRefusal refusal = copy.Take();
    detail::State().step.lastFallback = w.reorder ? refusal : detail::CopyRefusal::None;
    if (refusal == detail::CopyRefusal::None) {
        if (w.reorder) {
            detail::ReorderedCopy reordered(w, copy, w.threads);
            RunStep(w, reordered);
        } else {
            RunStep(w, copy);
        }
        copy.Return();
    } else {
        ObjectMasses masses(w);
        RunStep(w, masses);
    }
    return 0;
}

}  // namespace kinemo
