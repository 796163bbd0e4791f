#ifndef KINEMO_PHYSICS_ZONES_DETAIL_ZONE_BROAD_PHASE_H
#define KINEMO_PHYSICS_ZONES_DETAIL_ZONE_BROAD_PHASE_H
// The step's broad phase over zones: which active zones a mass could be touched by, found from
// boxes around the zones instead of by asking every zone. Library-internal; not part of the
// public interface.
//
// A zone can act on a mass only when TZone::Collide finds a depth above 0. For LINE, LOOP and
// FILL that needs the centre within the radius of the boundary or (FILL) inside the polygon,
// hence inside the vertices' box widened by the radius; a HOLE acts on any mass outside it, so
// it is a candidate everywhere; other styles never act. The boxes are widened a little further
// so that the rounding of the exact test cannot reach past them. Everything that can change a
// zone's box (vertices, placement, style, registration) reports the zone's slot through
// ZoneChanged; the boxes are brought up to date lazily, at the next query.
//
// Boxes are binned in a uniform grid of cells, each cell listing the slots whose boxes overlap
// it in ascending order, so that a mass within one cell (the common case) finds its candidates
// in slot order from one short list, and a mass far from every zone finds an empty cell. Boxes
// too large for a few cells go to a tree instead; boxes changed since the last binning are kept
// in a loose list until enough of them pay for binning everything anew.

#include <cstdint>
#include <vector>

#include "physics/core/mass.h"

namespace kinemo {
class TZone;
}  // namespace kinemo

namespace kinemo::detail {

class ZoneBroadPhase {
  public:
    /// Whether the step uses the broad phase (1) or asks every zone in slot order (0). Both give
    /// the same results; the switch is for tests and benchmarks.
    int32_t enabled = 1;

    /// The zone in `slot` changed its box, arrived or left.
    void Touch(int32_t slot);
    /// Forgets every zone: the registry was emptied.
    void Clear();
    /// The zone slots in [from, limit) whose zones could act on the mass at its current position
    /// and radius, in ascending order; a superset of those that will. None when every slot is to
    /// be asked: for a handful of slots, and for a mass whose position or radius is not finite
    /// and moderate. The list lives until the next query.
    const std::vector<int32_t>* Query(const TMass& mass, int32_t from, int32_t limit);
    /// The same for a mass at (x, y) with radius r.
    const std::vector<int32_t>* Query(float x, float y, float r, int32_t from, int32_t limit);
    /// The same answer as Query, taken from `near` (count slots, ascending): the answer of a query
    /// since the last change of the zones, for a box that holds this mass's box. Only its slots
    /// are looked at, so for a mass among few zones it costs a few comparisons.
    const std::vector<int32_t>* Narrow(const int32_t* near, size_t count, float x, float y, float r, int32_t from,
                                       int32_t limit);
    /// The zone slots in [from, limit) whose zones could reach into the box (minX, minY)-(maxX,
    /// maxY), edges included, in world units: a zone whose vertices' box meets it, and every zone
    /// that acts everywhere (a HOLE). Ascending; none when every slot is to be asked (a handful
    /// of slots, or a box that is not finite and moderate). For the world's queries (query.cpp).
    /// The list lives until the next query.
    const std::vector<int32_t>* QueryBox(double minX, double minY, double maxX, double maxY, int32_t from,
                                         int32_t limit);
    /// Changes whenever a query could answer differently for the same mass: zones changed, or a
    /// query overwrote the last list.
    uint64_t Generation() const { return generation; }
    /// Changes whenever a zone's box changed, a zone arrived or left, or all were forgotten:
    /// while it stays, a query for the same box gives the same answer.
    uint64_t Changes() const { return changes; }

  private:
    enum Kind : uint8_t { NONE, BOX, EVERYWHERE };
    struct Bounds {
        double minX, minY, maxX, maxY;
    };
    struct Entry {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        Kind kind = NONE;
        /// binned: the box in the grid or the tree is the current one.
        bool dirty = false, binned = false, inLoose = false, inEverywhere = false;
    };
    /// Cells a box covers, by column and row, first to last inclusive.
    struct CellRange {
        int32_t x0, y0, x1, y1;
    };
    struct Node {
        double minX, minY, maxX, maxY;
        int32_t first, count;  ///< leaf: its slots in treeSlots; inner (count 0): children first, first + 1
    };

    /// The box a query for a mass at (x, y) with radius r looks in; false when every slot is to
    /// be asked instead.
    bool MassBox(float x, float y, float r, int32_t from, int32_t limit, Bounds& box);
    /// The slots in [from, limit) whose boxes meet `box`, and those acting everywhere, ascending.
    const std::vector<int32_t>* Collect(const Bounds& box, int32_t from, int32_t limit);
    void Refresh();
    void Classify(int32_t slot, Entry& e);
    void Rebuild();
    void BuildGrid();
    CellRange Cells(double minX, double minY, double maxX, double maxY) const;
    void BuildNode(int32_t index, int32_t begin, int32_t end);
    static void Compact(std::vector<int32_t>& list, std::vector<Entry>& entries, Kind kind,
                        bool Entry::*member);

    std::vector<Entry> entries;  ///< by zone slot
    std::vector<int32_t> dirty;  ///< slots touched since the last query
    std::vector<int32_t> loose;  ///< slots with a box not (or no longer correctly) in the tree
    std::vector<int32_t> everywhere;
    int32_t binnedBoxes = 0;  ///< boxes binned at the last rebuild, in the grid or the tree
    // The grid as of the last rebuild: columns x rows cells of `cell` units from (gridX, gridY);
    // cell c lists gridSlots[cellStart[c] .. cellStart[c + 1]), ascending.
    double gridX = 0, gridY = 0, cell = 1;
    int32_t columns = 0, rows = 0;
    std::vector<int32_t> cellStart;
    std::vector<int32_t> gridSlots;
    std::vector<Node> nodes;  ///< the tree over the boxes too large for the grid; root at 0
    std::vector<int32_t> treeSlots;
    std::vector<int32_t> found;
    uint64_t generation = 0;
    uint64_t changes = 0;
};

/// Reports a change of the zone's box (vertices, position, style) while it is registered.
void ZoneChanged(const TZone& zone);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_ZONES_DETAIL_ZONE_BROAD_PHASE_H
