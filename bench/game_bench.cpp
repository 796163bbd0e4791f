// The game with big canvases: a frame of 100,000 line segments with the camera on the sled and
// with the whole track in view, the sled stepped on canvases of 10 to 10,000 lines, and the
// library's step of many masses among zones spread over the world. Each step figure is given
// with the broad phase over zones (broad:1) and with every zone asked in turn (broad:0).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "bench/step_figures.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/render_scene.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/kinemo.h"
#include "physics/zones/zone_bounds.h"
#include "physics/core/detail/library_state.h"
#include "tests/support/track.h"

namespace rundel {
namespace {

using kinemo::TPhysics;
namespace gfx = kinemo::gfx;

// A canvas of `strokes` lines of `segments` segments, and the sled at its start.
void MakeCanvas(int strokes, int segments) {
    StartUp();
    CreateGameWorld();
    const auto track = kinemo::scenes::DrawnTrack(strokes, segments);
    lines.assign(track.begin(), track.end());
}

void EndCanvas() {
    ResetGameState();
    TPhysics::Free();
    kinemo::zoneBroadPhase.enabled = 1;
}

// One frame's lines and sled as RenderScene draws them while playing, finished with glFinish so
// that rasterising counts. `everyLine` draws all lines without looking at the view, as frames
// were drawn before lines outside it were skipped; `wholeTrack` zooms out until all of it shows.
void Frame(benchmark::State& state, bool everyLine, bool wholeTrack) {
    gfx::OffscreenContext context(1280, 720, 1);
    if (!context.Valid()) {
        state.SkipWithError("no OpenGL context through EGL");
        return;
    }
    MakeCanvas(10000, 10);
    for (int n = 0; n < 200; ++n) StepGame();  // the sled is under way
    float zoom = 0.8f;
    if (wholeTrack) {
        kinemo::TBox first, last;
        kinemo::ZoneVertexBounds(*lines.front(), first);
        kinemo::ZoneVertexBounds(*lines.back(), last);
        camX = (first.minX + last.maxX) / 2;
        camY = (first.minY + last.maxY) / 2;
        zoom = 0.9f * std::fmin(1280 / (last.maxX - first.minX), 720 / (last.maxY - first.minY));
    }
    gfx::SetBlend(gfx::BLEND_ALPHA);
    const auto frame = [everyLine, zoom] {
        gfx::Cls(1, 1, 1);
        TPhysics::SetDrawZoom(zoom);
        TPhysics::SetDrawCoords(camX, camY);
        gfx::SetColor(255, 255, 255);
        gfx::SetLineWidth(4 * zoom);
        if (everyLine) {
            for (const auto& line : lines) line->Draw();
        } else {
            DrawLines();
        }
        sled->Draw();
        gfx::Flip();
        glFinish();
    };
    frame();  // the first frame also sets up the drawing layer's GL objects and textures
    for (auto _ : state) frame();
    state.counters["segments"] = static_cast<double>(lines.size() * 10);
    gfx::SetLineWidth(1);
    gfx::SetBlend(gfx::BLEND_SOLID);
    EndCanvas();
}

void BM_FrameOnSled(benchmark::State& state) {
    Frame(state, false, false);
}
void BM_FrameOnSledEveryLine(benchmark::State& state) {
    Frame(state, true, false);
}
void BM_FrameWholeTrack(benchmark::State& state) {
    Frame(state, false, true);
}
BENCHMARK(BM_FrameOnSled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameOnSledEveryLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWholeTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sled stepped on a canvas of range(0) lines of 100 segments; every 300 steps it starts
// again at the origin, so that it is always riding the track.
void BM_SledStep(benchmark::State& state) {
    MakeCanvas(static_cast<int>(state.range(0)), 100);
    kinemo::zoneBroadPhase.enabled = static_cast<int32_t>(state.range(1));
    state.counters["masses"] = sled->ab->mIndex;
    int steps = 0;
    for (auto _ : state) {
        StepGame();
        if (++steps == 300) {
            state.PauseTiming();
            sled->reset();
            steps = 0;
            state.ResumeTiming();
        }
    }
    EndCanvas();
}
BENCHMARK(BM_SledStep)
    ->ArgsProduct({{10, 1000, 10000}, {0, 1}})
    ->ArgNames({"lines", "broad"})
    ->Unit(benchmark::kMicrosecond);

// 2,000 masses falling over a 4,000-unit world, with range(0) zones spread over it. Few zones are
// near any mass, so the step should cost about what it costs without zones, whatever their number.
void BM_MassesAmongZones(benchmark::State& state) {
    const size_t heapBefore = kinemo::bench::HeapInUse();
    kinemo::KinemoStartup();
    TPhysics::Create(4000, 4000, 0.05f, 0, 2);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(TPhysics::MAX_GRID);
    kinemo::zoneBroadPhase.enabled = static_cast<int32_t>(state.range(1));
    uint32_t seed = 7;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<kinemo::ZonePtr> zones;
    for (int k = 0; k < state.range(0); ++k) {
        std::vector<float> xy;
        float x = next(0, 3800), y = next(200, 3900);
        for (int v = 0; v < 6; ++v) {
            xy.insert(xy.end(), {x, y});
            x += next(10, 40);
            y += next(-10, 10);
        }
        zones.push_back(kinemo::TZone::Create(std::move(xy), kinemo::TZone::LINE, 0, 2, 1));
    }
    std::vector<kinemo::MassPtr> masses;
    for (int k = 0; k < 2000; ++k) {
        masses.push_back(kinemo::TMass::Create(next(10, 3990), next(10, 3990), 1, 3, 0.2f, 1));
        masses.back()->AddRef();
    }
    kinemo::bench::ReportMasses(state, static_cast<int>(masses.size()), heapBefore);
    for (int n = 0; n < 100; ++n) TPhysics::Update();
    for (auto _ : state) TPhysics::Update();
    kinemo::TColEvent::Flush();
    for (auto& m : masses) m->SubRef();
    TPhysics::Free();
    kinemo::zoneBroadPhase.enabled = 1;
}
BENCHMARK(BM_MassesAmongZones)
    ->ArgsProduct({{0, 25, 100, 400}, {0, 1}})
    ->ArgNames({"zones", "broad"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rundel
