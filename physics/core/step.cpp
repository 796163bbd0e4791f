// The simulation step, written once (RunStages), over three stores of masses: the masses in place
// in slot order, checked again after every contact, when code outside the library may run
// during the step; the masses in place in slot order with the answers a step keeps between
// steps (guarded_masses.h), when no such code can; and, where the world allows it, the masses
// reordered for threads and SIMD (reordered_masses.h). The first two see the same operations in
// the same order, so their results are the same bit for bit; the third gives other results, the
// same for any number of threads.
//
// Where outside code may run, every loop over a registry runs over slots 0 .. highWater-1, with
// highWater read once when the loop starts, and re-checks each slot as it goes: a collision hook
// runs in the middle of the contact loop and may add or remove elements (or even replace the
// world's registries). Elements that leave during the step stay alive until it ends
// (StepGuard), so the plain pointers the loops hold stay valid.

#include <cstdint>
#include <typeinfo>

#include "physics/core/col_event.h"
#include "physics/core/constraint.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/guarded_masses.h"
#include "physics/core/detail/in_slot_order.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/query_marks.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/reordered_buffers.h"
#include "physics/core/detail/reordered_masses.h"
#include "physics/core/detail/step_buffers.h"
#include "physics/core/detail/step_context.h"
#include "physics/core/detail/step_guard.h"
#include "physics/core/detail/swept_zones.h"
#include "physics/core/detail/zone_contacts.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "platform/hooks.h"

namespace kinemo {

namespace {

// The stages of a step, in their order. The masses move on (the stores that keep the order bin
// each in the grid as it goes; the reordered one sorts them by the cells of a grid of its own),
// last step's records go, the store readies what the iterations need (the zones' answers per
// cell, the constraints by level or in colour batches), and then each iteration relaxes the
// constraints and takes the masses to the bounds, the zones, and the masses they may meet. At
// the end the reordered store writes the masses back, and the contacts become the step's
// records.
template <class Store>
void RunStages(Store& store, int32_t iterations) {
    store.Integrate();
    store.SortByCell();
    store.FlushEvents();
    store.PrepareContacts();
    for (int32_t it = 0; it < iterations; ++it) {
        store.RelaxConstraints();
        store.Collide();
    }
    store.WriteBack();
    store.PublishRecords();
}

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

// The masses in place, as the store of a step that outside code may reach: slots read anew at
// every loop and every mass, the virtual calls of classes of the user's own, and every contact
// reported as it happens.
class OpenMasses : public detail::InSlotOrder<OpenMasses> {
public:
    explicit OpenMasses(TPhysics& w) : w(w) {}

    void SortByCell() {}
    void FlushEvents() { detail::FlushEvents(); }
    void PrepareContacts() {}
    void RelaxConstraints() { SatisfyConstraints(); }
    void WriteBack() {}
    void PublishRecords() {}

    const TPhysics& World() const { return w; }
    int32_t Count() const { return massRegistry.Limit(); }
    TMass* At(int32_t k) const { return massRegistry.At(k); }
    void Bin(int32_t, TMass& m) { m.AddToGrid(); }
    void CollideBounds(int32_t, TMass& m) { kinemo::CollideBounds(w, m); }
    void CollideZones(int32_t, TMass& m) {
        if (detail::IsSwept(w, m.swept)) {
            detail::SweepZones(m, [](TZone& zone, TMass& mass, float nx, float ny, float depth, float x, float y) {
                zone.ColResponse(zone, mass, nx, ny, depth);
                detail::EmitContact(TColEvent::MASS_ZONE, mass, &zone, x, y, depth);
            });
        }
        detail::CollideZones(m);
    }
    void CollideNeighbours(int32_t, TMass& m) { kinemo::CollideNeighbours(w, m); }
    void CollideLaterMasses(int32_t slot, TMass& m) { kinemo::CollideLaterMasses(slot, m); }

private:
    TPhysics& w;
};

detail::StepBuffers& Buffers(detail::StepState& step) {
    if (!step.buffers) step.buffers.reset(new detail::StepBuffers);
    return *step.buffers;
}

// The reordered step's buffers, with a pool of `threads` threads; the pool a step hands out
// work through, none for one thread.
detail::WorkerPool* ReorderedPool(detail::StepState& step, int32_t threads) {
    if (!step.reordered) step.reordered.reset(new detail::ReorderedBuffers);
    step.reordered->pool.Resize(threads);
    return threads > 1 ? &step.reordered->pool : nullptr;
}

// One step of the world on the store that fits it.
void RunStep(TPhysics& w) {
    detail::StepGuard guard;
    detail::StepState& step = detail::State().step;
    const detail::EventState& events = detail::State().events;
    const detail::OutsideCode outside = detail::GuardedMasses::Check(w);
    step.lastOutsideCode = outside;
    step.lastFallback = w.reorder ? outside : detail::OutsideCode::None;
    if (outside != detail::OutsideCode::None) {
        OpenMasses masses(w);
        RunStages(masses, w.StepIterations());
        return;
    }
    ++step.guardedSteps;
    detail::StepContext context{w, Buffers(step)};
    context.iterations = w.StepIterations();
    // Contacts are gathered when they are recorded, or read by hooks after the step.
    context.recordContacts = events.mode != TColEvent::MODE_DISCARD || HasHooks(colRecordHookId);
    context.replaceForce = events.mode == TColEvent::MODE_REPLACE;
    if (w.reorder) {
        context.pool = ReorderedPool(step, detail::ThreadsOf(w));
        detail::ReorderedMasses masses(context, *step.reordered);
        RunStages(masses, context.iterations);
    } else {
        detail::GuardedMasses masses(context);
        RunStages(masses, context.iterations);
    }
}

}  // namespace

void detail::StepBuffersDelete::operator()(StepBuffers* buffers) const {
    delete buffers;
}

int TPhysics::Update() {
    std::shared_ptr<TPhysics> world = detail::State().currentWorld;  // a hook may retire the world meanwhile
    if (!world) return 0;
    // Every mass may move: the queries' index is made anew at the next query after the step.
    detail::MassesMayAllMove();
    RunStep(*world);
    // The step is over: the hooks that read its records run as code after it would.
    detail::OfferRecords();
    return 0;
}

}  // namespace kinemo
