// Frame time of the drawing layer for 100,000 line segments, the load of a canvas full of
// freehand lines, rendered into an offscreen context and finished with glFinish so that the
// time includes the rasterisation itself. The goal is one 60 Hz frame (16.7 ms).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "platform/gl_context.h"

namespace {

using namespace kinemo::gfx;

constexpr int kLines = 100000;
constexpr int kWidth = 1280, kHeight = 720;

// Freehand strokes like the game's: chains of segments about 10 to 25 pixels long that wander
// over the canvas. A fixed generator keeps every run identical.
std::vector<float> Strokes() {
    std::vector<float> xy;
    xy.reserve(kLines * 4);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    float x = kWidth / 2.0f, y = kHeight / 2.0f, heading = 0;
    for (int k = 0; k < kLines; ++k) {
        heading += (next() - 0.5f) * 1.2f;
        const float step = 10 + 15 * next();
        float nx = x + step * std::cos(heading), ny = y + step * std::sin(heading);
        if (nx < 0 || nx >= kWidth || ny < 0 || ny >= kHeight) {
            // Off the canvas: the stroke starts again somewhere else.
            x = kWidth * next();
            y = kHeight * next();
            nx = x + step * std::cos(heading);
            ny = y + step * std::sin(heading);
        }
        xy.insert(xy.end(), {x, y, nx, ny});
        x = nx;
        y = ny;
    }
    return xy;
}

void DrawLines(benchmark::State& state, float width, bool rasterise) {
    OffscreenContext context(kWidth, kHeight, 1);
    if (!context.Valid()) {
        state.SkipWithError("no OpenGL context through EGL");
        return;
    }
    const std::vector<float> xy = Strokes();
    SetBlend(BLEND_ALPHA);
    SetLineWidth(width);
    // Without rasterisation the figure is the layer's own cost: building the batches and handing
    // them to GL, vertex processing included.
    if (!rasterise) glEnable(GL_RASTERIZER_DISCARD);
    for (auto _ : state) {
        Cls(1, 1, 1);
        for (size_t k = 0; k < xy.size(); k += 4) {
            SetColor(static_cast<int>(k) & 255, 0, 0);
            DrawLine(xy[k], xy[k + 1], xy[k + 2], xy[k + 3]);
        }
        Flip();
        glFinish();
    }
    state.counters["lines_per_frame"] = static_cast<double>(xy.size() / 4);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    glDisable(GL_RASTERIZER_DISCARD);
    SetLineWidth(1);
    SetBlend(BLEND_SOLID);
}

void BM_DrawLines_Width1(benchmark::State& state) {
    DrawLines(state, 1.0f, true);
}
void BM_DrawLines_Width3_2(benchmark::State& state) {
    DrawLines(state, 3.2f, true);
}
void BM_DrawLines_Width3_2_NoRaster(benchmark::State& state) {
    DrawLines(state, 3.2f, false);
}

BENCHMARK(BM_DrawLines_Width1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DrawLines_Width3_2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DrawLines_Width3_2_NoRaster)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
