/*
 * Checks the triangulator by area instead of by a fixed list of triangles, so it may cut a shape
 * in whatever way it likes. Each outline, a flat list of x, y pairs, runs in both windings; the
 * signed areas of the triangles must agree in sign with the outline and add up to its area.
 * Outlines that have no proper tiling are tried last, for empty or bounded output.
 */
#include "platform/detail/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kinemo::gfx::detail {
namespace {

// Adds the cross product of each edge, with j one vertex behind i and starting at the last to
// close the outline. The 10 by 10 square gives 100 as listed and -100 reversed. The conversions to
// double come before the multiplication, to keep float rounding out of the sum.
double SignedArea(const std::vector<float>& xy) {
    double a = 0;
    const size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        a += double(xy[2 * j]) * xy[2 * i + 1] - double(xy[2 * i]) * xy[2 * j + 1];
    return a / 2;
}

// Uses the same sign as SignedArea: (0,0), (10,0), (10,10) gives 50.
double TriangleArea(const std::vector<float>& xy, uint32_t a, uint32_t b, uint32_t c) {
    return ((double(xy[2 * b]) - xy[2 * a]) * (double(xy[2 * c + 1]) - xy[2 * a + 1]) -
            (double(xy[2 * b + 1]) - xy[2 * a + 1]) * (double(xy[2 * c]) - xy[2 * a])) /
           2;
}

// Steps back by whole points and keeps x before y: 0,0, 10,0, 10,10 becomes 10,10, 10,0, 0,0.
std::vector<float> Reversed(const std::vector<float>& xy) {
    std::vector<float> r;
    for (size_t k = xy.size(); k >= 2; k -= 2) r.insert(r.end(), {xy[k - 2], xy[k - 1]});
    return r;
}

// A comb: a bar along the top with teeth hanging down, as concave as outlines get.
std::vector<float> Comb(int teeth) {
    std::vector<float> xy = {0, 0, static_cast<float>(teeth * 20), 0};
    // Goes from right to left so that the outline runs on around the shape. Each tooth adds four
    // points.
    for (int t = teeth - 1; t >= 0; --t) {
        const float x = static_cast<float>(t * 20);
        xy.insert(xy.end(), {x + 20, 100, x + 10, 100, x + 10, 10, x, 10});
    }
    xy.resize(xy.size() - 2);  // the last tooth ends at the bar's left end
    xy.insert(xy.end(), {0, 100});
    return xy;
}

// A spiral band: every vertex but a few is reflex on one side.
std::vector<float> Spiral() {
    std::vector<float> outer, inner;
    for (int k = 0; k <= 120; ++k) {
        const float a = static_cast<float>(k) * 0.1f;
        // The radius grows by about 25 per turn and the band is 3 wide, so neighbouring turns
        // never touch.
        const float r = 10 + 4 * a;
        outer.insert(outer.end(), {(r + 3) * std::cos(a), (r + 3) * std::sin(a)});
        inner.insert(inner.end(), {r * std::cos(a), r * std::sin(a)});
    }
    std::vector<float> xy = outer;
    const std::vector<float> back = Reversed(inner);
    xy.insert(xy.end(), back.begin(), back.end());
    return xy;
}

struct Shape {
    const char* name;
    std::vector<float> xy;
};

class TriangulateShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(TriangulateShapes, TrianglesTileThePolygonExactlyInEitherWinding) {
    for (int reversed = 0; reversed < 2; ++reversed) {
        const std::vector<float> xy = reversed ? Reversed(GetParam().xy) : GetParam().xy;
        const double area = SignedArea(xy);
        std::vector<uint32_t> tris;
        Triangulator t;
        t.Run(xy.data(), static_cast<int>(xy.size() / 2), tris);
        ASSERT_EQ(tris.size() % 3, 0u);
        double sum = 0;
        for (size_t k = 0; k < tris.size(); k += 3) {
            const double a = TriangleArea(xy, tris[k], tris[k + 1], tris[k + 2]);
            // Every triangle turns the way the outline does: none is folded over.
            EXPECT_GE(a * area, 0) << "triangle " << k / 3;
            sum += a;
        }
        EXPECT_NEAR(sum, area, 1e-6 * std::fabs(area) + 1e-9) << "reversed " << reversed;
        // n vertices need at most n - 2 triangles, two for the square; duplicate or collinear
        // points may need fewer.
        EXPECT_LE(tris.size() / 3, xy.size() / 2 - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateShapes,
    ::testing::Values(Shape{"Square", {0, 0, 10, 0, 10, 10, 0, 10}},
                      Shape{"U", {10, 10, 40, 10, 40, 40, 30, 40, 30, 20, 20, 20, 20, 40, 10, 40}},
                      Shape{"CollinearAndDuplicatePoints",
                            {0, 0, 5, 0, 5, 0, 10, 0, 10, 10, 10, 10, 0, 10, 0, 5}},
                      Shape{"Comb", Comb(30)}, Shape{"Spiral", Spiral()},
                      Shape{"Arrow", {0, 0, 50, 25, 0, 50, 10, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triangulate, OutlinesWithoutAreaOrCrossingThemselvesEndQuietly) {
    Triangulator t;
    std::vector<uint32_t> tris;
    const std::vector<float> line = {0, 0, 5, 5, 10, 10, 5, 5};
    t.Run(line.data(), 4, tris);
    EXPECT_TRUE(tris.empty());
    const std::vector<float> nan = {0, 0, NAN, 1, 1, 1};
    t.Run(nan.data(), 3, tris);
    EXPECT_TRUE(tris.empty());
    const std::vector<float> bowTie = {0, 0, 10, 10, 10, 0, 0, 10, 5, -3};
    t.Run(bowTie.data(), 5, tris);
    // Five vertices allow three triangles, so nine indices. No tiling is asked for, only that the
    // run ends and the indices stay in range.
    EXPECT_LE(tris.size(), 9u);
    for (uint32_t i : tris) EXPECT_LT(i, 5u);
}

}  // namespace
}  // namespace kinemo::gfx::detail
