#include "physics/zones/geometry.h"

#include <cmath>

namespace kinemo {

int SegmentsIntersect(float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x,
                      float b2y) {
    const float d1x = a2x - a1x, d1y = a2y - a1y;
    const float d2x = b2x - b1x, d2y = b2y - b1y;
    // Twice the vector between the midpoints: the crossing parameters then come out in -1..1
    // relative to each segment's midpoint, so one comparison per segment covers both ends.
    const float wx = (b1x + b2x) - (a1x + a2x);
    const float wy = (b1y + b2y) - (a1y + a2y);
    const float den = d1y * d2x - d2y * d1x;
    const float numA = d2x * wy - d2y * wx;
    const float numB = d1x * wy - d1y * wx;
    const float limit = std::fabs(den);
    return std::fabs(numA) <= limit && std::fabs(numB) <= limit;
}

int32_t Quadrant(float vx, float vy, float px, float py) {
    const bool left = vx < px;
    const bool above = vy < py;
    if (above) return left ? 1 : 2;
    return left ? 4 : 3;
}

int32_t WindingDelta(float prevX, float prevY, int32_t prevQuadrant, float vx, float vy, int32_t quadrant,
                     float px, float py) {
    int32_t delta = quadrant - prevQuadrant;
    if (delta == 3) return -1;
    if (delta == -3) return 1;
    if (delta == 2 || delta == -2) {
        // A diagonal jump skips a quadrant; which way round it went depends on which side of
        // the point the edge crosses the horizontal through it. The ends lie on opposite sides
        // of that horizontal, so the divisor is not zero.
        const float xi = vx - (vy - py) * (prevX - vx) / (prevY - vy);
        if (!(xi >= px)) delta = -delta;
    }
    return delta;
}

int32_t QuadrantWinding(const float* xy, size_t vertexCount, float px, float py, float offsetX,
                        float offsetY) {
    if (vertexCount == 0) return 0;
    float prevX = offsetX + xy[2 * (vertexCount - 1)];
    float prevY = offsetY + xy[2 * (vertexCount - 1) + 1];
    int32_t prevQ = Quadrant(prevX, prevY, px, py);
    int32_t sum = 0;
    for (size_t i = 0; i < vertexCount; ++i) {
        const float vx = offsetX + xy[2 * i];
        const float vy = offsetY + xy[2 * i + 1];
        const int32_t q = Quadrant(vx, vy, px, py);
        sum += WindingDelta(prevX, prevY, prevQ, vx, vy, q, px, py);
        prevX = vx;
        prevY = vy;
        prevQ = q;
    }
    return sum;
}

}  // namespace kinemo
