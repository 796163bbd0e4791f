#include "physics/zones/quad_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/stream.h"

namespace kinemo {
namespace {

constexpr int32_t kLine = 0, kFill = 2, kHole = 3;

void ExpectCell(const TQuadTree& node, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(node.posX, x);
    EXPECT_FLOAT_EQ(node.posY, y);
    EXPECT_FLOAT_EQ(node.sizeX, w);
    EXPECT_FLOAT_EQ(node.sizeY, h);
}

std::vector<uint8_t> Bytes(TQuadTree& tree) {
    TMemoryStream out;
    tree.Write(out);
    return out.Bytes();
}

TEST(QuadTree, LineAtLevelOneIsOneCellAndAnswersQueries) {
    const std::vector<float> line = {0, 0, 10, 0};
    auto tree = TQuadTree::Create(line, kLine, -1, -1, 12, 2, 1);
    ASSERT_TRUE(tree);
    ExpectCell(*tree, -1, -1, 12, 2);
    EXPECT_TRUE(tree->childList.empty());
    EXPECT_EQ(tree->Collide(0, 0, 20, 20, 2, kLine), 0);
    EXPECT_EQ(tree->Collide(0, 0, 20, 20, 2, 7), 7) << "a miss of the root gives the miss value";
    EXPECT_EQ(tree->Collide(0, 0, 4, -3, 2, kLine), 1) << "touching the top side counts";
    EXPECT_EQ(tree->Collide(0, 0, 4, -3.01f, 2, kLine), 0);
    // The tree sits at the offset it is asked with.
    EXPECT_EQ(tree->Collide(100, 50, 104, 47, 2, kLine), 1);
    EXPECT_EQ(tree->Collide(100, 50, 4, -3, 2, kLine), 0);
}

TEST(QuadTree, LineAtLevelTwoKeepsAllQuartersAndCollapses) {
    const std::vector<float> line = {0, 0, 10, 0};
    // The edge lies along the sides between the quarters, so each of them is retained alone...
    const float quarters[4][4] = {{-1, -1, 6, 1}, {5, -1, 6, 1}, {-1, 0, 6, 1}, {5, 0, 6, 1}};
    for (const auto& q : quarters) EXPECT_TRUE(TQuadTree::Create(line, kLine, q[0], q[1], q[2], q[3], 1));
    // ...and four leaf quarters make the root a leaf again.
    auto tree = TQuadTree::Create(line, kLine, -1, -1, 12, 2, 2);
    ASSERT_TRUE(tree);
    ExpectCell(*tree, -1, -1, 12, 2);
    EXPECT_TRUE(tree->childList.empty());
}

TEST(QuadTree, FilledSquareCollapsesToOneLeaf) {
    const std::vector<float> square = {0, 0, 100, 0, 100, 100, 0, 100};
    auto tree = TQuadTree::Create(square, kFill, -1, -1, 102, 102, 3);
    ASSERT_TRUE(tree);
    ExpectCell(*tree, -1, -1, 102, 102);
    EXPECT_TRUE(tree->childList.empty());
    // An inner cell with no edge near is kept only because its corner is inside.
    EXPECT_TRUE(TQuadTree::Create(square, kFill, 40, 40, 10, 10, 1));
    EXPECT_FALSE(TQuadTree::Create(square, kHole, 40, 40, 10, 10, 1));
}

TEST(QuadTree, FilledTriangleKeepsItsChildren) {
    const std::vector<float> triangle = {0, 0, 100, 0, 0, 100};
    auto tree = TQuadTree::Create(triangle, kFill, -1, -1, 102, 102, 3);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->childList.size(), 4u);
    ExpectCell(*tree->childList[3], 50, 50, 51, 51);
    // Only the corner cell of the far quarter touches the long side.
    const auto& far = *tree->childList[3];
    ASSERT_EQ(far.childList.size(), 1u);
    ExpectCell(*far.childList[0], 50, 50, 25.5f, 25.5f);
    EXPECT_TRUE(far.childList[0]->childList.empty());
    // A query beyond the long side but inside the root cell finds no leaf.
    EXPECT_EQ(tree->Collide(0, 0, 90, 90, 2, kFill), 0);
    EXPECT_EQ(tree->Collide(0, 0, 20, 20, 2, kFill), 1);
}

TEST(QuadTree, HoleKeepsCellsOutsideFarFromAnyEdge) {
    const std::vector<float> square = {0, 0, 100, 0, 100, 100, 0, 100};
    EXPECT_TRUE(TQuadTree::Create(square, kHole, 500, 500, 10, 10, 1));
    EXPECT_FALSE(TQuadTree::Create(square, kFill, 500, 500, 10, 10, 1));
    EXPECT_FALSE(TQuadTree::Create(square, kLine, 500, 500, 10, 10, 1));
}

TEST(QuadTree, StylesOutsideTheFourMakeNoTree) {
    const std::vector<float> square = {0, 0, 100, 0, 100, 100, 0, 100};
    EXPECT_FALSE(TQuadTree::Create(square, 4, -1, -1, 102, 102, 3));
    EXPECT_FALSE(TQuadTree::Create(square, -1, -1, -1, 102, 102, 1));
}

// The tree as documented: each retained cell's quarters built in turn, a full cell of leaves
// collapsed. Whether a cell is retained is asked of Create at level 1 (a single cell or none).
QuadTreePtr ReferenceTree(const std::vector<float>& area, int32_t style, float x, float y, float w, float h,
                          int32_t level) {
    QuadTreePtr node = TQuadTree::Create(area, style, x, y, w, h, 1);
    if (!node || level <= 1) return node;
    const QuadTreePtr quarters[4] = {ReferenceTree(area, style, x, y, w / 2, h / 2, level - 1),
                                     ReferenceTree(area, style, x + w / 2, y, w / 2, h / 2, level - 1),
                                     ReferenceTree(area, style, x, y + h / 2, w / 2, h / 2, level - 1),
                                     ReferenceTree(area, style, x + w / 2, y + h / 2, w / 2, h / 2, level - 1)};
    bool allLeaves = true;
    for (const auto& q : quarters) allLeaves = allLeaves && q && q->childList.empty();
    if (!allLeaves)
        for (const auto& q : quarters)
            if (q) node->childList.push_back(q);
    return node;
}

struct Shape {
    const char* what;
    int32_t style;
    std::vector<float> area;
};

// A zigzag of n vertices across a box `size` wide, and a circle of n vertices of that diameter.
std::vector<float> Zigzag(int n, float size) {
    std::vector<float> xy;
    for (int i = 0; i < n; ++i) {
        xy.push_back(size * static_cast<float>(i) / static_cast<float>(n - 1));
        xy.push_back(i % 2 ? size : 0);
    }
    return xy;
}
std::vector<float> Circle(int n, float size) {
    std::vector<float> xy;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        xy.push_back(static_cast<float>(size / 2 * (1 + std::cos(a))));
        xy.push_back(static_cast<float>(size / 2 * (1 + std::sin(a))));
    }
    return xy;
}

std::vector<Shape> Shapes() {
    return {{"line", kLine, {0, 0, 1000, 3}},
            {"point", kLine, {5, 5, 5, 5}},
            {"zigzag", kLine, Zigzag(2000, 1000)},
            {"loop", 1, Circle(64, 1000)},
            {"fill", kFill, Circle(64, 1000)},
            {"filled square", kFill, {0, 0, 1000, 0, 1000, 1000, 0, 1000}},
            {"hole", kHole, Circle(32, 1000)}};
}

// Nodes of the tree and its depth (the root alone is depth 1).
void Measure(const TQuadTree& node, int32_t depth, uint64_t& nodes, int32_t& deepest) {
    ++nodes;
    deepest = std::max(deepest, depth);
    for (const auto& child : node.childList) Measure(*child, depth + 1, nodes, deepest);
}

TEST(QuadTree, BuildsAsEachCellsQuartersInTurn) {
    for (const Shape& shape : Shapes()) {
        if (shape.area.size() > 200) continue;  // the reference is slow on large shapes
        for (int32_t level = 1; level <= 8; ++level) {
            auto built = TQuadTree::Create(shape.area, shape.style, -1, -1, 1002, 1002, level);
            auto reference = ReferenceTree(shape.area, shape.style, -1, -1, 1002, 1002, level);
            ASSERT_EQ(!built, !reference) << shape.what << " level " << level;
            if (built) {
                EXPECT_EQ(Bytes(*built), Bytes(*reference)) << shape.what << " level " << level;
            }
        }
    }
}

TEST(QuadTree, LevelsFarAboveTheCapBuildABoundedTree) {
    for (const Shape& shape : Shapes()) {
        const auto atCap = TQuadTree::Create(shape.area, shape.style, -1, -1, 1002, 1002, TQuadTree::kMaxBuildLevel);
        ASSERT_TRUE(atCap) << shape.what;
        uint64_t nodes = 0;
        int32_t depth = 0;
        Measure(*atCap, 1, nodes, depth);
        EXPECT_LE(nodes, TQuadTree::kMaxBuildNodes) << shape.what;
        // A build the budgets stopped early is the tree of the level it reached.
        EXPECT_EQ(Bytes(*atCap), Bytes(*TQuadTree::Create(shape.area, shape.style, -1, -1, 1002, 1002, depth)))
            << shape.what;
        for (int32_t level : {TQuadTree::kMaxBuildLevel + 1, 24, 40, 1000, INT32_MAX}) {
            auto tree = TQuadTree::Create(shape.area, shape.style, -1, -1, 1002, 1002, level);
            ASSERT_TRUE(tree) << shape.what;
            EXPECT_EQ(Bytes(*tree), Bytes(*atCap)) << shape.what << " level " << level;
        }
    }
}

TEST(QuadTree, WriteThenReadGivesTheSameCellsAndOrder) {
    const std::vector<float> triangle = {0, 0, 100, 0, 0, 100};
    auto tree = TQuadTree::Create(triangle, kFill, -1, -1, 102, 102, 5);
    ASSERT_TRUE(tree);
    const auto bytes = Bytes(*tree);
    ASSERT_GT(bytes.size(), 20u);

    auto in = std::make_shared<TMemoryStream>(bytes);
    in->Seek(in->Size());
    in->WriteString("tail");  // the reader must stop at the end of the tree, not of the stream
    in->Seek(0);
    auto read = TQuadTree::Read(*in);
    ASSERT_TRUE(read);
    EXPECT_EQ(in->Pos(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(Bytes(*read), bytes);
    // Same answers too.
    for (float x = -10; x < 110; x += 7)
        for (float y = -10; y < 110; y += 7)
            EXPECT_EQ(read->Collide(0, 0, x, y, 3, kFill), tree->Collide(0, 0, x, y, 3, kFill));
}

// Node records built by hand: four floats and a child count.
void PutNode(TMemoryStream& s, float x, float y, float w, float h, int32_t count) {
    s.WriteFloat(x);
    s.WriteFloat(y);
    s.WriteFloat(w);
    s.WriteFloat(h);
    s.WriteInt(count);
}

TEST(QuadTree, ReadOfDamagedRecordsGivesNone) {
    {
        SCOPED_TRACE("every truncation of a real tree");
        const std::vector<float> triangle = {0, 0, 100, 0, 0, 100};
        const auto bytes = Bytes(*TQuadTree::Create(triangle, kFill, -1, -1, 102, 102, 3));
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            TMemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
            EXPECT_FALSE(TQuadTree::Read(in)) << cut;
        }
    }
    {
        SCOPED_TRACE("a child count of 2^31-1 with two children present");
        TMemoryStream s;
        PutNode(s, 0, 0, 8, 8, 0x7fffffff);
        PutNode(s, 0, 0, 4, 4, 0);
        PutNode(s, 4, 0, 4, 4, 0);
        s.Seek(0);
        EXPECT_FALSE(TQuadTree::Read(s));
        EXPECT_EQ(s.Pos(), s.Size()) << "stays inside the stream";
    }
    {
        SCOPED_TRACE("nesting deeper than the limit");
        TMemoryStream s;
        for (int32_t d = 0; d < TQuadTree::kMaxReadDepth + 5; ++d) PutNode(s, 0, 0, 1, 1, 1);
        PutNode(s, 0, 0, 1, 1, 0);
        s.Seek(0);
        EXPECT_FALSE(TQuadTree::Read(s));
    }
}

TEST(QuadTree, ReadAcceptsNestingUpToTheLimitAndNegativeCounts) {
    TMemoryStream s;
    for (int32_t d = 1; d < TQuadTree::kMaxReadDepth; ++d) PutNode(s, 0, 0, 1, 1, 1);
    PutNode(s, 0, 0, 1, 1, -5);  // the deepest node: a negative count is a leaf
    s.Seek(0);
    auto tree = TQuadTree::Read(s);
    ASSERT_TRUE(tree);
    EXPECT_EQ(s.Pos(), s.Size());
    int32_t depth = 1;
    for (const TQuadTree* n = tree.get(); !n->childList.empty(); n = n->childList[0].get()) ++depth;
    EXPECT_EQ(depth, TQuadTree::kMaxReadDepth);
    EXPECT_EQ(tree->Collide(0, 0, 0, 0, 1, 0), 1);
}

}  // namespace
}  // namespace kinemo
