#include "physics/zones/detail/zone_broad_phase.h"

#include <algorithm>
#include <cmath>

#include "physics/core/detail/library_state.h"
#include "physics/zones/zone.h"
#include "physics/zones/zone_bounds.h"

namespace kinemo::detail {

namespace {

// Beyond this magnitude the exact test's squared distances could overflow to its "no edge
// found" value, so positions, radii and boxes this large are left to the plain loop.
constexpr double kModerate = 1125899906842624.0;  // 2^50
// The exact test rounds its nearest point and distance by a few float ulps (2^-24 relative) of
// the coordinates involved; widening by 2^-16 of them keeps its result inside the boxes.
constexpr double kSlack = 1.0 / 65536.0;
constexpr double kTiny = 1e-30;
// Below this many zone slots left to visit, asking each zone costs less than asking the tree.
constexpr int32_t kFewZones = 8;
constexpr int32_t kLeafSize = 4;
// A box over more cells than this would cost more in the grid than it saves: it goes to the tree.
constexpr int64_t kMaxCellsPerBox = 16;
// The grid has about this many cells per binned box at most, and no more than this many cells.
constexpr int64_t kCellsPerBox = 4;
constexpr int64_t kMaxCells = int64_t{1} << 22;

bool Moderate(double v) {
    return std::fabs(v) <= kModerate;  // false for NaN and infinities too
}

// Whether two boxes (anything with minX, minY, maxX and maxY) overlap, edges included.
template <class A, class B>
bool Overlap(const A& a, const B& b) {
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;
}

}  // namespace

void ZoneBroadPhase::Touch(int32_t slot) {
    if (slot < 0) return;
    ++generation;
    ++changes;
    if (static_cast<size_t>(slot) >= entries.size()) entries.resize(static_cast<size_t>(slot) + 1);
    Entry& e = entries[static_cast<size_t>(slot)];
    if (e.dirty) return;
    e.dirty = true;
    dirty.push_back(slot);
}

void ZoneBroadPhase::Clear() {
    ++generation;
    ++changes;
    entries.clear();
    dirty.clear();
    loose.clear();
    everywhere.clear();
    binnedBoxes = 0;
    columns = rows = 0;
    cellStart.clear();
    gridSlots.clear();
    nodes.clear();
    treeSlots.clear();
}

void ZoneBroadPhase::Classify(int32_t slot, Entry& e) {
    e.kind = NONE;
    const TZone* zone = zoneRegistry.At(slot);
    if (!zone) return;
    const int32_t style = zone->style;
    if (style == TZone::HOLE) {
        e.kind = EVERYWHERE;
        return;
    }
    if (style != TZone::LINE && style != TZone::LOOP && style != TZone::FILL) return;
    TBox box;
    if (!ZoneVertexBounds(*zone, box)) return;
    if (!Moderate(box.minX) || !Moderate(box.minY) || !Moderate(box.maxX) || !Moderate(box.maxY)) {
        e.kind = EVERYWHERE;
        return;
    }
    const double reach =
        std::max({std::fabs(static_cast<double>(box.minX)), std::fabs(static_cast<double>(box.maxX)),
                  std::fabs(static_cast<double>(box.minY)), std::fabs(static_cast<double>(box.maxY))});
    const double pad = reach * kSlack + kTiny;
    e.minX = box.minX - pad;
    e.minY = box.minY - pad;
    e.maxX = box.maxX + pad;
    e.maxY = box.maxY + pad;
    e.kind = BOX;
}

void ZoneBroadPhase::Compact(std::vector<int32_t>& list, std::vector<Entry>& entries, Kind kind,
                             bool Entry::*member) {
    size_t kept = 0;
    for (int32_t slot : list) {
        Entry& e = entries[static_cast<size_t>(slot)];
        if (e.kind == kind) {
            list[kept++] = slot;
        } else {
            e.*member = false;
        }
    }
    list.resize(kept);
}

void ZoneBroadPhase::Refresh() {
    for (int32_t slot : dirty) {
        Entry& e = entries[static_cast<size_t>(slot)];
        e.dirty = false;
        Classify(slot, e);
        // Whatever the grid or the tree holds for this slot is out of date from now on.
        e.binned = false;
        if (e.kind == BOX && !e.inLoose) {
            e.inLoose = true;
            loose.push_back(slot);
        } else if (e.kind == EVERYWHERE && !e.inEverywhere) {
            e.inEverywhere = true;
            everywhere.push_back(slot);
        }
    }
    dirty.clear();
    Compact(loose, entries, BOX, &Entry::inLoose);
    Compact(everywhere, entries, EVERYWHERE, &Entry::inEverywhere);
    // Loose boxes are tested one by one; once they are many, binning them all anew pays.
    if (loose.size() > 32 + static_cast<size_t>(binnedBoxes) / 8) Rebuild();
}

void ZoneBroadPhase::Rebuild() {
    binnedBoxes = 0;
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        Entry& e = entries[slot];
        e.inLoose = false;
        e.binned = e.kind == BOX;
        binnedBoxes += e.binned;
    }
    loose.clear();
    BuildGrid();
    nodes.clear();
    if (treeSlots.empty()) return;
    nodes.resize(1);
    BuildNode(0, 0, static_cast<int32_t>(treeSlots.size()));
}

ZoneBroadPhase::CellRange ZoneBroadPhase::Cells(double minX, double minY, double maxX, double maxY) const {
    // Rounding, floor and clamping are all monotonic, so two boxes that overlap share a cell.
    // Clamped first, the quotient is not negative and truncation is its floor (which would be a
    // call into the maths library on the processors the library is built for).
    const auto column = [this](double x) {
        return static_cast<int32_t>(std::clamp((x - gridX) / cell, 0.0, columns - 1.0));
    };
    const auto row = [this](double y) {
        return static_cast<int32_t>(std::clamp((y - gridY) / cell, 0.0, rows - 1.0));
    };
    return {column(minX), row(minY), column(maxX), row(maxY)};
}

void ZoneBroadPhase::BuildGrid() {
    columns = rows = 0;
    cellStart.clear();
    gridSlots.clear();
    treeSlots.clear();
    if (binnedBoxes == 0) return;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, sides = 0;
    for (const Entry& e : entries) {
        if (!e.binned) continue;
        minX = std::min(minX, e.minX);
        minY = std::min(minY, e.minY);
        maxX = std::max(maxX, e.maxX);
        maxY = std::max(maxY, e.maxY);
        sides += std::max(e.maxX - e.minX, e.maxY - e.minY);
    }
    // Cells about as large as the average box, so that most boxes cover a few; larger when the
    // boxes are spread so thinly that the grid would be mostly empty cells.
    const double width = maxX - minX, height = maxY - minY;
    const int64_t most = std::min(kMaxCells, kCellsPerBox * binnedBoxes + 64);
    cell = std::max({sides / binnedBoxes, std::sqrt(width * height / static_cast<double>(most)), kTiny});
    const auto count = [](double extent, double size) {
        return static_cast<int64_t>(std::min(std::floor(extent / size), 1e9)) + 1;
    };
    while (count(width, cell) * count(height, cell) > most) cell *= 2;
    gridX = minX;
    gridY = minY;
    columns = static_cast<int32_t>(count(width, cell));
    rows = static_cast<int32_t>(count(height, cell));

    // Two passes in slot order: count each cell's boxes, then place them, so every cell's list
    // comes out ascending.
    cellStart.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1, 0);
    const auto eachCell = [this](const CellRange& c, auto&& visit) {
        for (int32_t y = c.y0; y <= c.y1; ++y)
            for (int32_t x = c.x0; x <= c.x1; ++x)
                visit(static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x));
    };
    const auto inGrid = [](const CellRange& c) {
        return int64_t{c.x1 - c.x0 + 1} * int64_t{c.y1 - c.y0 + 1} <= kMaxCellsPerBox;
    };
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        const Entry& e = entries[slot];
        if (!e.binned) continue;
        const CellRange c = Cells(e.minX, e.minY, e.maxX, e.maxY);
        if (inGrid(c)) {
            eachCell(c, [this](size_t k) { ++cellStart[k + 1]; });
        } else {
            treeSlots.push_back(static_cast<int32_t>(slot));
        }
    }
    for (size_t k = 1; k < cellStart.size(); ++k) cellStart[k] += cellStart[k - 1];
    gridSlots.resize(static_cast<size_t>(cellStart.back()));
    std::vector<int32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        const Entry& e = entries[slot];
        if (!e.binned) continue;
        const CellRange c = Cells(e.minX, e.minY, e.maxX, e.maxY);
        if (!inGrid(c)) continue;
        eachCell(c,
                 [&](size_t k) { gridSlots[static_cast<size_t>(fill[k]++)] = static_cast<int32_t>(slot); });
    }
}

void ZoneBroadPhase::BuildNode(int32_t index, int32_t begin, int32_t end) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int32_t k = begin; k < end; ++k) {
        const Entry& e = entries[static_cast<size_t>(treeSlots[static_cast<size_t>(k)])];
        minX = std::min(minX, e.minX);
        minY = std::min(minY, e.minY);
        maxX = std::max(maxX, e.maxX);
        maxY = std::max(maxY, e.maxY);
    }
    nodes[static_cast<size_t>(index)] = {minX, minY, maxX, maxY, begin, end - begin};
    if (end - begin <= kLeafSize) return;

    // Split at the median of the box centres along the longer side; the halves' sizes differ by
    // one at most, so the depth stays near log2 of the number of boxes.
    const bool alongX = maxX - minX >= maxY - minY;
    const auto centre = [this, alongX](int32_t slot) {
        const Entry& e = entries[static_cast<size_t>(slot)];
        return alongX ? e.minX + e.maxX : e.minY + e.maxY;
    };
    const int32_t mid = begin + (end - begin) / 2;
    std::nth_element(treeSlots.begin() + begin, treeSlots.begin() + mid, treeSlots.begin() + end,
                     [&centre](int32_t a, int32_t b) { return centre(a) < centre(b); });
    const int32_t first = static_cast<int32_t>(nodes.size());
    nodes.resize(nodes.size() + 2);
    nodes[static_cast<size_t>(index)].first = first;
    nodes[static_cast<size_t>(index)].count = 0;
    BuildNode(first, begin, mid);
    BuildNode(first + 1, mid, end);
}

const std::vector<int32_t>* ZoneBroadPhase::Query(const TMass& mass, int32_t from, int32_t limit) {
    return Query(mass.posX, mass.posY, mass.radius, from, limit);
}

bool ZoneBroadPhase::MassBox(float x, float y, float radius, int32_t from, int32_t limit, Bounds& box) {
    if (!dirty.empty()) Refresh();
    ++generation;  // the list handed out before this one is overwritten
    const double px = x, py = y, r = radius;
    if (limit - from <= kFewZones) return false;
    if (!Moderate(px) || !Moderate(py) || !Moderate(r)) return false;
    const double reach = std::max(r, 0.0) * (1 + kSlack) + (std::fabs(px) + std::fabs(py)) * kSlack + kTiny;
    box = {px - reach, py - reach, px + reach, py + reach};
    return true;
}

const std::vector<int32_t>* ZoneBroadPhase::Query(float x, float y, float radius, int32_t from, int32_t limit) {
    Bounds box;
    if (!MassBox(x, y, radius, from, limit, box)) return nullptr;
    return Collect(box, from, limit);
}

const std::vector<int32_t>* ZoneBroadPhase::Collect(const Bounds& box, int32_t from, int32_t limit) {
    const auto meets = [&box](const auto& b) { return Overlap(b, box); };
    const auto wanted = [from, limit](int32_t slot) { return slot >= from && slot < limit; };

    found.clear();
    // One cell's list is in slot order already; anything more needs sorting.
    if (columns > 0) {
        const CellRange c = Cells(box.minX, box.minY, box.maxX, box.maxY);
        for (int32_t y = c.y0; y <= c.y1; ++y) {
            for (int32_t x = c.x0; x <= c.x1; ++x) {
                const size_t k =
                    static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x);
                for (int32_t i = cellStart[k]; i < cellStart[k + 1]; ++i) {
                    const int32_t slot = gridSlots[static_cast<size_t>(i)];
                    const Entry& e = entries[static_cast<size_t>(slot)];
                    if (e.binned && wanted(slot) && meets(e)) found.push_back(slot);
                }
            }
        }
        // A box over several cells is listed in each of them.
        if (c.x0 != c.x1 || c.y0 != c.y1) {
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
        }
    }
    const size_t fromGrid = found.size();
    if (!nodes.empty()) {
        int32_t stack[64];
        int32_t depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes[static_cast<size_t>(stack[--depth])];
            if (!meets(node)) continue;
            if (node.count == 0) {
                stack[depth++] = node.first;
                stack[depth++] = node.first + 1;
                continue;
            }
            for (int32_t k = node.first; k < node.first + node.count; ++k) {
                const int32_t slot = treeSlots[static_cast<size_t>(k)];
                const Entry& e = entries[static_cast<size_t>(slot)];
                if (e.binned && wanted(slot) && meets(e)) found.push_back(slot);
            }
        }
    }
    for (int32_t slot : loose)
        if (wanted(slot) && meets(entries[static_cast<size_t>(slot)])) found.push_back(slot);
    for (int32_t slot : everywhere)
        if (wanted(slot)) found.push_back(slot);
    if (found.size() != fromGrid) std::sort(found.begin(), found.end());
    return &found;
}

const std::vector<int32_t>* ZoneBroadPhase::Narrow(const int32_t* near, size_t count, float x, float y, float radius,
                                                   int32_t from, int32_t limit) {
    Bounds box;
    if (!MassBox(x, y, radius, from, limit, box)) return nullptr;
    // Query finds a zone with a box when the box meets the mass's, and one that acts everywhere
    // always; `near` holds every such zone for this mass, in slot order.
    found.clear();
    for (size_t k = 0; k < count; ++k) {
        const int32_t slot = near[k];
        if (slot < from || slot >= limit) continue;
        const Entry& e = entries[static_cast<size_t>(slot)];
        if (e.kind == EVERYWHERE || (e.kind == BOX && Overlap(e, box))) found.push_back(slot);
    }
    return &found;
}

void ZoneChanged(const TZone& zone) {
    if (zone.aIndex >= 0) zoneBroadPhase.Touch(zone.aIndex);
}

const std::vector<int32_t>* ZoneBroadPhase::QueryBox(double minX, double minY, double maxX, double maxY,
                                                     int32_t from, int32_t limit) {
    if (!dirty.empty()) Refresh();
    ++generation;  // the list handed out before this one is overwritten
    if (limit - from <= kFewZones) return nullptr;
    if (!Moderate(minX) || !Moderate(minY) || !Moderate(maxX) || !Moderate(maxY)) return nullptr;
    // The zones' boxes are widened already for the rounding of the exact tests.
    return Collect(Bounds{minX, minY, maxX, maxY}, from, limit);
}

}  // namespace kinemo::detail
