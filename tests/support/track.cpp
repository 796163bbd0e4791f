#include "tests/support/track.h"

#include <cmath>

namespace kinemo::scenes {

std::vector<ZonePtr> DrawnTrack(int strokes, int segments, uint32_t seed) {
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<ZonePtr> track;
    track.reserve(static_cast<size_t>(strokes));
    // The sled's masses start around the origin; the track begins a little below and behind them.
    float x = -60, y = 40;
    float heading = 0.35f;  // radians below the horizontal
    for (int s = 0; s < strokes; ++s) {
        std::vector<float> xy;
        xy.reserve(static_cast<size_t>(segments + 1) * 2);
        xy.insert(xy.end(), {x, y});
        for (int k = 0; k < segments; ++k) {
            // A hand's wobble around a slope that stays steep enough to keep the sled going.
            heading += (next() - 0.5f) * 0.15f;
            heading = std::fmin(0.6f, std::fmax(0.15f, heading));
            const float step = 10 + 2 * next();
            x += step * std::cos(heading);
            y += step * std::sin(heading);
            xy.insert(xy.end(), {x, y});
        }
        track.push_back(TZone::Create(std::move(xy), TZone::LINE, 0, 2, 1));
    }
    return track;
}

}  // namespace kinemo::scenes
