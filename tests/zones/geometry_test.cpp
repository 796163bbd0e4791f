/*
 * Checks the segment and winding functions on small figures whose answers can be worked out by
 * hand. The winding tests build on each other: first the quadrant numbers of single vertices, then
 * whole polygons, then a double turn and a diagonal jump. Coordinates have y growing downward.
 */
#include "physics/zones/geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace kinemo {
namespace {

struct SegmentCase {
    const char* what;
    float a[4], b[4];
    int meets;
};

// Segments on one common line count as meeting even with a gap between them, as x = 0 to 1 and x =
// 5 to 6 do. A zero-length segment follows the same rule, so only its distance from the other's
// line matters.
TEST(SegmentsIntersect, CasesIncludingEndpointsAndParallels) {
    const SegmentCase cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, 1},
        {"T on the inside", {0, 0, 2, 0}, {1, 0, 1, 5}, 1},
        {"shared endpoint", {0, 0, 1, 0}, {1, 0, 1, 1}, 1},
        {"beyond the end", {0, 0, 1, 0}, {2, -1, 2, 1}, 0},
        {"near miss above", {0, 0, 1, 0}, {0.5f, 0.001f, 0.5f, 1}, 0},
        {"collinear apart", {0, 0, 1, 0}, {5, 0, 6, 0}, 1},
        {"collinear diagonal apart", {0, 0, 1, 1}, {3, 3, 4, 4}, 1},
        {"overlapping on one line", {0, 0, 4, 0}, {2, 0, 6, 0}, 1},
        {"parallel, other line", {0, 0, 1, 0}, {0, 1, 1, 1}, 0},
        {"zero length on the line of the other", {7, 0, 7, 0}, {0, 0, 1, 0}, 1},
        {"zero length off the line", {7, 1, 7, 1}, {0, 0, 1, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentsIntersect(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]), c.meets)
            << c.what;
        // The test is symmetric in its two segments.
        EXPECT_EQ(SegmentsIntersect(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]), c.meets)
            << c.what << " (swapped)";
    }
}

// Numbers run 1 upper left, 2 upper right, 3 lower right, 4 lower left. A zero difference goes to
// the right or down, so each vertex has exactly one quadrant and the point itself falls in 3.
TEST(QuadrantWinding, QuadrantsCountLevelAndRightAsRightAndDown) {
    EXPECT_EQ(Quadrant(-1, -1, 0, 0), 1);
    EXPECT_EQ(Quadrant(1, -1, 0, 0), 2);
    EXPECT_EQ(Quadrant(0, -1, 0, 0), 2);
    EXPECT_EQ(Quadrant(1, 1, 0, 0), 3);
    EXPECT_EQ(Quadrant(0, 0, 0, 0), 3);
    EXPECT_EQ(Quadrant(-1, 0, 0, 0), 4);
}

// Around (5, 5) the square's corners lie in quadrants 1, 2, 3, 4 in turn, and the reversed list
// visits them backwards, hence the opposite sign. From (15, 5) they lie in 1, 1, 4, 4, so the
// steps cancel to 0.
TEST(QuadrantWinding, InsideOutsideAndBothOrientations) {
    const std::vector<float> square = {0, 0, 10, 0, 10, 10, 0, 10};
    const std::vector<float> reversed = {0, 10, 10, 10, 10, 0, 0, 0};
    const int32_t cw = QuadrantWinding(square.data(), 4, 5, 5);
    const int32_t ccw = QuadrantWinding(reversed.data(), 4, 5, 5);
    EXPECT_EQ(cw, -ccw);
    EXPECT_TRUE(WindingInside(cw));
    EXPECT_TRUE(WindingInside(ccw));
    EXPECT_EQ(QuadrantWinding(square.data(), 4, 15, 5), 0);
    EXPECT_EQ(QuadrantWinding(square.data(), 4, -3, -3), 0);
    // The offset moves the polygon, not the point.
    EXPECT_TRUE(WindingInside(QuadrantWinding(square.data(), 4, 105, 5, 100, 0)));
    EXPECT_FALSE(WindingInside(QuadrantWinding(square.data(), 4, 5, 5, 100, 0)));
}

// One turn makes four quadrant steps, so two turns sum to 8 either way round, and WindingInside
// must reject that.
TEST(QuadrantWinding, RegionWoundTwiceCountsAsOutside) {
    const std::vector<float> twice = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 10, 0, 10, 10, 0, 10};
    const int32_t sum = QuadrantWinding(twice.data(), 8, 5, 5);
    EXPECT_EQ(sum == 8 || sum == -8, true) << sum;
    EXPECT_FALSE(WindingInside(sum));
}

TEST(QuadrantWinding, DiagonalJumpsDecidedByTheCrossingSide) {
    // The edge (-1, -1) -> (1, 1) jumps from quadrant 1 to 3 around both points.
    const std::vector<float> triangle = {-1, -1, 1, 1, -1, 1};
    EXPECT_TRUE(WindingInside(QuadrantWinding(triangle.data(), 3, -0.5f, 0)));
    // Around both points the vertices lie in quadrants 1, 3, 4, so only the jump's direction can
    // tell them apart. Here it must cancel the two single steps 3 to 4 and 4 to 1; for the inner
    // point it adds to them.
    EXPECT_EQ(QuadrantWinding(triangle.data(), 3, 0.5f, 0), 0);
}

}  // namespace
}  // namespace kinemo
