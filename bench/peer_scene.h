#pragma once
// The disc-rain scene as the peers build it: the same discs, box, gravity per step and warm-up as
// the shared DiscRain scene (tests/support/scenes.cpp), in plain numbers any engine can take.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kinemo::bench {

constexpr int kWarmUpSteps = 100;  // as in our own DiscRain benchmark
constexpr int kSettleSteps = 300;  // as in our own settled benchmarks (settled_bench.cpp)
constexpr float kRadius = 2;
constexpr float kDt = 1.0f / 60;
// Our gravity is 0.05 units per step squared; over a step of kDt that is 0.05 / kDt² per s².
constexpr float kGravity = 0.05f / (kDt * kDt);
// Box2D is tuned for bodies of 0.1 to 10 metres and earth-like gravity, so its copies of the
// scene are scaled down tenfold: the same motion, in the units it is made for.
constexpr float kBox2DScale = 0.1f;

struct DiscLayout {
    float side;  ///< the box is side x side, its corner at the origin, y down
    std::vector<std::pair<float, float>> discs;
};

/// The same placement as the shared DiscRain scene, multiplied by `scale`.
inline DiscLayout MakeDiscLayout(int n, float scale = 1) {
    const float spacing = 2 * kRadius + 1;
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    const int rows = (n + perRow - 1) / perRow;
    DiscLayout layout{perRow * spacing * 1.5f, {}};
    for (int k = 0; k < n; ++k) {
        const int row = k / perRow, col = k % perRow;
        layout.discs.emplace_back(kRadius + 1 + col * spacing + (row % 2) * kRadius,
                                  layout.side - kRadius - 1 - (rows - 1 - row) * spacing);
    }
    layout.side *= scale;
    for (auto& [x, y] : layout.discs) {
        x *= scale;
        y *= scale;
    }
    return layout;
}

}  // namespace kinemo::bench
