#ifndef KINEMO_PHYSICS_CORE_DETAIL_QUERY_INDEX_H
#define KINEMO_PHYSICS_CORE_DETAIL_QUERY_INDEX_H
// The index through which the world's queries (physics/core/query.cpp) find masses, and what they
// keep about zones' quadtrees. Internal to the library.
//
// Why an index of its own rather than the world's grid: the grid's lists hold each mass in the
// cell it was last binned in, which need not be the cell of where it is now (the step moves
// masses after binning them, and a program may move one by hand), its cells are sized by the
// world's bounds rather than by the masses, and nothing records the widest disc. A query must
// answer for the masses as they are now, exactly as asking every mass would.
//
// So the index bins every active mass by its current centre in a uniform grid of its own, sized
// from the masses (about one mass per cell, cells at least as wide as most discs), and keeps the
// widest radius binned: a disc that can meet a shape has its centre within that radius of it.
// Discs wider than a cell, and masses far out or not finite, go to a short list asked every
// time. The index is made lazily, at the first query after it went stale:
//
// - a step makes it stale as it starts (every mass may move, and queries from hooks during the
//   step ask every mass): it clears LibraryState::queryIndexCurrent, which the index sets when
//   it is made anew;
// - the mass operations that move a mass or change its radius (Move, Translate, Position,
//   SetRadius, AddToGrid, Collide, TZone::Collide and ColDefault, TConstraint::Satisfy) and a
//   mass's arrival or departure (AddRef, SubRef) name the mass: it goes to a loose list that
//   queries ask one by one, and the index is made anew once the loose list outgrows an eighth
//   of the masses. Between steps a program that moves a few masses and queries pays little;
//   one that moves them all pays one rebuild;
// - the mass registry counts its changes: one the index was not told of (a new world, a reset)
//   makes it stale too.
//
// A program that writes posX, posY or radius of an active mass directly is not seen; the rule
// (physics.h, docs/queries.md) is to call AddToGrid() on the mass afterwards, the call that files
// a moved mass in the world's grid as well. Builds with KINEMO_VALIDATE compare every mass with
// what the index holds at each query, so a write that breaks the rule fails loudly there. The
// group is read from the mass at each query and may be written at any time.
//
// Zones are found through the step's broad phase (zone_broad_phase.h). A zone's quadtree then
// says whether an edge can be near the query at all; it is trusted only once checked to cover
// every edge (leaves widened by a small margin), since a tree read from a file need not match its
// zone. The check is kept per tree.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_geometry.h"
#include "physics/zones/quad_tree.h"

namespace kinemo {
class TZone;
}  // namespace kinemo

namespace kinemo::detail {

class QueryIndex {
  public:
    /// The active mass in `slot` moved or changed its radius while the index was current (see
    /// MassMoved in query_marks.h): it is asked apart until the next rebuild.
    void Loosen(int32_t slot);
    /// The mass registry handed out or took back `slot` (see MassSlotChanged).
    void SlotChanged(int32_t slot);

    /// Brings the index up to date for a query; false while a step runs, when queries ask every
    /// mass instead (the step moves masses without telling anyone).
    bool Ready();

    /// Calls f(slot, x, y, radius) for every mass whose centre could lie within the widest
    /// radius of `region`, and for the masses the index keeps aside. The values are those the
    /// index holds, the same as the mass's own while the rules are kept (a mass moved since
    /// the index was made comes with its own values); f must still check the slot's mass.
    template <class F>
    void ForEachNear(const QueryBox& region, F&& f);
    /// The same for the masses that could meet the ray, visited roughly in the ray's order: the
    /// grid's cells slab by slab along the ray's longer axis, stopping at the first slab that
    /// starts beyond the fraction `limit` (which f may lower as it finds hits).
    template <class F>
    void ForEachAlongRay(const QueryRay& ray, const double& limit, F&& f);

    /// Whether an edge of the zone in `slot` could meet the region (or the ray), by its
    /// quadtree; true whenever the tree cannot be trusted to say no.
    bool EdgesMayMeet(int32_t slot, const TZone& zone, const QueryBox& region);
    bool EdgesMayMeet(int32_t slot, const TZone& zone, const QueryRay& ray);

    /// Scratch for the queries, kept so that a query in a loop allocates nothing.
    std::vector<int32_t> massSlots, zoneSlots;
    struct Found {
        double t;
        bool zone;
        int32_t slot;
        QueryContact contact;
    };
    std::vector<Found> found;

  private:
    enum : uint8_t { kAbsent = 0, kGrid = 1, kAside = 2, kNever = 3, kKind = 3, kLoose = 4 };
    struct Snapshot {
        float x, y, radius;
    };

    void Rebuild();
    void BuildGrid(std::vector<int32_t>& candidates);
    void Validate();
    int32_t Column(double x) const {
        return static_cast<int32_t>(std::clamp((x - gridX) / cell, 0.0, static_cast<double>(columns - 1)));
    }
    int32_t Row(double y) const {
        return static_cast<int32_t>(std::clamp((y - gridY) / cell, 0.0, static_cast<double>(rows - 1)));
    }
    /// How far beyond a region the centres the grid must give may lie: the widest radius, and
    /// room for the rounding of the exact tests over coordinates as large as `size`.
    double Reach(double size) const { return maxRadius + (maxRadius + size) * 0x1p-40 + 0x1p-1000; }
    template <class F>
    void VisitCells(int32_t c0, int32_t r0, int32_t c1, int32_t r1, bool stamped, F& f);
    template <class F>
    void VisitAside(F& f);

    /// A node of a zone's tree as the queries walk it, in the zone's coordinates: a leaf's cell
    /// widened by a margin, or the box around its children, which are nodes first .. first + count.
    struct TreeNode {
        QueryBox box{0, 0, 0, 0};
        int32_t first = 0, count = 0;
    };
    struct ZoneTree {
        QuadTreePtr tree;  ///< the tree checked (held, so that its address names no other tree)
        int32_t style = -1;
        size_t areaSize = 0;
        bool covers = false;  ///< every edge lies within the leaves' boxes
        double largest = 0;   ///< the largest coordinate of the zone's vertices, for rounding
        std::vector<TreeNode> nodes;
    };
    const ZoneTree& TreeOf(int32_t slot, const TZone& zone);
    static void CheckTree(const TZone& zone, ZoneTree& check);
    template <class Meets>
    bool TreeMeets(const TZone& zone, const ZoneTree& check, Meets&& meets);

    uint64_t registryChanges = 0;       ///< massRegistry.changes the index accounts for
    std::vector<uint8_t> state;         ///< by slot: kAbsent, kGrid, kAside or kNever, and kLoose
    std::vector<int32_t> place;         ///< by slot: its place in the cell arrays, -1 for none
    std::vector<Snapshot> snapshots;    ///< by slot: the values binned
    std::vector<int32_t> aside, loose;  ///< slots asked at every query
    std::vector<int32_t> binned;        ///< scratch of Rebuild
    // The grid: columns x rows cells of `cell` units from (gridX, gridY), row by row; cell k holds
    // places cellStart[k] .. cellStart[k + 1] of the arrays, in slot order.
    double gridX = 0, gridY = 0, cell = 1, maxRadius = 0;
    int32_t columns = 0, rows = 0;
    std::vector<int32_t> cellStart, cellSlots;
    std::vector<float> cellXs, cellYs, cellRadii;
    std::vector<uint32_t> stamps;  ///< the last ray walk that visited each cell
    uint32_t stamp = 0;
    std::vector<ZoneTree> zoneTrees;  ///< by zone slot
    std::vector<int32_t> treeStack;
    uint64_t zonesSeen = 0;  ///< zoneRegistry.changes when zoneTrees was last pruned
};

template <class F>
void QueryIndex::VisitCells(int32_t c0, int32_t r0, int32_t c1, int32_t r1, bool stamped, F& f) {
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            const size_t k =
                static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
            if (stamped) {
                if (stamps[k] == stamp) continue;
                stamps[k] = stamp;
            }
            for (int32_t i = cellStart[k]; i < cellStart[k + 1]; ++i) {
                const size_t at = static_cast<size_t>(i);
                // A mass loosened since has a NaN radius here, which no exact test accepts.
                f(cellSlots[at], cellXs[at], cellYs[at], cellRadii[at]);
            }
        }
    }
}

template <class F>
void QueryIndex::VisitAside(F& f) {
    for (const int32_t slot : aside) {
        if (state[static_cast<size_t>(slot)] & kLoose) continue;
        const Snapshot& s = snapshots[static_cast<size_t>(slot)];
        f(slot, s.x, s.y, s.radius);
    }
    for (const int32_t slot : loose) {
        const TMass* m = massRegistry.At(slot);
        if (m) f(slot, m->posX, m->posY, m->radius);
    }
}

template <class F>
void QueryIndex::ForEachNear(const QueryBox& region, F&& f) {
    if (columns > 0) {
        const double size = std::max(
            {std::fabs(region.minX), std::fabs(region.maxX), std::fabs(region.minY), std::fabs(region.maxY)});
        const double reach = Reach(size);
        VisitCells(Column(region.minX - reach), Row(region.minY - reach), Column(region.maxX + reach),
                   Row(region.maxY + reach), false, f);
    }
    VisitAside(f);
}

template <class F>
void QueryIndex::ForEachAlongRay(const QueryRay& ray, const double& limit, F&& f) {
    if (columns > 0) {
        if (++stamp == 0) {  // wrapped: no stamp may look like this walk's
            std::fill(stamps.begin(), stamps.end(), 0u);
            stamp = 1;
        }
        const double size =
            std::max({std::fabs(ray.x1), std::fabs(ray.x2), std::fabs(ray.y1), std::fabs(ray.y2)});
        const double reach = Reach(size);
        // u is the ray's longer axis, v the other; slabs are the grid's columns (or rows) along u,
        // the first and last reaching out to infinity so that parts of the ray beyond the grid
        // belong to a slab too.
        const bool alongX = std::fabs(ray.dx) >= std::fabs(ray.dy);
        const double u1 = alongX ? ray.x1 : ray.y1, du = alongX ? ray.dx : ray.dy;
        const double v1 = alongX ? ray.y1 : ray.x1, dv = alongX ? ray.dy : ray.dx;
        const double u2 = alongX ? ray.x2 : ray.y2, origin = alongX ? gridX : gridY;
        const int32_t slabs = alongX ? columns : rows;
        const auto slabOf = [&](double u) { return alongX ? Column(u) : Row(u); };
        const int32_t first = slabOf(u1), last = slabOf(u2), step = last >= first ? 1 : -1;
        constexpr double kInf = std::numeric_limits<double>::infinity();
        for (int32_t s = first;; s += step) {
            const double lo = s == 0 ? -kInf : origin + s * cell;
            const double hi = s == slabs - 1 ? kInf : origin + (s + 1) * cell;
            double ta = 0, tb = 1;
            if (du != 0) {
                ta = (lo - u1) / du;
                tb = (hi - u1) / du;
                if (ta > tb) std::swap(ta, tb);
                ta = std::max(ta, 0.0);
                tb = std::min(tb, 1.0);
                if (tb < ta) tb = ta;
            }
            // Every mass met at a fraction up to `limit` has its meeting point in a slab that
            // starts no later: once a slab starts beyond it, none further on can do better.
            if (ta > limit) break;
            const double ua = u1 + ta * du, ub = u1 + tb * du, va = v1 + ta * dv, vb = v1 + tb * dv;
            const double uMin = std::min(ua, ub) - reach, uMax = std::max(ua, ub) + reach;
            const double vMin = std::min(va, vb) - reach, vMax = std::max(va, vb) + reach;
            if (alongX) {
                VisitCells(Column(uMin), Row(vMin), Column(uMax), Row(vMax), true, f);
            } else {
                VisitCells(Column(vMin), Row(uMin), Column(vMax), Row(uMax), true, f);
            }
            if (s == last) break;
        }
    }
    VisitAside(f);
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_QUERY_INDEX_H
