#include "platform/detail/triangulate.h"

namespace kinemo::gfx::detail {

namespace {

// Twice the signed area of (a, b, c), in double so that the sign is right for large coordinates.
double Cross(const float* xy, int a, int b, int c) {
    const double ax = xy[2 * a], ay = xy[2 * a + 1];
    return (xy[2 * b] - ax) * (xy[2 * c + 1] - ay) - (xy[2 * b + 1] - ay) * (xy[2 * c] - ax);
}

bool SamePoint(const float* xy, int a, int b) {
    return xy[2 * a] == xy[2 * b] && xy[2 * a + 1] == xy[2 * b + 1];
}

}  // namespace

void Triangulator::Run(const float* xy, int n, std::vector<uint32_t>& out) {
    if (n < 3) return;
    double area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        area +=
            static_cast<double>(xy[2 * j]) * xy[2 * i + 1] - static_cast<double>(xy[2 * i]) * xy[2 * j + 1];
    }
    if (!(area > 0) && !(area < 0)) return;  // no area, or not a number: nothing to fill
    const double sign = area > 0 ? 1.0 : -1.0;

    prev.resize(n);
    next.resize(n);
    reflex.assign(n, 0);
    removed.assign(n, 0);
    reflexList.clear();
    for (int i = 0; i < n; ++i) {
        prev[i] = i == 0 ? n - 1 : i - 1;
        next[i] = i == n - 1 ? 0 : i + 1;
    }
    for (int i = 0; i < n; ++i) {
        if (Cross(xy, prev[i], i, next[i]) * sign < 0) {
            reflex[i] = 1;
            reflexList.push_back(i);
        }
    }

    // Only a reflex vertex can lie inside an ear, so only those are tested: for the mostly
    // convex outlines that are drawn every frame this is close to linear.
    auto isEar = [&](int p, int i, int q) {
        for (int r : reflexList) {
            if (!reflex[r] || removed[r] || r == p || r == i || r == q) continue;
            if (SamePoint(xy, r, p) || SamePoint(xy, r, q) || SamePoint(xy, r, i)) continue;
            if (Cross(xy, p, i, r) * sign >= 0 && Cross(xy, i, q, r) * sign >= 0 &&
                Cross(xy, q, p, r) * sign >= 0) {
                return false;
            }
        }
        return true;
    };
    auto remove = [&](int i) {
        const int p = prev[i], q = next[i];
        next[p] = q;
        prev[q] = p;
        removed[i] = 1;
        for (int v : {p, q}) reflex[v] = Cross(xy, prev[v], v, next[v]) * sign < 0;
    };

    int count = n;
    int i = 0;
    int stall = 0;
    while (count > 3) {
        const int p = prev[i], q = next[i];
        const double c = Cross(xy, p, i, q) * sign;
        // A vertex on the line through its neighbours adds no area: drop it. One that makes an
        // ear is cut off. When a full round finds neither, the outline crosses itself; cutting
        // the vertex anyway keeps the loop finite.
        if (c == 0 || (c > 0 && isEar(p, i, q)) || stall > count) {
            if (c != 0) {
                out.push_back(static_cast<uint32_t>(p));
                out.push_back(static_cast<uint32_t>(i));
                out.push_back(static_cast<uint32_t>(q));
            }
            remove(i);
            --count;
            i = p;
            stall = 0;
        } else {
            i = q;
            ++stall;
        }
    }
    const int p = prev[i], q = next[i];
    if (Cross(xy, p, i, q) != 0) {
        out.push_back(static_cast<uint32_t>(p));
        out.push_back(static_cast<uint32_t>(i));
        out.push_back(static_cast<uint32_t>(q));
    }
}

}  // namespace kinemo::gfx::detail
