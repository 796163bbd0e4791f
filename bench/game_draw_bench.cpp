// The game's frames with big canvases: 100,000 line segments with the camera on the sled and
// with the whole track in view, drawn into an offscreen context, directly and from the tiles
// that keep the lines' picture (line_tiles.h).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include "bench/game_canvas.h"
#include "game/line_tiles.h"
#include "game/render_scene.h"
#include "game/sled.h"
#include "physics/zones/zone_bounds.h"
#include "platform/gl_context.h"

namespace rundel {
namespace {

using kinemo::TPhysics;
namespace gfx = kinemo::gfx;

enum class Lines {
    every,   // all lines without looking at the view, as frames were drawn before culling
    culled,  // those in view, drawn directly
    tiles,   // from tiles, made by the first frame and reused
    edited,  // from tiles, after the last line got a point more at every frame
};

// One frame's lines and sled as RenderScene draws them while playing, finished with glFinish so
// that rasterising counts. `wholeTrack` zooms out until all of it shows.
void Frame(benchmark::State& state, Lines how, bool wholeTrack) {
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
    LineTiles tiles;
    const auto frame = [how, zoom, &tiles] {
        gfx::Cls(1, 1, 1);
        TPhysics::SetDrawZoom(zoom);
        TPhysics::SetDrawCoords(camX, camY);
        gfx::SetColor(255, 255, 255);
        gfx::SetLineWidth(4 * zoom);
        if (how == Lines::every) {
            for (const auto& line : lines) line->Draw();
        } else if (how == Lines::culled) {
            DrawLines();
        } else {
            if (how == Lines::edited) {
                // A point that moves on: drawing a stroke, one point per frame.
                const auto& last = lines.back();
                last->VertAddLast(last->area[last->area.size() - 2] + 5, last->area.back() + 1);
            }
            tiles.Draw(lines);
        }
        sled->Draw();
        gfx::Flip();
        glFinish();
    };
    frame();  // the first frame also sets up the drawing layer's GL objects and textures
    for (auto _ : state) frame();
    state.counters["segments"] = static_cast<double>(lines.size() * 10);
    if (how == Lines::tiles || how == Lines::edited) {
        state.counters["tiles"] = static_cast<double>(tiles.TileCount());
        state.counters["tiles_made_per_frame"] =
            static_cast<double>(tiles.TilesMade()) / static_cast<double>(state.iterations() + 1);
    }
    gfx::SetLineWidth(1);
    gfx::SetBlend(gfx::BLEND_SOLID);
    EndCanvas();
}

void BM_FrameOnSled(benchmark::State& state) {
    Frame(state, Lines::culled, false);
}
void BM_FrameOnSledEveryLine(benchmark::State& state) {
    Frame(state, Lines::every, false);
}
void BM_FrameWholeTrack(benchmark::State& state) {
    Frame(state, Lines::culled, true);
}
void BM_FrameOnSledTiles(benchmark::State& state) {
    Frame(state, Lines::tiles, false);
}
void BM_FrameWholeTrackTiles(benchmark::State& state) {
    Frame(state, Lines::tiles, true);
}
void BM_FrameWholeTrackTilesEdited(benchmark::State& state) {
    Frame(state, Lines::edited, true);
}
BENCHMARK(BM_FrameOnSled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameOnSledEveryLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWholeTrack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameOnSledTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWholeTrackTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWholeTrackTilesEdited)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rundel
