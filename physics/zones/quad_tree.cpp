#include "physics/zones/quad_tree.h"

#include <algorithm>
#include <cstdint>

#include "physics/core/physics.h"
#include "physics/zones/geometry.h"
#include "platform/record_reader.h"

namespace kinemo {

namespace {

// Zone styles, repeated here so that the tree does not depend on the zone class.
constexpr int32_t kLine = 0, kLoop = 1, kFill = 2, kHole = 3;

bool StrictlyInside(float vx, float vy, float x, float y, float w, float h) {
    return x < vx && vx < x + w && y < vy && vy < y + h;
}

// Sides in the order top, left, right, bottom.
bool EdgeMeetsSides(float ax, float ay, float bx, float by, float x, float y, float w, float h) {
    const float r = x + w, b = y + h;
    return SegmentsIntersect(ax, ay, bx, by, x, y, r, y) || SegmentsIntersect(ax, ay, bx, by, x, y, x, b) ||
           SegmentsIntersect(ax, ay, bx, by, r, y, r, b) || SegmentsIntersect(ax, ay, bx, by, x, b, r, b);
}

// Whether a vertex lies strictly inside the cell or an edge crosses one of its sides. Closed
// polygons run their closing edge first; an open line has no closing edge but still tests its
// first vertex.
bool TouchesOutline(const float* xy, size_t n, bool closed, float x, float y, float w, float h) {
    if (n == 0) return false;
    if (!closed && StrictlyInside(xy[0], xy[1], x, y, w, h)) return true;
    for (size_t i = closed ? 0 : 1; i < n; ++i) {
        const size_t prev = i == 0 ? n - 1 : i - 1;
        const float vx = xy[2 * i], vy = xy[2 * i + 1];
        if (StrictlyInside(vx, vy, x, y, w, h)) return true;
        if (EdgeMeetsSides(xy[2 * prev], xy[2 * prev + 1], vx, vy, x, y, w, h)) return true;
    }
    return false;
}

bool Retained(const float* xy, size_t n, int32_t style, float x, float y, float w, float h) {
    switch (style) {
        case kLine:
            return TouchesOutline(xy, n, false, x, y, w, h);
        case kLoop:
            return TouchesOutline(xy, n, true, x, y, w, h);
        case kFill:
            return TouchesOutline(xy, n, true, x, y, w, h) || WindingInside(QuadrantWinding(xy, n, x, y));
        case kHole:
            return TouchesOutline(xy, n, true, x, y, w, h) || !WindingInside(QuadrantWinding(xy, n, x, y));
        default:
            return false;
    }
}

QuadTreePtr NewNode(float x, float y, float sizeX, float sizeY) {
    auto node = std::make_shared<TQuadTree>();
    node->posX = x;
    node->posY = y;
    node->sizeX = sizeX;
    node->sizeY = sizeY;
    return node;
}

// Builds depth by depth rather than depth-first, so that the budgets can stop it at a whole
// depth: the tree is then exactly the one a smaller level gives. The retained cells, their order
// and the collapse of full cells are those of building each cell's quarters in turn.
QuadTreePtr Build(const float* xy, size_t n, int32_t style, float x, float y, float sizeX, float sizeY,
                  int32_t level) {
    if (!Retained(xy, n, style, x, y, sizeX, sizeY)) return nullptr;
    QuadTreePtr root = NewNode(x, y, sizeX, sizeY);
    const int32_t depth = std::min(level, TQuadTree::kMaxBuildLevel);
    const uint64_t testsPerCell = n + 1;
    uint64_t testsLeft = TQuadTree::kMaxBuildTests;
    // Every node, depth after depth; [depthStart, end) is the deepest depth built so far.
    std::vector<TQuadTree*> nodes{root.get()};
    size_t depthStart = 0;
    for (int32_t d = 1; d < depth && depthStart < nodes.size(); ++d) {
        const uint64_t cells = 4 * static_cast<uint64_t>(nodes.size() - depthStart);
        if (nodes.size() + cells > TQuadTree::kMaxBuildNodes || cells * testsPerCell > testsLeft) break;
        testsLeft -= cells * testsPerCell;
        const size_t depthEnd = nodes.size();
        for (size_t k = depthStart; k < depthEnd; ++k) {
            TQuadTree& parent = *nodes[k];
            const float w = parent.sizeX / 2, h = parent.sizeY / 2;
            const float corners[4][2] = {
                {parent.posX, parent.posY}, {parent.posX + w, parent.posY},
                {parent.posX, parent.posY + h}, {parent.posX + w, parent.posY + h}};
            bool kept[4];
            size_t count = 0;
            for (int q = 0; q < 4; ++q) {
                kept[q] = Retained(xy, n, style, corners[q][0], corners[q][1], w, h);
                count += kept[q];
            }
            parent.childList.reserve(count);
            for (int q = 0; q < 4; ++q) {
                if (!kept[q]) continue;
                parent.childList.push_back(NewNode(corners[q][0], corners[q][1], w, h));
                nodes.push_back(parent.childList.back().get());
            }
        }
        depthStart = depthEnd;
    }
    // Children come after their parents, so going backwards settles every child first. A cell
    // occupied in all four quarters down to the bottom answers every query with a hit anyway: it
    // becomes a single leaf, which keeps solid areas cheap.
    for (size_t k = nodes.size(); k-- > 0;) {
        std::vector<QuadTreePtr>& children = nodes[k]->childList;
        const bool full = children.size() == 4 &&
                          std::all_of(children.begin(), children.end(),
                                      [](const QuadTreePtr& c) { return c->childList.empty(); });
        if (full) children.clear();
    }
    return root;
}

// Reads the four floats and the child count of one node record.
int32_t ReadNode(TRecordReader& in, TQuadTree& node) {
    node.posX = in.Float();
    node.posY = in.Float();
    node.sizeX = in.Float();
    node.sizeY = in.Float();
    return in.Int();
}

}  // namespace

QuadTreePtr TQuadTree::Create(const std::vector<float>& area, int32_t style, float x, float y, float sizeX,
                              float sizeY, int32_t level) {
    return Build(area.data(), area.size() / 2, style, x, y, sizeX, sizeY, level);
}

int TQuadTree::Collide(float offsetX, float offsetY, float boxX, float boxY, float boxSize,
                       int32_t missValue) {
    const float left = offsetX + posX, top = offsetY + posY;
    const float right = left + sizeX, bottom = top + sizeY;
    if (left > boxX + boxSize || right < boxX || top > boxY + boxSize || bottom < boxY) return missValue;
    if (childList.empty()) return 1;
    for (const auto& child : childList)
        if (child && child->Collide(offsetX, offsetY, boxX, boxY, boxSize, 0) != 0) return 1;
    return 0;
}

int TQuadTree::Draw(float offsetX, float offsetY, int32_t fill) {
    if (!childList.empty()) {
        for (const auto& child : childList)
            if (child) child->Draw(offsetX, offsetY, fill);
        return 0;
    }
    const float x0 = offsetX + posX, y0 = offsetY + posY;
    const float w = sizeX, h = sizeY;
    if (fill != 0) {
        TPhysics::DrawRect(x0, y0, w, h);
        return 0;
    }
    TPhysics::DrawLine(x0, y0, x0 + w, y0);
    TPhysics::DrawLine(x0 + w, y0, x0 + w, y0 + h);
    TPhysics::DrawLine(x0 + w, y0 + h, x0, y0 + h);
    TPhysics::DrawLine(x0, y0 + h, x0, y0);
    TPhysics::DrawLine(x0, y0, x0 + w, y0 + h);
    TPhysics::DrawLine(x0, y0 + h, x0 + w, y0);
    return 0;
}

int TQuadTree::Write(TStream& stream) {
    stream.WriteFloat(posX);
    stream.WriteFloat(posY);
    stream.WriteFloat(sizeX);
    stream.WriteFloat(sizeY);
    stream.WriteInt(static_cast<int32_t>(childList.size()));
    for (const auto& child : childList)
        if (child) child->Write(stream);
    return 0;
}

QuadTreePtr TQuadTree::Read(TStream& stream) {
    TRecordReader in(stream);
    auto root = std::make_shared<TQuadTree>();
    const int32_t rootCount = ReadNode(in, *root);
    if (!in.Complete()) return nullptr;

    // Depth-first with an explicit stack, so that a hostile record cannot exhaust the call
    // stack; counts are consumed one child at a time, so nothing is allocated for children
    // that the stream does not actually hold.
    struct Pending {
        TQuadTree* node;
        int32_t remaining;
    };
    std::vector<Pending> stack;
    if (rootCount > 0) stack.push_back({root.get(), rootCount});
    while (!stack.empty()) {
        if (stack.back().remaining == 0) {
            stack.pop_back();
            continue;
        }
        --stack.back().remaining;
        auto child = std::make_shared<TQuadTree>();
        const int32_t count = ReadNode(in, *child);
        if (!in.Complete()) return nullptr;
        TQuadTree* raw = child.get();
        stack.back().node->childList.push_back(std::move(child));
        if (count > 0) {
            // The child sits at depth stack.size() + 1; its own children one deeper.
            if (static_cast<int32_t>(stack.size()) + 2 > kMaxReadDepth) return nullptr;
            stack.push_back({raw, count});
        }
    }
    return root;
}

}  // namespace kinemo
