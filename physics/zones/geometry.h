#pragma once
// The two planar routines shared by the zone quadtree and zone collision: a segment meeting
// test and a quadrant-counting winding number. Both work in single precision so that the tree
// and the collision agree on every boundary case.

#include <cstddef>
#include <cstdint>

namespace kinemo {

/// 1 when segment a1-a2 and segment b1-b2 meet, endpoints included; 0 otherwise. Parallel
/// segments meet only when they lie on one line, whether or not they overlap.
int SegmentsIntersect(float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x, float b2y);

/// Quadrant 1..4 of vertex (vx, vy) around (px, py): 1 up-left, 2 up-right, 3 down-right,
/// 4 down-left (y grows downwards); a vertex level with or right of the point counts as right
/// or down.
int32_t Quadrant(float vx, float vy, float px, float py);

/// Contribution of the edge prev -> v to the quadrant winding sum around (px, py), given the
/// quadrants of its two ends.
int32_t WindingDelta(float prevX, float prevY, int32_t prevQuadrant, float vx, float vy, int32_t quadrant,
                     float px, float py);

/// Winding sum of the closed polygon through `vertexCount` pairs of `xy` (closing edge included),
/// each vertex offset by (offsetX, offsetY), around the point (px, py). Use WindingInside on it.
int32_t QuadrantWinding(const float* xy, size_t vertexCount, float px, float py, float offsetX = 0,
                        float offsetY = 0);

/// 1 when a winding sum means inside: exactly one turn either way. Regions wound twice count
/// as outside.
inline int WindingInside(int32_t sum) {
    return sum == 4 || sum == -4;
}

}  // namespace kinemo
