#pragma once
// The cell tree that filters masses before the exact test against a zone's edges. Its leaves are
// the cells of the zone's box where a mass could touch the zone. Coordinates are relative to the
// zone's position, so moving a zone never rebuilds its tree. A tree never changes once built or
// read, which lets copies of a zone share it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/stream.h"

namespace kinemo {

class TQuadTree : public TObject {
  public:
    /// Deepest nesting that Read accepts (the root is depth 1). A built tree is as deep as its
    /// level, and levels anywhere near this are far too costly to build, so a deeper record is
    /// damaged.
    static constexpr int32_t kMaxReadDepth = 256;
    /// Deepest level Create builds to, whatever level it is asked for. At 16 the deepest cells of
    /// a zone a thousand units wide are three hundredths of a unit, far below any mass, so
    /// further levels would filter nothing and only cost time and memory.
    static constexpr int32_t kMaxBuildLevel = 16;
    /// Most nodes Create makes: a depth that would take the tree past this is not built.
    static constexpr uint64_t kMaxBuildNodes = uint64_t{1} << 16;
    /// Most cell tests Create makes, each a test of one cell against every vertex and edge (the
    /// cells examined times the vertices plus one): a depth that would exceed this is not built.
    static constexpr uint64_t kMaxBuildTests = uint64_t{1} << 22;

    float posX = 0, posY = 0;    ///< top-left corner of the cell, relative to the zone's position
    float sizeX = 0, sizeY = 0;  ///< width and height of the cell
    std::vector<std::shared_ptr<TQuadTree>> childList;  ///< 0..4 children in build order; empty for a leaf

    /// The node for the cell (x, y, sizeX, sizeY) with its subtree, or none when the cell holds
    /// nothing of the zone. `area` holds vertex pairs x0, y0, x1, y1, ... (a trailing odd value
    /// is ignored); `style` is a zone style (LINE 0, LOOP 1, FILL 2, HOLE 3; others give none).
    /// Level 1 or less makes a single cell; each further level allows one more subdivision, up to
    /// kMaxBuildLevel, and as deep as the whole depth keeps within kMaxBuildNodes and
    /// kMaxBuildTests (a shallower tree only filters less: its leaves cover those of a deeper one).
    static std::shared_ptr<TQuadTree> Create(const std::vector<float>& area, int32_t style, float x, float y,
                                             float sizeX, float sizeY, int32_t level);
    /// Whether the square (boxX, boxY, side boxSize), in world units, overlaps a leaf of the tree
    /// placed at (offsetX, offsetY): missValue when it misses this node's cell, 1 on a leaf hit,
    /// otherwise 1 when a child is hit and 0 when none is. Touching counts as overlapping.
    virtual int Collide(float offsetX, float offsetY, float boxX, float boxY, float boxSize,
                        int32_t missValue);
    /// Draws the leaves placed at (offsetX, offsetY): filled rectangles when fill is not 0,
    /// otherwise outlines with both diagonals. Uses the caller's colour, blend and alpha. Returns 0.
    virtual int Draw(float offsetX, float offsetY, int32_t fill);
    /// Appends this node's record (four floats and the child count), then its children's. Returns 0.
    virtual int Write(TStream& stream);
    /// A tree read from the current position: none when the stream ends inside it or it nests
    /// deeper than kMaxReadDepth. Child counts are not trusted: children are read one at a time
    /// until the count or the stream runs out; a count of 0 or less makes a leaf.
    static std::shared_ptr<TQuadTree> Read(TStream& stream);
};

using QuadTreePtr = std::shared_ptr<TQuadTree>;

}  // namespace kinemo
