// Queries on the current world: what is under a point, in a box, along a ray. The index that finds
// the masses (and why it is the library's own rather than the world's grid) is described in
// detail/query_index.h; the exact tests in detail/query_geometry.h; the rules for users in
// docs/queries.md.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_geometry.h"
#include "physics/core/detail/query_index.h"
#include "physics/core/detail/query_marks.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "physics/zones/zone.h"
#include "platform/assert.h"

namespace kinemo {

namespace detail {

namespace {

// Beyond this magnitude the index leaves a mass aside (asked at every query) rather than binning
// it, and a zone's tree is not asked: the grid's arithmetic stays far from overflow.
constexpr double kModerate = 1125899906842624.0;  // 2^50
// The grid has about one mass per cell, and never more than this many cells.
constexpr int64_t kMaxCells = int64_t{1} << 22;
// A zone's tree is checked against its edges only while the work stays within this many tests of
// an edge against a leaf; a larger zone is tested edge by edge instead.
constexpr uint64_t kMaxTreeChecks = uint64_t{1} << 22;
constexpr size_t kMaxTreeNodes = size_t{1} << 17;

bool Moderate(double v) {
    return std::fabs(v) <= kModerate;  // false for NaN and infinities too
}

QueryIndex& Index() {
    LibraryState& state = State();
    if (!state.queryIndex) state.queryIndex.reset(new QueryIndex);
    return *state.queryIndex;
}

}  // namespace

void QueryIndexDelete::operator()(QueryIndex* index) const {
    delete index;
}

void LoosenForQueries(int32_t slot) {
    if (QueryIndex* index = State().queryIndex.get()) index->Loosen(slot);
}

void MassSlotChanged(int32_t slot) {
    LibraryState& state = State();
    if (state.queryIndexCurrent && state.queryIndex) state.queryIndex->SlotChanged(slot);
}

void QueryIndex::Loosen(int32_t slot) {
    if (static_cast<size_t>(slot) >= state.size()) {
        // A slot past the table of the last rebuild: the registry grew since.
        state.resize(static_cast<size_t>(slot) + 1, kAbsent);
        place.resize(state.size(), -1);
        snapshots.resize(state.size());
    }
    uint8_t& s = state[static_cast<size_t>(slot)];
    if (s & kLoose) return;
    s |= kLoose;
    const int32_t at = place[static_cast<size_t>(slot)];
    if (at >= 0) cellRadii[static_cast<size_t>(at)] = std::numeric_limits<float>::quiet_NaN();
    loose.push_back(slot);
    // Asking the loose masses one by one costs more than binning everything anew, from here on.
    if (loose.size() > 64 + cellSlots.size() / 8) State().queryIndexCurrent = false;
}

void QueryIndex::SlotChanged(int32_t slot) {
    // Only a change the index can account for: one more than it has seen. Any other (a new
    // world, a reset) makes it stale.
    const uint64_t changes = massRegistry.changes;
    if (changes != registryChanges + 1) {
        State().queryIndexCurrent = false;
        return;
    }
    registryChanges = changes;
    Loosen(slot);
}

bool QueryIndex::Ready() {
    LibraryState& s = State();
    // The step moves masses without telling anyone; a query from one of its hooks asks them all.
    if (s.step.depth > 0) return false;
    if (!s.queryIndexCurrent || registryChanges != massRegistry.changes) Rebuild();
#if KINEMO_VALIDATE
    Validate();
#endif
    return true;
}

void QueryIndex::Rebuild() {
    const int32_t limit = massRegistry.Limit();
    state.assign(static_cast<size_t>(limit), kAbsent);
    place.assign(static_cast<size_t>(limit), -1);
    snapshots.assign(static_cast<size_t>(limit), Snapshot{0, 0, 0});
    aside.clear();
    loose.clear();
    std::vector<int32_t>& candidates = binned;
    candidates.clear();
    for (int32_t k = 0; k < limit; ++k) {
        const TMass* m = massRegistry.At(k);
        if (!m) continue;
        const size_t at = static_cast<size_t>(k);
        snapshots[at] = {m->posX, m->posY, m->radius};
        const double x = m->posX, y = m->posY, r = m->radius;
        if (!(r >= 0) || x != x || y != y) {
            state[at] = kNever;  // no disc, or no place: no exact test accepts it
        } else if (!Moderate(x) || !Moderate(y) || !Moderate(r)) {
            state[at] = kAside;
            aside.push_back(k);
        } else {
            state[at] = kGrid;
            candidates.push_back(k);
        }
    }
    BuildGrid(candidates);
    registryChanges = massRegistry.changes;
    State().queryIndexCurrent = true;
}

void QueryIndex::BuildGrid(std::vector<int32_t>& candidates) {
    columns = rows = 0;
    maxRadius = 0;
    cellStart.clear();
    cellSlots.clear();
    cellXs.clear();
    cellYs.clear();
    cellRadii.clear();
    if (candidates.empty()) return;

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    std::vector<float> radii;
    radii.reserve(candidates.size());
    for (const int32_t k : candidates) {
        const Snapshot& s = snapshots[static_cast<size_t>(k)];
        minX = std::min(minX, static_cast<double>(s.x));
        minY = std::min(minY, static_cast<double>(s.y));
        maxX = std::max(maxX, static_cast<double>(s.x));
        maxY = std::max(maxY, static_cast<double>(s.y));
        radii.push_back(s.radius);
    }
    // Cells about as wide as the spacing of the masses, and at least as wide as nine discs in ten:
    // a query then looks at a few masses per cell and at most one cell beyond its shape.
    const double n = static_cast<double>(candidates.size());
    const double width = maxX - minX, height = maxY - minY;
    const double spacing = width > 0 && height > 0 ? std::sqrt(width * height / n) : (width + height) / n;
    const auto ninth = radii.begin() + static_cast<std::ptrdiff_t>(radii.size() * 9 / 10);
    std::nth_element(radii.begin(), ninth, radii.end());
    cell = std::max({spacing, 2.0 * *ninth, 1e-30});
    const auto count = [](double extent, double size) {
        return static_cast<int64_t>(std::min(std::floor(extent / size), 1e9)) + 1;
    };
    const int64_t most = std::min(kMaxCells, 4 * static_cast<int64_t>(candidates.size()) + 64);
    while (count(width, cell) * count(height, cell) > most) cell *= 2;
    gridX = minX;
    gridY = minY;
    columns = static_cast<int32_t>(count(width, cell));
    rows = static_cast<int32_t>(count(height, cell));

    // Discs wider than a cell are asked at every query, so that the grid's reach stays a cell.
    size_t kept = 0;
    for (const int32_t k : candidates) {
        const float r = snapshots[static_cast<size_t>(k)].radius;
        if (r > cell) {
            state[static_cast<size_t>(k)] = kAside;
            aside.push_back(k);
        } else {
            maxRadius = std::max(maxRadius, static_cast<double>(r));
            candidates[kept++] = k;
        }
    }
    candidates.resize(kept);

    // Counted, then placed in slot order, so that every cell lists its masses by slot.
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    cellStart.assign(cells + 1, 0);
    const auto cellOf = [this](const Snapshot& s) {
        return static_cast<size_t>(Row(s.y)) * static_cast<size_t>(columns) +
               static_cast<size_t>(Column(s.x));
    };
    for (const int32_t k : candidates) ++cellStart[cellOf(snapshots[static_cast<size_t>(k)]) + 1];
    for (size_t c = 1; c <= cells; ++c) cellStart[c] += cellStart[c - 1];
    cellSlots.resize(candidates.size());
    cellXs.resize(candidates.size());
    cellYs.resize(candidates.size());
    cellRadii.resize(candidates.size());
    std::vector<int32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (const int32_t k : candidates) {
        const Snapshot& s = snapshots[static_cast<size_t>(k)];
        const int32_t at = fill[cellOf(s)]++;
        const size_t i = static_cast<size_t>(at);
        cellSlots[i] = k;
        cellXs[i] = s.x;
        cellYs[i] = s.y;
        cellRadii[i] = s.radius;
        place[static_cast<size_t>(k)] = at;
    }
    stamps.assign(cells, 0);
    stamp = 0;
}

void QueryIndex::Validate() {
    // Every active mass the index was not told of is where the index has it: a failure is a
    // write to posX, posY or radius of an active mass with no AddToGrid after it.
    const int32_t limit = massRegistry.Limit();
    for (int32_t k = 0; k < limit; ++k) {
        const TMass* m = massRegistry.At(k);
        if (!m) continue;
        const size_t at = static_cast<size_t>(k);
        if (at < state.size() && (state[at] & kLoose)) continue;
        const auto same = [](float a, float b) { return a == b || (a != a && b != b); };
        const bool held = at < state.size() && (state[at] & kKind) != kAbsent &&
                          same(snapshots[at].x, m->posX) && same(snapshots[at].y, m->posY) &&
                          same(snapshots[at].radius, m->radius);
        KINEMO_ASSERT(held &&
                      "an active mass moved without the queries' index knowing: after writing posX, posY or "
                      "radius directly, call AddToGrid() on the mass");
        if (!held) {
            Rebuild();
            return;
        }
    }
}

// --- zones' trees ---------------------------------------------------------------------------------

namespace {

// The parameters [t0, t1] of the segment a + t (b - a), t in [0, 1], that lie in the box.
bool Clip(double ax, double ay, double bx, double by, const QueryBox& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double p[2] = {ax, ay}, d[2] = {bx - ax, by - ay};
    const double lo[2] = {box.minX, box.minY}, hi[2] = {box.maxX, box.maxY};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (!(p[axis] >= lo[axis] && p[axis] <= hi[axis])) return false;
            continue;
        }
        double ta = (lo[axis] - p[axis]) / d[axis], tb = (hi[axis] - p[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 <= t1;
}

}  // namespace

void QueryIndex::CheckTree(const TZone& zone, ZoneTree& check) {
    check.tree = zone.quadTree;
    check.style = zone.style;
    check.areaSize = zone.area.size();
    check.covers = false;
    check.nodes.clear();
    const TQuadTree* root = check.tree.get();
    if (!root || !ZoneHasShape(zone)) return;
    double largest = 0;
    for (const float v : zone.area) {
        if (!Moderate(v)) return;
        largest = std::max(largest, static_cast<double>(std::fabs(v)));
    }
    check.largest = largest;
    const double margin = (largest + 1) * 0x1p-16;

    // The tree copied flat, children after their parent: a leaf's box is its cell widened by the
    // margin, a parent's the box around its children's, so that a walk may skip a node whose box
    // misses a query whatever the cells of a tree read from a file are.
    const auto sound = [](const TQuadTree& node) {
        return Moderate(node.posX) && Moderate(node.posY) && Moderate(node.sizeX) && Moderate(node.sizeY) &&
               node.sizeX >= 0 && node.sizeY >= 0;
    };
    std::vector<const TQuadTree*> order{root};
    check.nodes.push_back({});
    for (size_t k = 0; k < order.size(); ++k) {
        const TQuadTree& node = *order[k];
        if (!sound(node)) return;
        check.nodes[k].first = static_cast<int32_t>(order.size());
        check.nodes[k].count = static_cast<int32_t>(node.childList.size());
        if (order.size() + node.childList.size() > kMaxTreeNodes) return;
        for (const QuadTreePtr& child : node.childList) {
            if (!child) return;
            order.push_back(child.get());
            check.nodes.push_back({});
        }
    }
    std::vector<QueryBox> leaves;
    for (size_t k = order.size(); k-- > 0;) {
        TreeNode& flat = check.nodes[k];
        if (flat.count == 0) {
            const TQuadTree& node = *order[k];
            flat.box = {node.posX - margin, node.posY - margin,
                        static_cast<double>(node.posX) + node.sizeX + margin,
                        static_cast<double>(node.posY) + node.sizeY + margin};
            leaves.push_back(flat.box);
            continue;
        }
        flat.box = check.nodes[static_cast<size_t>(flat.first)].box;
        for (int32_t c = flat.first + 1; c < flat.first + flat.count; ++c) {
            const QueryBox& b = check.nodes[static_cast<size_t>(c)].box;
            flat.box = {std::min(flat.box.minX, b.minX), std::min(flat.box.minY, b.minY),
                        std::max(flat.box.maxX, b.maxX), std::max(flat.box.maxY, b.maxY)};
        }
    }

    // Every edge, in the zone's own coordinates, covered from end to end by the widened leaves.
    const std::vector<float>& area = zone.area;
    const size_t n = area.size() / 2;
    const bool closed = zone.style != TZone::LINE;
    const size_t edges = closed ? n : n - 1;
    if (static_cast<uint64_t>(edges) * leaves.size() > kMaxTreeChecks) return;
    std::vector<std::pair<double, double>> spans;
    for (size_t i = closed ? 0 : 1; i < n; ++i) {
        const size_t prev = i == 0 ? n - 1 : i - 1;
        const double ax = area[2 * prev], ay = area[2 * prev + 1], bx = area[2 * i], by = area[2 * i + 1];
        spans.clear();
        for (const QueryBox& leaf : leaves) {
            double t0, t1;
            if (Clip(ax, ay, bx, by, leaf, t0, t1)) spans.push_back({t0, t1});
        }
        std::sort(spans.begin(), spans.end());
        double reached = 0;
        bool started = false;
        for (const auto& [t0, t1] : spans) {
            if (t0 > reached) break;
            started = true;
            reached = std::max(reached, t1);
        }
        if (!started || reached < 1) return;
    }
    check.covers = true;
}

const QueryIndex::ZoneTree& QueryIndex::TreeOf(int32_t slot, const TZone& zone) {
    // Let go of the trees of zones that left, now and then.
    if (zonesSeen != zoneRegistry.changes) {
        zonesSeen = zoneRegistry.changes;
        for (size_t k = 0; k < zoneTrees.size(); ++k)
            if (!zoneRegistry.At(static_cast<int32_t>(k))) zoneTrees[k] = ZoneTree{};
    }
    if (static_cast<size_t>(slot) >= zoneTrees.size()) zoneTrees.resize(static_cast<size_t>(slot) + 1);
    ZoneTree& check = zoneTrees[static_cast<size_t>(slot)];
    // A tree never changes once built; a zone given new vertices gets a new tree. Its style may
    // change without one (SetStyle), which adds or drops the closing edge.
    if (check.tree != zone.quadTree || check.style != zone.style || check.areaSize != zone.area.size() ||
        !check.tree)
        CheckTree(zone, check);
    return check;
}

template <class Meets>
bool QueryIndex::TreeMeets(const TZone& zone, const ZoneTree& check, Meets&& meets) {
    const double offsetX = zone.offsetX, offsetY = zone.offsetY;
    if (!check.covers || !Moderate(offsetX) || !Moderate(offsetY)) return true;
    // The edges lie within the leaves' boxes in the zone's coordinates; in the world's each vertex
    // is rounded once more (offset + vertex in float), and the exact tests round in double: a
    // little more room covers both.
    const double e = (std::fabs(offsetX) + std::fabs(offsetY) + check.largest + 1) * 0x1p-20;
    std::vector<int32_t>& stack = treeStack;
    stack.assign(1, 0);
    while (!stack.empty()) {
        const TreeNode& node = check.nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        const QueryBox world{offsetX + node.box.minX - e, offsetY + node.box.minY - e,
                             offsetX + node.box.maxX + e, offsetY + node.box.maxY + e};
        if (!meets(world)) continue;
        if (node.count == 0) return true;
        for (int32_t c = node.first; c < node.first + node.count; ++c) stack.push_back(c);
    }
    return false;
}

bool QueryIndex::EdgesMayMeet(int32_t slot, const TZone& zone, const QueryBox& region) {
    return TreeMeets(zone, TreeOf(slot, zone), [&region](const QueryBox& b) {
        return b.minX <= region.maxX && b.maxX >= region.minX && b.minY <= region.maxY &&
               b.maxY >= region.minY;
    });
}

bool QueryIndex::EdgesMayMeet(int32_t slot, const TZone& zone, const QueryRay& ray) {
    return TreeMeets(zone, TreeOf(slot, zone), [&ray](const QueryBox& b) {
        return SegmentMeetsBox(ray.x1, ray.y1, ray.x2, ray.y2, b);
    });
}

// --- the queries ------------------------------------------------------------------------------

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

// The masses the test accepts: through the index, or every active one while a step runs. The
// index's values only choose; each mass is tested again as it is.
template <class Near, class Test>
void CollectMasses(QueryIndex& index, int32_t group, Near&& near, Test&& test, std::vector<int32_t>& slots) {
    slots.clear();
    const auto accept = [&](int32_t slot, float x, float y, float r) {
        if (!test(x, y, r)) return;
        const TMass* m = massRegistry.At(slot);
        if (m && SeesMass(group, m->colGroup) && test(m->posX, m->posY, m->radius)) slots.push_back(slot);
    };
    if (index.Ready()) {
        near(accept);
        std::sort(slots.begin(), slots.end());
    } else {
        const int32_t limit = massRegistry.Limit();
        for (int32_t k = 0; k < limit; ++k)
            if (const TMass* m = massRegistry.At(k)) accept(k, m->posX, m->posY, m->radius);
    }
}

// The zones the test accepts, among the broad phase's candidates (none: every slot), in slot order.
template <class Test>
void CollectZones(const std::vector<int32_t>* candidates, int32_t limit, int32_t group, Test&& test,
                  std::vector<int32_t>& slots) {
    slots.clear();
    const auto consider = [&](int32_t k) {
        const TZone* zone = zoneRegistry.At(k);
        if (zone && SeesZone(group, zone->colGroup) && test(k, *zone)) slots.push_back(k);
    };
    if (candidates) {
        for (const int32_t k : *candidates) consider(k);
    } else {
        for (int32_t k = 0; k < limit; ++k) consider(k);
    }
}

void Fill(const std::vector<int32_t>& massSlots, const std::vector<int32_t>& zoneSlots, TQueryResult& found) {
    for (const int32_t k : massSlots) found.masses.push_back(massRegistry.slots[static_cast<size_t>(k)]);
    for (const int32_t k : zoneSlots) found.zones.push_back(zoneRegistry.slots[static_cast<size_t>(k)]);
}

// Ray hits in the order the queries promise: by fraction, then masses before zones, then slot.
bool Before(const QueryIndex::Found& a, const QueryIndex::Found& b) {
    if (a.t != b.t) return a.t < b.t;
    if (a.zone != b.zone) return !a.zone;
    return a.slot < b.slot;
}

TRayHit ToHit(const QueryIndex::Found& f) {
    TRayHit hit;
    if (f.zone) {
        hit.zone = zoneRegistry.slots[static_cast<size_t>(f.slot)];
    } else {
        hit.mass = massRegistry.slots[static_cast<size_t>(f.slot)];
    }
    hit.x = static_cast<float>(f.contact.x);
    hit.y = static_cast<float>(f.contact.y);
    hit.normalX = static_cast<float>(f.contact.nx);
    hit.normalY = static_cast<float>(f.contact.ny);
    hit.fraction = static_cast<float>(f.contact.t);
    return hit;
}

// Every object the ray meets, into index.found (unsorted); with `first`, only what can still be
// the first hit is looked for once a hit is known.
void CastRay(QueryIndex& index, const QueryRay& ray, int32_t group, bool first) {
    std::vector<QueryIndex::Found>& found = index.found;
    found.clear();
    double limit = first ? INFINITY : 1;
    const QueryIndex::Found* best = nullptr;
    const auto keep = [&](const QueryIndex::Found& f) {
        if (!first) {
            found.push_back(f);
        } else if (!best || Before(f, *best)) {
            found.assign(1, f);
            best = &found[0];
            limit = f.t;
        }
    };

    // Zones first: their best fraction lets the walk over the masses stop early.
    const int32_t zoneLimit = zoneRegistry.Limit();
    const std::vector<int32_t>* candidates =
        zoneBroadPhase.QueryBox(std::min(ray.x1, ray.x2), std::min(ray.y1, ray.y2), std::max(ray.x1, ray.x2),
                                std::max(ray.y1, ray.y2), 0, zoneLimit);
    const auto zoneHit = [&](int32_t k) {
        const TZone* zone = zoneRegistry.At(k);
        if (!zone || !SeesZone(group, zone->colGroup) || !ZoneHasShape(*zone)) return;
        QueryContact c;
        if (RayMeetsZone(*zone, ray, c, index.EdgesMayMeet(k, *zone, ray))) keep({c.t, true, k, c});
    };
    if (candidates) {
        for (const int32_t k : *candidates) zoneHit(k);
    } else {
        for (int32_t k = 0; k < zoneLimit; ++k) zoneHit(k);
    }

    const auto massHit = [&](int32_t slot, float x, float y, float r) {
        QueryContact c;
        if (!RayMeetsDisc(ray, x, y, r, c) || c.t > limit) return;
        const TMass* m = massRegistry.At(slot);
        if (!m || !SeesMass(group, m->colGroup)) return;
        if (!(m->posX == x && m->posY == y && m->radius == r) &&
            !RayMeetsDisc(ray, m->posX, m->posY, m->radius, c))
            return;
        keep({c.t, false, slot, c});
    };
    if (index.Ready()) {
        index.ForEachAlongRay(ray, limit, massHit);
    } else {
        const int32_t limitSlots = massRegistry.Limit();
        for (int32_t k = 0; k < limitSlots; ++k)
            if (const TMass* m = massRegistry.At(k)) massHit(k, m->posX, m->posY, m->radius);
    }
}

}  // namespace

}  // namespace detail

int32_t TPhysics::QueryPoint(float x, float y, float radius, int32_t group, TQueryResult& found) {
    found.masses.clear();
    found.zones.clear();
    const bool sound = detail::Finite(x) && detail::Finite(y) && detail::Finite(radius) && radius >= 0;
    KINEMO_ASSERT(sound && "a point query needs a finite point and a finite radius of 0 or more");
    if (!sound) return -1;
    if (!currentWorld) return 0;
    detail::QueryIndex& index = detail::Index();
    const double r = radius;
    detail::CollectMasses(
        index, group,
        [&](auto& f) {
            index.ForEachNear({x - r, y - r, x + r, y + r}, f);
        },
        [&](double mx, double my, double mr) { return detail::DiscMeetsDisc(mx, my, mr, x, y, r); },
        index.massSlots);
    const int32_t limit = zoneRegistry.Limit();
    const detail::QueryBox square{x - r, y - r, x + r, y + r};
    detail::CollectZones(
        zoneBroadPhase.Query(x, y, radius, 0, limit), limit, group,
        [&](int32_t k, const TZone& zone) {
            return detail::ZoneMeetsDisc(zone, x, y, r, index.EdgesMayMeet(k, zone, square));
        },
        index.zoneSlots);
    detail::Fill(index.massSlots, index.zoneSlots, found);
    return static_cast<int32_t>(found.masses.size() + found.zones.size());
}

int32_t TPhysics::QueryBox(float x, float y, float width, float height, int32_t group, TQueryResult& found) {
    found.masses.clear();
    found.zones.clear();
    const bool sound = detail::Finite(x) && detail::Finite(y) && detail::Finite(width) &&
                       detail::Finite(height) && width >= 0 && height >= 0;
    KINEMO_ASSERT(sound && "a box query needs a finite corner and a finite width and height of 0 or more");
    if (!sound) return -1;
    if (!currentWorld) return 0;
    detail::QueryIndex& index = detail::Index();
    const detail::QueryBox box{x, y, static_cast<double>(x) + width, static_cast<double>(y) + height};
    detail::CollectMasses(
        index, group, [&](auto& f) { index.ForEachNear(box, f); },
        [&](double mx, double my, double mr) { return detail::DiscMeetsBox(mx, my, mr, box); },
        index.massSlots);
    const int32_t limit = zoneRegistry.Limit();
    detail::CollectZones(
        zoneBroadPhase.QueryBox(box.minX, box.minY, box.maxX, box.maxY, 0, limit), limit, group,
        [&](int32_t k, const TZone& zone) {
            return detail::ZoneMeetsBox(zone, box, x, y, index.EdgesMayMeet(k, zone, box));
        },
        index.zoneSlots);
    detail::Fill(index.massSlots, index.zoneSlots, found);
    return static_cast<int32_t>(found.masses.size() + found.zones.size());
}

int32_t TPhysics::RayCast(float x1, float y1, float x2, float y2, int32_t group, TRayHit& hit) {
    const bool sound = detail::Finite(x1) && detail::Finite(y1) && detail::Finite(x2) && detail::Finite(y2);
    KINEMO_ASSERT(sound && "a ray cast needs finite ends");
    if (!sound) return -1;
    if (!currentWorld) return 0;
    detail::QueryIndex& index = detail::Index();
    detail::CastRay(index, detail::QueryRay(x1, y1, x2, y2), group, true);
    if (index.found.empty()) return 0;
    hit = detail::ToHit(index.found[0]);
    return 1;
}

int32_t TPhysics::RayCastAll(float x1, float y1, float x2, float y2, int32_t group,
                             std::vector<TRayHit>& hits) {
    hits.clear();
    const bool sound = detail::Finite(x1) && detail::Finite(y1) && detail::Finite(x2) && detail::Finite(y2);
    KINEMO_ASSERT(sound && "a ray cast needs finite ends");
    if (!sound) return -1;
    if (!currentWorld) return 0;
    detail::QueryIndex& index = detail::Index();
    detail::CastRay(index, detail::QueryRay(x1, y1, x2, y2), group, false);
    std::sort(index.found.begin(), index.found.end(), detail::Before);
    hits.reserve(index.found.size());
    for (const auto& f : index.found) hits.push_back(detail::ToHit(f));
    return static_cast<int32_t>(hits.size());
}

}  // namespace kinemo
