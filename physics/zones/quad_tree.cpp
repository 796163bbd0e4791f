#include "physics/zones/quad_tree.h"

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

QuadTreePtr Build(const float* xy, size_t n, int32_t style, float x, float y, float sizeX, float sizeY,
                  int32_t level) {
    if (!Retained(xy, n, style, x, y, sizeX, sizeY)) return nullptr;
    auto node = std::make_shared<TQuadTree>();
    node->posX = x;
    node->posY = y;
    node->sizeX = sizeX;
    node->sizeY = sizeY;
    if (level > 1) {
        const float w = sizeX / 2, h = sizeY / 2;
        const QuadTreePtr quarters[4] = {Build(xy, n, style, x, y, w, h, level - 1),
                                         Build(xy, n, style, x + w, y, w, h, level - 1),
                                         Build(xy, n, style, x, y + h, w, h, level - 1),
                                         Build(xy, n, style, x + w, y + h, w, h, level - 1)};
        size_t count = 0;
        bool allLeaves = true;
        for (const auto& q : quarters) {
            if (!q) continue;
            ++count;
            if (!q->childList.empty()) allLeaves = false;
        }
        // A cell occupied in all four quarters down to the bottom answers every query with a
        // hit anyway: it stays a single leaf, which keeps solid areas cheap.
        if (!(count == 4 && allLeaves)) {
            node->childList.reserve(count);
            for (const auto& q : quarters)
                if (q) node->childList.push_back(q);
        }
    }
    return node;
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
