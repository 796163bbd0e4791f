// The working copy of a step's masses: whether a step may run on one, how it is taken from the
// masses, constraints and grid, and how it is given back. What the step does on it is in
// working_copy.h and copy_grid.h; the order of the step is RunStep's (step.cpp).

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>

#include "physics/core/constraint.h"
#include "physics/core/detail/worker_pool.h"
#include "physics/core/detail/working_copy.h"
#include "platform/assert.h"
#include "platform/hooks.h"

namespace kinemo::detail {

namespace {

// Inactive masses held by constraints that the copy takes; with more, the step runs on the masses.
constexpr size_t kMaxInactive = 64;

}  // namespace

void WorkingCopyBuffersDelete::operator()(WorkingCopyBuffers* buffers) const {
    delete buffers;
}

WorkingCopyBuffers& WorkingCopy::Buffers(StepState& step) {
    if (!step.workingCopy) step.workingCopy.reset(new WorkingCopyBuffers);
    return *step.workingCopy;
}

CopyRefusal WorkingCopy::Take() {
    StepState& step = State().step;
    step.lastRefusal = Refusal();
    if (step.lastRefusal == CopyRefusal::None) ++step.copySteps;
    return step.lastRefusal;
}

// Decided in this order, cheapest first; the gathering of the elements gives the rest.
CopyRefusal WorkingCopy::Refusal() {
    if (State().step.depth != 1) return CopyRefusal::NestedStep;
    if (HasHooks(colHookId)) return CopyRefusal::CollisionHook;
    grid.size = GridSize(w);
    if (grid.size < 1) return CopyRefusal::NoGridCells;
    return Gather();
}

// Copies the step's elements; a reason (with the world untouched) when the step must run on
// the masses themselves.
CopyRefusal WorkingCopy::Gather() {
    for (int32_t k = 0, limit = zoneRegistry.Limit(); k < limit; ++k) {
        const TZone* zone = zoneRegistry.At(k);
        if (!zone) continue;
        if (typeid(*zone) != typeid(TZone)) return CopyRefusal::ZoneOfItsOwnClass;
        if (zone->ColResponse != &TZone::ColDefault) return CopyRefusal::ZoneResponseOfItsOwn;
    }
    hasZones = zoneRegistry.Limit() > 0;

    // The places of the active masses, from the registry alone.
    const int32_t limit = massRegistry.Limit();
    b.objects.clear();
    b.placeOfSlot.assign(static_cast<size_t>(limit), kNone);
    for (int32_t k = 0; k < limit; ++k) {
        if (TMass* m = massRegistry.At(k)) {
            b.placeOfSlot[static_cast<size_t>(k)] = static_cast<int32_t>(b.objects.size());
            b.objects.push_back(m);
        }
    }
    const size_t count = b.objects.size();
    b.masses.resize(count);
    b.gridlinks.resize(count);
    // The masses themselves, read in chunks (side by side when there are threads), each chunk
    // summed up for what the step must know of them all.
    constexpr size_t kPerChunk = 4096;
    b.chunks.resize((count + kPerChunk - 1) / kPerChunk);
    ForEachRun(pool, count, kPerChunk, [&](size_t from, size_t to) {
        MassChunk& sum = b.chunks[from / kPerChunk];
        sum = MassChunk{};
        for (size_t p = from; p < to; ++p) {
            const TMass* m = b.objects[p];
            if (typeid(*m) != typeid(TMass)) {
                sum.ownClass = true;
                return;
            }
            b.masses[p] = {m->posX,     m->posY,    m->radius,   m->colGroup, kNone, kNone,
                           m->oldPosX,  m->oldPosY, m->mass,     m->friction, m->frozen, kNone};
            b.gridlinks[p] = m->gridlink;
            sum.Add(m->colGroup, m->radius);
        }
    });
    MassChunk all;
    for (const MassChunk& chunk : b.chunks) {
        if (chunk.ownClass) return CopyRefusal::MassOfItsOwnClass;
        all.Join(chunk);
    }
    massesMeet = all.meet;
    largestRadius = all.largestRadius;
    const size_t sameAsPrevious = all.sameAsPrevious;
    b.frozen.clear();
    b.binnedCells.clear();
    b.binnedElsewhere.clear();
    for (size_t p = 0; p < count; ++p) {
        if (GridCell* cell = b.gridlinks[p]) {
            if (w.HoldsCell(cell)) {
                b.binnedCells.push_back(cell);
            } else {
                b.binnedElsewhere.push_back(static_cast<int32_t>(p));
            }
        }
        if (b.masses[p].frozen) b.frozen.push_back(static_cast<int32_t>(p));
    }
    // Every mass binned in this world's cells must be one of the step's: the walk meets them
    // all, and the copy knows only these.
    if (static_cast<int64_t>(b.binnedCells.size()) != w.internal.binnedMasses)
        return CopyRefusal::MassBinnedByHand;
    active = b.masses.size();
    // Masses of one body or chain share a group and sit next to each other in the slots.
    // Where that is common, the walk passes over cells of the walking mass's group; where
    // groups are mostly single (loose discs), the check would cost more than it saves.
    grid.passSameGroupCells = sameAsPrevious * 4 >= active;

    layoutKept = ReuseConstraintLayout();
    if (layoutKept) {
#if KINEMO_VALIDATE
        ValidateConstraintLayout();
#endif
    } else if (const CopyRefusal refusal = GatherConstraints(); refusal != CopyRefusal::None) {
        return refusal;
    }
    if (!layoutKept) ++b.layout.generation;
    if (b.cells.empty()) b.cells.assign(kGridCells, CopyCell{});
    if (grid.passSameGroupCells && (b.oneGroupAround.empty() || ++b.step == 0)) {
        b.oneGroupAround.assign(kGridCells, 0);
        b.step = 1;
    }
    return CopyRefusal::None;
}


// The constraints copied with their masses' places from the last step's layout; false when
// anything that decides them changed (the layout is then worked out anew).
bool WorkingCopy::ReuseConstraintLayout() {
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
CopyRefusal WorkingCopy::GatherConstraints() {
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
    OrderByLevel(b.constraints, b.masses, b.relaxOrder);
    // Inactive masses in the copy are found one by one each step; such a layout is not kept.
    if (b.masses.size() == active) {
        layout.position = b.relaxOrder.position;
        layout.objects = b.objects;
        layout.frozen = b.frozen;
        layout.valid = true;
    }
    return CopyRefusal::None;
}

void WorkingCopy::Copy(const TConstraint& c, int32_t first, int32_t second, CopyConstraint& to) const {
    to = {first, second, c.restLength, c.stiffness,
          SharesOf(b.masses[static_cast<size_t>(first)].mass, b.masses[static_cast<size_t>(second)].mass)};
}

// A constraint's mass in the copy. One that is not active (a constraint may hold such a
// mass, and relaxing it moves it all the same) joins the copy after the active ones; it is
// neither integrated, binned nor collided. kNone, with the reason, for a mass the copy cannot
// take.
int32_t WorkingCopy::PlaceOf(TMass& m, CopyRefusal& refusal) {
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

// Every mass leaves its cell before the copy's first binning. Those binned here leave lists
// the copy builds anew: nothing reads this world's cells while the step runs, so the lists
// are emptied (and the masses' own links written) at the end. One binned in another world's
// grid leaves it now, as its first binning would take it out.
void WorkingCopy::BeginStep() {
    for (const int32_t i : b.binnedElsewhere) b.objects[static_cast<size_t>(i)]->RemoveFromGrid();
    w.internal.binnedMasses = 0;
}

void WorkingCopy::Return() {
#if KINEMO_VALIDATE
    ValidateGrid();
#endif
    const auto object = [&](int32_t i) { return i == kNone ? nullptr : b.objects[static_cast<size_t>(i)]; };
    // Each mass, then each cell, is written by one task: they may run side by side. The cells
    // left empty are emptied on this thread, before the filled ones are written.
    constexpr size_t kPerTask = 4096;
    ForEachRun(pool, b.masses.size(), kPerTask, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const CopyMass& m = b.masses[i];
            TMass& target = *b.objects[i];
            target.posX = m.posX;
            target.posY = m.posY;
            target.oldPosX = m.oldPosX;
            target.oldPosY = m.oldPosY;
            if (i >= active) continue;  // not binned
            target.gridx = CellX(m.cell);
            target.gridy = CellY(m.cell);
            target.gridlink = &w.shiftgrid[static_cast<size_t>(m.cell)];
            target.internal.gridPrev = object(m.prev);
            target.internal.gridNext = object(m.next);
        }
    });
    // The cells left empty, then those filled, each emptied in the copy as it goes.
    for (GridCell* cell : b.binnedCells) {
        const size_t at = static_cast<size_t>(cell - w.shiftgrid.data());
        if (b.cells[at].head == kNone) cell->head = cell->tail = nullptr;
    }
    const auto giveCell = [&](size_t cell) {
        CopyCell& from = b.cells[cell];
        if (from.head == kNone) return;
        w.shiftgrid[cell].head = object(from.head);
        w.shiftgrid[cell].tail = object(from.tail);
        from = CopyCell{};
    };
    if (pool) {
        ForEachRun(pool, b.cells.size(), kPerTask, [&](size_t from, size_t to) {
            for (size_t cell = from; cell < to; ++cell) giveCell(cell);
        });
    } else {
        // On one thread, only the cells that hold a mass are looked at.
        for (size_t i = 0; i < active; ++i) giveCell(static_cast<size_t>(b.masses[i].cell));
    }
    w.internal.binnedMasses = static_cast<int64_t>(active);
}

namespace {

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

}  // namespace

// The layout taken from the last step must be the one worked out anew: the same constraints,
// masses, weights' shares and order of relaxation.
void WorkingCopy::ValidateConstraintLayout() {
    const std::vector<CopyConstraint> kept = b.constraints;
    GatherConstraints();
    bool holds = kept.size() == b.constraints.size();
    for (size_t j = 0; holds && j < kept.size(); ++j) {
        const CopyConstraint &a = kept[j], &c = b.constraints[j];
        holds = a.first == c.first && a.second == c.second && SameBits(a.restLength, c.restLength) &&
                SameBits(a.stiffness, c.stiffness) && SameBits(a.shares.first, c.shares.first) &&
                SameBits(a.shares.second, c.shares.second);
    }
    KINEMO_ASSERT(holds && "the constraint layout kept from the last step must be what working it out anew gives");
}

// The copy's cell lists, kept up mass by mass, must hold each active mass once, in its cell, with
// the right counts; and a cell marked as walked with one group around it must still have only
// one group in its neighbourhood.
void WorkingCopy::ValidateGrid() const {
    std::vector<uint8_t> seen(b.cells.size(), 0);
    size_t listed = 0;
    bool holds = true;
    for (size_t i = 0; i < active; ++i) {
        const int32_t c = b.masses[i].cell;
        if (c < 0 || seen[static_cast<size_t>(c)]) continue;
        seen[static_cast<size_t>(c)] = 1;
        const CopyCell& cell = b.cells[static_cast<size_t>(c)];
        int32_t count = 0, sameGroup = 0;
        for (int32_t o = cell.head, prev = kNone; o != kNone && count <= static_cast<int32_t>(active);
             prev = o, o = b.masses[static_cast<size_t>(o)].next) {
            const CopyMass& m = b.masses[static_cast<size_t>(o)];
            holds = holds && m.cell == c && m.prev == prev && static_cast<size_t>(o) < active;
            ++count;
            if (m.colGroup == cell.group) ++sameGroup;
        }
        holds = holds && count == cell.count && sameGroup == cell.sameGroup;
        listed += static_cast<size_t>(count);
    }
    KINEMO_ASSERT(holds && listed == active && "the copy's cell lists must hold every active mass once, in its cell");
    if (!grid.passSameGroupCells) return;
    for (size_t c = 0; c < b.oneGroupAround.size(); ++c) {
        if (b.oneGroupAround[c] != b.step) continue;
        const int32_t gx = CellX(static_cast<int32_t>(c)), gy = CellY(static_cast<int32_t>(c));
        bool any = false;
        float group = 0;
        for (int32_t cx = std::max(gx - 1, 0); cx <= std::min(gx + 1, grid.size - 1); ++cx)
            for (int32_t cy = std::max(gy - 1, 0); cy <= std::min(gy + 1, grid.size - 1); ++cy)
                for (int32_t o = b.cells[static_cast<size_t>(CellIndex(cx, cy))].head; o != kNone;
                     o = b.masses[static_cast<size_t>(o)].next) {
                    const float g = b.masses[static_cast<size_t>(o)].colGroup;
                    holds = holds && (!any || g == group);
                    any = true;
                    group = g;
                }
    }
    KINEMO_ASSERT(holds && "a cell marked as having one group around it must have no other near it");
}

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

}  // namespace kinemo::detail
