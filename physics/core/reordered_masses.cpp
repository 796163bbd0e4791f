// The reordered step: how it lays out masses and constraints for its stages, runs them side by
// side, and writes the results back into the masses. The order of the stages is RunStep's
// (step.cpp); why they may run in this order is in reordered_masses.h.

#include "physics/core/detail/reordered_masses.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "physics/core/constraint.h"
#include "physics/core/detail/contact_math.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/integrate.h"
#include "physics/core/detail/lanes.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/relax.h"
#include "physics/core/detail/step_buffers.h"
#include "physics/core/detail/world_lists.h"
#include "physics/core/detail/swept_zones.h"
#include "physics/core/detail/zone_contacts.h"
#include "physics/core/mass.h"
#include "platform/assert.h"

namespace kinemo::detail {

namespace {

// Most stages do the same to every mass or constraint on its own: each thread takes its share
// (ForEachShare), the same share in every stage, so that what it wrote stays in its cache. Their
// results do not depend on how the work is cut. Only the logs of contacts, whose records come
// out in the order of the logs, are kept for a fixed partition of the scene: runs of masses
// for the bounds and zones, strips of cells for the pairs.
// Candidates tested together against one mass; fixed, so that the SIMD width changes no result.
constexpr int32_t kCandidateBlock = 64;
// Masses per log of contacts with the bounds and zones: a mass that comes to touch in a later
// iteration joins its run's log, so the runs must not follow the thread count.
constexpr int32_t kMassesPerLog = 256;
// Colours a constraint may take; one that finds none left is relaxed after the batches, in order.
constexpr int32_t kColours = 64;
constexpr int32_t kBatchesPerPart = kColours + 1;
// Masses per block of places: the constraints within a block are relaxed by one thread. Fixed,
// so that the blocks never depend on the thread count.
constexpr int32_t kMassesPerBlock = 1024;
// A batch of constraints that join blocks is shared among the threads from this size on.
constexpr int32_t kConstraintsWorthSharing = 4096;
constexpr int32_t kNone = -1;

// A mass in the arrays, seen through references as the shared arithmetic (mass_contact.h,
// relax.h) sees a mass.
struct MassAt {
    float& posX;
    float& posY;
    float& oldPosX;
    float& oldPosY;
    const float& radius;
    const float& mass;
    const float& friction;
    const int32_t& frozen;
};

MassAt At(MassArrays& m, int32_t i) {
    const size_t k = static_cast<size_t>(i);
    return {m.posX[k], m.posY[k], m.oldPosX[k], m.oldPosY[k], m.radius[k], m.mass[k], m.friction[k], m.frozen[k]};
}

// A mass's values, as the zones' contact code takes a mass.
struct MassValues {
    float posX, posY, oldPosX, oldPosY, radius, colGroup, mass, friction;
    int32_t frozen;
};

// Runs task(0) .. task(count - 1) over the pool, or one after another without one.
template <class Task>
void RunTasks(WorkerPool* pool, int32_t count, Task&& task) {
    if (pool) {
        pool->Run(count, task);
    } else {
        for (int32_t k = 0; k < count; ++k) task(k);
    }
}

// Bit j is set when the mass at j may touch a mass at (x, y) of radius r and group g: the box
// test and the group test of the walk, four candidates per instruction. The last few are copied
// into lanes of group 0 (which meets nothing) rather than read past n: the masses after them may
// be another thread's.
uint64_t Candidates(const float* px, const float* py, const float* pr, const float* pg, int32_t n, float x, float y,
                    float r, float g) {
    uint64_t bits = 0;
    const Floats vx = Splat(x), vy = Splat(y), vr = Splat(r), vg = Splat(g), zero = Splat(0);
    const auto test = [&](const float* lx, const float* ly, const float* lr, const float* lg) {
        const Floats dx = LoadLanes(lx) - vx, dy = LoadLanes(ly) - vy;
        const Floats reach = vr + LoadLanes(lr);
        const Floats group = LoadLanes(lg);
        const Ints far = (dx > reach) | (-dx > reach) | (dy > reach) | (-dy > reach);
        return static_cast<uint64_t>(LaneMask(~far & (group != zero) & (group != vg)));
    };
    int32_t j = 0;
    for (; j + kLanes <= n; j += kLanes) bits |= test(px + j, py + j, pr + j, pg + j) << j;
    if (j < n) {
        float lx[kLanes] = {}, ly[kLanes] = {}, lr[kLanes] = {}, lg[kLanes] = {};
        for (int32_t l = 0; j + l < n; ++l) {
            lx[l] = px[j + l];
            ly[l] = py[j + l];
            lr[l] = pr[j + l];
            lg[l] = pg[j + l];
        }
        bits |= test(lx, ly, lr, lg) << j;
    }
    return bits;
}

}  // namespace

void ReorderedBuffersDelete::operator()(ReorderedBuffers* buffers) const {
    delete buffers;
}

ReorderedMasses::ReorderedMasses(const StepContext& context, ReorderedBuffers& buffers)
    : c(context), w(context.world), r(buffers) {
    ++State().step.reorderedSteps;
    // The places of the active masses, from the registry alone; the inactive masses that
    // constraints hold come after them.
    const int32_t limit = massRegistry.Limit();
    r.objects.clear();
    r.placeOfSlot.assign(static_cast<size_t>(limit), kNone);
    for (int32_t k = 0; k < limit; ++k) {
        if (TMass* m = massRegistry.At(k)) {
            r.placeOfSlot[static_cast<size_t>(k)] = static_cast<int32_t>(r.objects.size());
            r.objects.push_back(m);
        }
    }
    active = static_cast<int32_t>(r.objects.size());
    if (c.iterations > 0) PlaceConstraintMasses();
    count = static_cast<int32_t>(r.objects.size());
    for (auto* logs : {&r.boundsContacts, &r.stripContacts}) {
        for (TaskContacts& log : *logs) {
            log.pairs.clear();
            log.nextOfMass.clear();
        }
    }
    if (++r.stamp == 0) {
        for (PairHeads* heads : {&r.ownHeads, &r.walkHeads}) heads->stamp.assign(heads->stamp.size(), 0);
        r.stamp = 1;
    }
    for (PairHeads* heads : {&r.ownHeads, &r.walkHeads}) {
        heads->first.resize(static_cast<size_t>(count));
        heads->stamp.resize(static_cast<size_t>(count), 0);
    }
}

// The places of every constraint's masses, by the order of relaxation: kept while the order and
// the masses' slots are; an inactive mass joins the places after the active ones.
void ReorderedMasses::PlaceConstraintMasses() {
    ConstraintBatches& b = r.constraints;
    RelaxOrder& order = c.buffers.relaxOrder;
    const std::vector<TConstraint*>& constraints = order.Current();
    if (b.placed && b.placedFor == order.Generation() && b.massChanges == massRegistry.changes) {
        for (const MassPtr& m : b.inactive) r.objects.push_back(m.get());
        return;
    }
    std::unordered_map<const TMass*, int32_t> inactive;
    b.inactive.clear();
    b.ends.resize(constraints.size());
    for (size_t k = 0; k < constraints.size(); ++k) {
        const TConstraint& constraint = *constraints[k];
        b.ends[k] = {PlaceOf(constraint.m[0], inactive), PlaceOf(constraint.m[1], inactive)};
    }
    // The blocks are blocks of places: new places, new parts.
    b.coloured = false;
    b.placed = true;
    b.placedFor = order.Generation();
    b.massChanges = massRegistry.changes;
}

// A mass a constraint holds, by place: an active one's from its slot; an inactive one joins the
// places after the active ones (relaxing it moves it all the same), once, and is held while the
// places are kept.
int32_t ReorderedMasses::PlaceOf(const MassPtr& end, std::unordered_map<const TMass*, int32_t>& inactive) {
    TMass& m = *end;
    const int32_t slot = m.aIndex;
    if (slot >= 0 && static_cast<size_t>(slot) < r.placeOfSlot.size() && massRegistry.At(slot) == &m)
        return r.placeOfSlot[static_cast<size_t>(slot)];
    const auto [at, added] = inactive.try_emplace(&m, static_cast<int32_t>(r.objects.size()));
    if (added) {
        r.objects.push_back(&m);
        r.constraints.inactive.push_back(end);
    }
    return at->second;
}

void ReorderedMasses::FlushEvents() {
    detail::FlushEvents();
}

void ReorderedMasses::Integrate() {
    const float gx = w.gravityX, gy = w.gravityY;
    r.runs.resize(static_cast<size_t>(c.pool ? c.pool->Threads() : 1));
    ForEachShare(c.pool, active, [&](int32_t share, int32_t from, int32_t to) {
        RunSummary& run = r.runs[static_cast<size_t>(share)];
        run = RunSummary{{}, INFINITY, INFINITY, -INFINITY, -INFINITY, 0};
        for (int32_t p = from; p < to; ++p) {
            TMass& m = *r.objects[static_cast<size_t>(p)];
            detail::Integrate(m, gx, gy);
            run.masses.Add(m.colGroup, m.radius);
            if (m.colGroup == 0) continue;
            if (std::isfinite(m.posX) && std::isfinite(m.posY)) {
                run.minX = std::min(run.minX, m.posX);
                run.maxX = std::max(run.maxX, m.posX);
                run.minY = std::min(run.minY, m.posY);
                run.maxY = std::max(run.maxY, m.posY);
            }
            if (std::isfinite(m.radius) && m.radius > run.widest) run.widest = m.radius;
        }
    });
    MassSummary all;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, widest = 0;
    for (const RunSummary& run : r.runs) {
        all.Join(run.masses);
        minX = std::min(minX, run.minX);
        minY = std::min(minY, run.minY);
        maxX = std::max(maxX, run.maxX);
        maxY = std::max(maxY, run.maxY);
        widest = std::max(widest, run.widest);
    }
    largestRadius = all.largestRadius;
    meetMasses = all.meet;
    if (meetMasses) FitGrid(widest, minX, minY, maxX, maxY);
}

// A grid over the masses that collide, with cells as wide as the widest of them, so that every
// pair in contact lies in one cell or two neighbouring ones. Its cells are bounded by the
// masses' count: a scene spread far apart gets wider cells. Masses beyond it (or not at a
// number) are binned in its border cells.
void ReorderedMasses::FitGrid(float widest, float minX, float minY, float maxX, float maxY) {
    // Without a positive radius no two masses can touch.
    if (!(widest > 0) || !(minX <= maxX)) {
        meetMasses = false;
        return;
    }
    const double most = 4.0 * active + 1024;
    double side = 2.0 * widest;
    double spanX = static_cast<double>(maxX) - minX, spanY = static_cast<double>(maxY) - minY;
    double cols = std::floor(spanX / side) + 1, rowsNeeded = std::floor(spanY / side) + 1;
    while (cols * rowsNeeded > most) {
        side *= std::sqrt(cols * rowsNeeded / most) * 1.0625;
        cols = std::floor(spanX / side) + 1;
        rowsNeeded = std::floor(spanY / side) + 1;
    }
    originX = minX;
    originY = minY;
    inverseSide = static_cast<float>(1.0 / side);
    columns = static_cast<int32_t>(cols);
    rows = static_cast<int32_t>(rowsNeeded);
}

// The masses into the arrays: by cell when contacts are met, else by place.
void ReorderedMasses::SortByCell() {
    r.indexOfPlace.resize(static_cast<size_t>(count));
    r.masses.Resize(static_cast<size_t>(count));
    if (meetMasses) {
        const int32_t cells = columns * rows;
        const auto axis = [](float position, float origin, float inverse, int32_t n) {
            const float f = (position - origin) * inverse;
            if (!(f >= 0)) return 0;
            return f < static_cast<float>(n) ? std::min(static_cast<int32_t>(f), n - 1) : n - 1;
        };
        r.cellOfPlace.resize(static_cast<size_t>(active));
        ForEachShare(c.pool, active, [&](int32_t, int32_t from, int32_t to) {
            for (int32_t p = from; p < to; ++p) {
                const TMass& m = *r.objects[static_cast<size_t>(p)];
                r.cellOfPlace[static_cast<size_t>(p)] =
                    axis(m.posX, originX, inverseSide, columns) * rows + axis(m.posY, originY, inverseSide, rows);
            }
        });
        // A counting sort, stable: within a cell the masses keep their order by place.
        r.cellStart.assign(static_cast<size_t>(cells) + 1, 0);
        for (int32_t p = 0; p < active; ++p) ++r.cellStart[static_cast<size_t>(r.cellOfPlace[static_cast<size_t>(p)]) + 1];
        for (int32_t cell = 0; cell < cells; ++cell)
            r.cellStart[static_cast<size_t>(cell) + 1] += r.cellStart[static_cast<size_t>(cell)];
        for (int32_t p = 0; p < active; ++p) {
            const int32_t i = r.cellStart[static_cast<size_t>(r.cellOfPlace[static_cast<size_t>(p)])]++;
            r.indexOfPlace[static_cast<size_t>(p)] = i;
            r.masses.place[static_cast<size_t>(i)] = p;
        }
        // The fill moved each start to the next cell's: move them back.
        for (int32_t cell = cells; cell > 0; --cell)
            r.cellStart[static_cast<size_t>(cell)] = r.cellStart[static_cast<size_t>(cell) - 1];
        r.cellStart[0] = 0;
#if KINEMO_VALIDATE
        ValidateCells();
#endif
    } else {
        for (int32_t p = 0; p < active; ++p) {
            r.indexOfPlace[static_cast<size_t>(p)] = p;
            r.masses.place[static_cast<size_t>(p)] = p;
        }
    }
    for (int32_t p = active; p < count; ++p) {
        r.indexOfPlace[static_cast<size_t>(p)] = p;
        r.masses.place[static_cast<size_t>(p)] = p;
    }
    Gather();
}

// Every field of every mass into the arrays, in their order.
void ReorderedMasses::Gather() {
    ForEachShare(c.pool, count, [&](int32_t, int32_t from, int32_t to) {
        MassArrays& m = r.masses;
        for (int32_t i = from; i < to; ++i) {
            const size_t k = static_cast<size_t>(i);
            const TMass& mass = *r.objects[static_cast<size_t>(m.place[k])];
            m.posX[k] = mass.posX;
            m.posY[k] = mass.posY;
            m.oldPosX[k] = mass.oldPosX;
            m.oldPosY[k] = mass.oldPosY;
            m.radius[k] = mass.radius;
            m.colGroup[k] = mass.colGroup;
            m.mass[k] = mass.mass;
            m.friction[k] = mass.friction;
            m.frozen[k] = mass.frozen;
            m.swept[k] = mass.swept;
        }
    });
}

void ReorderedMasses::PrepareContacts() {
    hasZones = ReadyZoneCells(c.buffers.zoneCells, w, largestRadius);
    if (c.iterations <= 0) return;
    ConstraintBatches& b = r.constraints;
    if (!b.coloured || b.colouredFor != c.buffers.relaxOrder.Generation()) {
        ColourConstraints();
    } else {
#if KINEMO_VALIDATE
        ValidateBatches();
#endif
    }
    LayOutConstraints();
}

// The constraints in parts: a block's part holds the constraints whose two masses both have
// places in the block; the last part holds the others, which join two blocks. Within a part, a
// greedy colouring in the order of relaxation: each constraint takes the first colour neither
// of its masses has. Blocks share no mass, so the colours of one block never meet another's.
void ReorderedMasses::ColourConstraints() {
    ConstraintBatches& b = r.constraints;
    const size_t n = c.buffers.relaxOrder.Current().size();
    const int32_t blocks = (count + kMassesPerBlock - 1) / kMassesPerBlock;
    const auto partOf = [&](const std::pair<int32_t, int32_t>& ends) {
        const int32_t block = ends.first / kMassesPerBlock;
        return block == ends.second / kMassesPerBlock ? block : blocks;
    };
    b.blocks = blocks;
    b.colour.resize(n);
    b.batchStart.assign(static_cast<size_t>(blocks + 1) * kBatchesPerPart + 1, 0);
    b.used.assign(static_cast<size_t>(count), 0);
    // The blocks' constraints first, then those that join blocks, with the masses' colours anew.
    for (const bool joining : {false, true}) {
        if (joining) b.used.assign(static_cast<size_t>(count), 0);
        for (size_t k = 0; k < n; ++k) {
            const int32_t part = partOf(b.ends[k]);
            if ((part == blocks) != joining) continue;
            const size_t first = static_cast<size_t>(b.ends[k].first);
            const size_t second = static_cast<size_t>(b.ends[k].second);
            const uint64_t taken = b.used[first] | b.used[second];
            const int32_t colour = ~taken ? std::countr_zero(~taken) : kColours;
            b.colour[k] = static_cast<uint8_t>(colour);
            if (colour < kColours) {
                b.used[first] |= uint64_t{1} << colour;
                b.used[second] |= uint64_t{1} << colour;
            }
            ++b.batchStart[static_cast<size_t>(part * kBatchesPerPart + colour) + 1];
        }
    }
    for (size_t batch = 1; batch < b.batchStart.size(); ++batch) b.batchStart[batch] += b.batchStart[batch - 1];
    b.order.resize(n);
    b.fill = b.batchStart;
    for (size_t k = 0; k < n; ++k) {
        const size_t batch = static_cast<size_t>(partOf(b.ends[k]) * kBatchesPerPart + b.colour[k]);
        b.order[static_cast<size_t>(b.fill[batch]++)] = static_cast<int32_t>(k);
    }
    b.coloured = true;
    b.colouredFor = c.buffers.relaxOrder.Generation();
}

// The batches' constraints with their masses' indices in the arrays, which change with the
// masses' cells from step to step, their rest lengths and stiffnesses as they are now, and what
// the weights and the frozen masses make of the shares.
void ReorderedMasses::LayOutConstraints() {
    ConstraintBatches& b = r.constraints;
    const std::vector<TConstraint*>& constraints = c.buffers.relaxOrder.Current();
    const int32_t n = static_cast<int32_t>(b.order.size());
    for (auto* v : {&b.first, &b.second, &b.keepFirst, &b.keepSecond}) v->resize(static_cast<size_t>(n));
    for (auto* v : {&b.restLength, &b.stiffness, &b.shareFirst, &b.shareSecond}) v->resize(static_cast<size_t>(n));
    // The constraint objects lie apart on the heap, read in batch order: each is fetched a few
    // ahead.
    constexpr int32_t kAhead = 8;
    ForEachShare(c.pool, n, [&](int32_t, int32_t run, int32_t end) {
        const MassArrays& m = r.masses;
        for (int32_t j = run; j < end; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (j + kAhead < end) __builtin_prefetch(&constraints[static_cast<size_t>(b.order[k + kAhead])]->restLength);
            const size_t at = static_cast<size_t>(b.order[k]);
            const TConstraint& constraint = *constraints[at];
            const int32_t first = r.indexOfPlace[static_cast<size_t>(b.ends[at].first)];
            const int32_t second = r.indexOfPlace[static_cast<size_t>(b.ends[at].second)];
            const bool frozenFirst = m.frozen[static_cast<size_t>(first)] != 0;
            const bool frozenSecond = m.frozen[static_cast<size_t>(second)] != 0;
            const RelaxShares shares = SharesOf(m.mass[static_cast<size_t>(first)], m.mass[static_cast<size_t>(second)]);
            b.first[k] = first;
            b.second[k] = second;
            b.restLength[k] = constraint.restLength;
            b.stiffness[k] = constraint.stiffness;
            b.shareFirst[k] = frozenSecond ? 1.0f : shares.first;
            b.shareSecond[k] = frozenFirst ? 1.0f : shares.second;
            b.keepFirst[k] = frozenFirst ? -1 : 0;
            b.keepSecond[k] = frozenSecond ? -1 : 0;
        }
    });
}

// Each thread relaxes the constraints of its share of the blocks, batch after batch, without
// waiting for the others: it keeps the blocks' masses in its cache from one iteration to the
// next. Then the constraints that join blocks, a batch at a time.
void ReorderedMasses::RelaxConstraints() {
    const ConstraintBatches& b = r.constraints;
    if (b.batchStart.empty()) return;
    ForEachShare(c.pool, b.blocks, [&](int32_t, int32_t from, int32_t to) {
        for (int32_t block = from; block < to; ++block) RelaxPart(block, nullptr);
    });
    RelaxPart(b.blocks, c.pool);
}

// The batches of a part in colour order, each side by side (over the pool, if one is given and
// the batch is big enough to pay for it); what took no colour may share masses, and is relaxed
// one at a time, in order.
void ReorderedMasses::RelaxPart(int32_t part, WorkerPool* pool) {
    const std::vector<int32_t>& start = r.constraints.batchStart;
    const size_t first = static_cast<size_t>(part) * kBatchesPerPart;
    for (int32_t colour = 0; colour < kColours; ++colour) {
        const int32_t from = start[first + static_cast<size_t>(colour)], to = start[first + static_cast<size_t>(colour) + 1];
        if (from == to) continue;
        if (pool && to - from >= kConstraintsWorthSharing) {
            ForEachShare(pool, to - from, [&](int32_t, int32_t a, int32_t z) { RelaxBatch(from + a, from + z); });
        } else {
            RelaxBatch(from, to);
        }
    }
    const int32_t from = start[first + kColours], to = start[first + kColours + 1];
    for (int32_t j = from; j < to; ++j) RelaxBatch(j, j + 1);
}

// One relaxation of each constraint in [from, to), which share no mass (or are one): the
// arithmetic of RelaxPair, with a frozen mass's share of 1 for the other and its own place kept.
void ReorderedMasses::RelaxBatch(int32_t from, int32_t to) {
    const ConstraintBatches& b = r.constraints;
    float* const px = r.masses.posX.data();
    float* const py = r.masses.posY.data();
    int32_t j = from;
    for (; j + kLanes <= to; j += kLanes) {
        Floats x1, y1, x2, y2;
        for (int32_t l = 0; l < kLanes; ++l) {
            const int32_t i1 = b.first[static_cast<size_t>(j + l)], i2 = b.second[static_cast<size_t>(j + l)];
            x1[l] = px[i1];
            y1[l] = py[i1];
            x2[l] = px[i2];
            y2[l] = py[i2];
        }
        const Floats dx = x1 - x2, dy = y1 - y2;
        Floats d = SquareRoot(dx * dx + dy * dy);
        d = d < Splat(kLeastDistance) ? Splat(kLeastDistance) : d;
        const Floats ux = dx / d, uy = dy / d;
        const Floats k = (d - LoadLanes(&b.restLength[static_cast<size_t>(j)])) *
                         LoadLanes(&b.stiffness[static_cast<size_t>(j)]);
        const Floats s1 = LoadLanes(&b.shareFirst[static_cast<size_t>(j)]);
        const Floats s2 = LoadLanes(&b.shareSecond[static_cast<size_t>(j)]);
        const Floats nx1 = x1 - ux * k * s1, ny1 = y1 - uy * k * s1;
        const Floats nx2 = x2 + ux * k * s2, ny2 = y2 + uy * k * s2;
        for (int32_t l = 0; l < kLanes; ++l) {
            const size_t at = static_cast<size_t>(j + l);
            if (!b.keepFirst[at]) {
                px[b.first[at]] = nx1[l];
                py[b.first[at]] = ny1[l];
            }
            if (!b.keepSecond[at]) {
                px[b.second[at]] = nx2[l];
                py[b.second[at]] = ny2[l];
            }
        }
    }
    for (; j < to; ++j) {
        const size_t at = static_cast<size_t>(j);
        const int32_t i1 = b.first[at], i2 = b.second[at];
        const float dx = px[i1] - px[i2], dy = py[i1] - py[i2];
        float d = std::sqrt(dx * dx + dy * dy);
        if (d < kLeastDistance) d = kLeastDistance;
        const float ux = dx / d, uy = dy / d;
        const float k = (d - b.restLength[at]) * b.stiffness[at];
        const float nx1 = px[i1] - ux * k * b.shareFirst[at], ny1 = py[i1] - uy * k * b.shareFirst[at];
        const float nx2 = px[i2] + ux * k * b.shareSecond[at], ny2 = py[i2] + uy * k * b.shareSecond[at];
        // (A constraint of a mass with itself moves it once, as the second end.)
        if (!b.keepFirst[at]) {
            px[i1] = nx1;
            py[i1] = ny1;
        }
        if (!b.keepSecond[at]) {
            px[i2] = nx2;
            py[i2] = ny2;
        }
    }
}

void ReorderedMasses::Collide() {
    // The zones' answers are cached as they are asked: with zones, one thread asks. Each run of
    // masses logs its own contacts; the logs follow each other in the masses' order.
    WorkerPool* const pool = hasZones ? nullptr : c.pool;
    const int32_t logs = (active + kMassesPerLog - 1) / kMassesPerLog;
    if (r.boundsContacts.size() < static_cast<size_t>(logs)) r.boundsContacts.resize(static_cast<size_t>(logs));
    ForEachShare(pool, logs, [&](int32_t, int32_t from, int32_t to) {
        for (int32_t log = from; log < to; ++log) {
            CollideBoundsAndZones(log * kMassesPerLog, std::min(active, (log + 1) * kMassesPerLog),
                                  r.boundsContacts[static_cast<size_t>(log)]);
        }
    });
    if (!meetMasses) return;
    // A strip's pairs reach one column to its right: strips of the same parity are two columns
    // apart and never touch the same mass.
    const int32_t strips = (columns + 1) / 2;
    if (r.stripContacts.size() < static_cast<size_t>(strips)) r.stripContacts.resize(static_cast<size_t>(strips));
    for (int32_t parity = 0; parity < 2; ++parity) {
        RunTasks(c.pool, (strips - parity + 1) / 2, [&](int32_t task) {
            const int32_t strip = 2 * task + parity;
            MeetInStrip(strip, r.stripContacts[static_cast<size_t>(strip)]);
        });
    }
}

// A contact of mass i (an index into the arrays) with the partner, merged into the task's pair of
// the two if it has one.
void ReorderedMasses::Log(TaskContacts& log, PairHeads& heads, int32_t i, int32_t kind, TObject* partner, float x,
                          float y, float force) {
    const size_t k = static_cast<size_t>(i);
    if (heads.stamp[k] != r.stamp) {
        heads.stamp[k] = r.stamp;
        heads.first[k] = kNone;
    }
    for (int32_t e = heads.first[k]; e != kNone; e = log.nextOfMass[static_cast<size_t>(e)]) {
        EventRecord& pair = log.pairs[static_cast<size_t>(e)];
        if (pair.partner != partner) continue;
        pair.x = x;
        pair.y = y;
        pair.force = c.replaceForce ? force : pair.force + force;
        return;
    }
    TMass* mass = r.objects[static_cast<size_t>(r.masses.place[k])];
    log.nextOfMass.push_back(heads.first[k]);
    heads.first[k] = static_cast<int32_t>(log.pairs.size());
    log.pairs.push_back({kind, mass, partner, x, y, force});
}

void ReorderedMasses::CollideBoundsAndZones(int32_t from, int32_t to, TaskContacts& log) {
    MassArrays& m = r.masses;
    for (int32_t i = from; i < to; ++i) {
        const size_t k = static_cast<size_t>(i);
        MassAt mass = At(m, i);
        detail::CollideBounds(w, mass, [&](float x, float y, float depth) {
            if (c.recordContacts) Log(log, r.ownHeads, i, TColEvent::MASS_BOUNDS, &w, x, y, depth);
        });
        if (!hasZones || m.frozen[k] || m.colGroup[k] == 0) continue;
        MassValues one{m.posX[k],   m.posY[k],    m.oldPosX[k],   m.oldPosY[k], m.radius[k],
                       m.colGroup[k], m.mass[k], m.friction[k], m.frozen[k]};
        if (IsSwept(w, m.swept[k])) {
            SweepZones(one, [&](TZone& zone, MassValues& mass, float nx, float ny, float depth, float x, float y) {
                DefaultZoneResponse(zone.friction, mass, nx, ny, depth);
                if (c.recordContacts) Log(log, r.ownHeads, i, TColEvent::MASS_ZONE, &zone, x, y, depth);
            });
        }
        MeetPlainZones(c.buffers.zoneCells, one, [&](TZone& zone, const ZoneHit& hit) {
            if (c.recordContacts) Log(log, r.ownHeads, i, TColEvent::MASS_ZONE, &zone, hit.x, hit.y, hit.depth);
        });
        m.posX[k] = one.posX;
        m.posY[k] = one.posY;
        m.oldPosX[k] = one.oldPosX;
        m.oldPosY[k] = one.oldPosY;
    }
}

// Every pair whose first mass is in the strip's two columns: with the masses after it in its
// cell and the cell below (one run), and with the three cells to the right (another run).
void ReorderedMasses::MeetInStrip(int32_t strip, TaskContacts& log) {
    const std::vector<int32_t>& start = r.cellStart;
    for (int32_t cx = 2 * strip; cx < std::min(2 * strip + 2, columns); ++cx) {
        for (int32_t cy = 0; cy < rows; ++cy) {
            const size_t cell = static_cast<size_t>(cx) * static_cast<size_t>(rows) + static_cast<size_t>(cy);
            const int32_t first = start[cell], last = start[cell + 1];
            if (first == last) continue;
            const int32_t below = cy + 1 < rows ? start[cell + 2] : last;
            int32_t rightFrom = 0, rightTo = 0;
            if (cx + 1 < columns) {
                const size_t column = static_cast<size_t>(cx + 1) * static_cast<size_t>(rows);
                rightFrom = start[column + static_cast<size_t>(std::max(cy - 1, 0))];
                rightTo = start[column + static_cast<size_t>(std::min(cy + 1, rows - 1)) + 1];
            }
            for (int32_t a = first; a < last; ++a) {
                if (r.masses.colGroup[static_cast<size_t>(a)] == 0) continue;
                Meet(a, a + 1, below, log);
                Meet(a, rightFrom, rightTo, log);
            }
        }
    }
}

// Mass a against the masses [from, to): the candidates of each block are picked with a's place
// as the block begins, and each is then resolved by the exact test as it stands.
void ReorderedMasses::Meet(int32_t a, int32_t from, int32_t to, TaskContacts& log) {
    MassArrays& m = r.masses;
    const size_t ka = static_cast<size_t>(a);
    for (int32_t block = from; block < to; block += kCandidateBlock) {
        const int32_t n = std::min(kCandidateBlock, to - block);
        const size_t at = static_cast<size_t>(block);
        uint64_t near = Candidates(&m.posX[at], &m.posY[at], &m.radius[at], &m.colGroup[at], n, m.posX[ka],
                                   m.posY[ka], m.radius[ka], m.colGroup[ka]);
        while (near) {
            const int32_t o = block + std::countr_zero(near);
            near &= near - 1;
            MassAt first = At(m, a), other = At(m, o);
            float force;
            if (!ResolveMassContact(first, other, force) || !c.recordContacts) continue;
            const size_t ko = static_cast<size_t>(o);
            Log(log, r.walkHeads, a, TColEvent::MASS_MASS, r.objects[static_cast<size_t>(m.place[ko])],
                (m.posX[ka] + m.posX[ko]) * 0.5f, (m.posY[ka] + m.posY[ko]) * 0.5f, force);
        }
    }
}

// The positions into the masses, side by side; then the world's grid lists come out as if every
// mass had been binned once, in slot order.
void ReorderedMasses::WriteBack() {
    // Each share writes its masses back and finds the world's cell of each active one, noting
    // the ones that left the cell they are binned in or changed group since.
    const int32_t size = GridSize(w);
    const size_t shares = static_cast<size_t>(c.pool ? c.pool->Threads() : 1);
    r.worldCellOfPlace.resize(static_cast<size_t>(active));
    if (r.movedInShare.size() < shares) r.movedInShare.resize(shares);
    ForEachShare(c.pool, count, [&](int32_t share, int32_t from, int32_t to) {
        const MassArrays& m = r.masses;
        std::vector<int32_t>& moved = r.movedInShare[static_cast<size_t>(share)];
        moved.clear();
        for (int32_t i = from; i < to; ++i) {
            const size_t k = static_cast<size_t>(i);
            const int32_t p = m.place[k];
            TMass& mass = *r.objects[static_cast<size_t>(p)];
            mass.posX = m.posX[k];
            mass.posY = m.posY[k];
            mass.oldPosX = m.oldPosX[k];
            mass.oldPosY = m.oldPosY[k];
            if (p >= active) continue;  // not binned
            int32_t gx, gy;
            GridCellOf(w, size, mass.posX, mass.posY, gx, gy);
            const int32_t cell = CellIndex(gx, gy);
            r.worldCellOfPlace[static_cast<size_t>(p)] = cell;
            if (MustRelist(w, mass, cell)) moved.push_back(p);
        }
    });
    std::vector<int32_t>& moved = r.movedInShare[0];
    for (size_t share = 1; share < shares; ++share)
        moved.insert(moved.end(), r.movedInShare[share].begin(), r.movedInShare[share].end());
    Relist(w, c.buffers.grid, r.objects, active, r.worldCellOfPlace, moved);
#if KINEMO_VALIDATE
    ValidateLists();
#endif
}

// The tasks' pairs become the step's records in task order: the bounds and zones, then the
// strips.
void ReorderedMasses::PublishRecords() {
    if (!c.recordContacts) return;
    for (const auto* logs : {&r.boundsContacts, &r.stripContacts})
        for (const TaskContacts& log : *logs) AppendStepRecords(log.pairs.data(), log.pairs.size());
}

// Every active mass once, in the run of the cell its place gives.
void ReorderedMasses::ValidateCells() const {
    std::vector<uint8_t> seen(static_cast<size_t>(active), 0);
    bool holds = r.cellStart.back() == active;
    for (int32_t cell = 0; holds && cell < columns * rows; ++cell) {
        for (int32_t i = r.cellStart[static_cast<size_t>(cell)]; holds && i < r.cellStart[static_cast<size_t>(cell) + 1]; ++i) {
            const int32_t p = r.masses.place[static_cast<size_t>(i)];
            holds = p >= 0 && p < active && !seen[static_cast<size_t>(p)] && r.cellOfPlace[static_cast<size_t>(p)] == cell &&
                    r.indexOfPlace[static_cast<size_t>(p)] == i;
            if (holds) seen[static_cast<size_t>(p)] = 1;
        }
    }
    KINEMO_ASSERT(holds && "the step's cells must hold every active mass once, in the cell of its place");
}

// Every active mass binned in the cell of its position, each list in slot order.
void ReorderedMasses::ValidateLists() const {
    bool holds = true;
    for (int32_t p = 0; p < active; ++p) {
        const TMass& m = *r.objects[static_cast<size_t>(p)];
        const TMass* before = m.internal.gridPrev;
        holds = holds && m.gridlink == &w.shiftgrid[static_cast<size_t>(r.worldCellOfPlace[static_cast<size_t>(p)])];
        holds = holds && (before ? before->aIndex < m.aIndex : m.gridlink && m.gridlink->head == &m);
    }
    KINEMO_ASSERT(holds && "after a step every active mass must be binned in its cell, each list in slot order");
}

// The colouring kept from the last step must be what colouring anew gives; no batch may hold
// two constraints of one mass, and no two blocks may share one.
void ReorderedMasses::ValidateBatches() {
    const ConstraintBatches& b = r.constraints;
    const std::vector<int32_t> kept = b.order;
    const std::vector<int32_t> keptStart = b.batchStart;
    ColourConstraints();
    bool holds = kept == b.order && keptStart == b.batchStart;
    std::vector<int32_t> batchOf(static_cast<size_t>(count), -1), partOf(static_cast<size_t>(count), -1);
    for (int32_t part = 0; holds && part <= b.blocks; ++part) {
        for (int32_t colour = 0; colour <= kColours; ++colour) {
            const size_t batch = static_cast<size_t>(part * kBatchesPerPart + colour);
            for (int32_t j = keptStart[batch]; holds && j < keptStart[batch + 1]; ++j) {
                const auto [first, second] = b.ends[static_cast<size_t>(kept[static_cast<size_t>(j)])];
                for (const int32_t p : {first, second}) {
                    const size_t at = static_cast<size_t>(p);
                    const bool sideBySide = colour < kColours && first != second;
                    holds = holds && (!sideBySide || batchOf[at] != static_cast<int32_t>(batch));
                    holds = holds && (part == b.blocks || partOf[at] == -1 || partOf[at] == part);
                    batchOf[at] = static_cast<int32_t>(batch);
                    if (part < b.blocks) partOf[at] = part;
                }
            }
        }
    }
    KINEMO_ASSERT(holds && "a kept colouring of the constraints must be what colouring anew gives, each batch and block without a shared mass");
}

}  // namespace kinemo::detail
