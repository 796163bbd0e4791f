// Saving a run as an animation: frames of 640 x 480 per second, for the whole export (the run
// played again, each frame drawn offscreen, read back and encoded) and for the encoder alone,
// lossy as the game saves them and lossless.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game_canvas.h"
#include "game/render/run_animation.h"
#include "game/render/webp_animation.h"
#include "game/render_scene.h"
#include "platform/gl_context.h"

namespace rundel {
namespace {

namespace gfx = kinemo::gfx;

constexpr int kWidth = 640, kHeight = 480;

// A long drawn track under the sled, with the game's paper and logo.
void MakeTrack() {
    MakeCanvas(200, 10);
    for (const auto& line : lines) line->Activate();
    LoadPaperImages();
    LoadLogoImage();
}

// 120 steps at 30 frames a second: 61 frames from the start of the run.
void Export(benchmark::State& state, bool lossless) {
    MakeTrack();
    AnimationSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.steps = 120;
    settings.lossless = lossless;
    int64_t frames = 0, bytes = 0;
    for (auto _ : state) {
        std::vector<unsigned char> file;
        int32_t made = 0;
        const std::string failed = RenderRunAnimation(settings, file, &made);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        frames += made;
        bytes += static_cast<int64_t>(file.size());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (frames > 0)
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    EndCanvas();
}

// One frame of the run, drawn once, encoded again and again: the encoder's share of the export.
void EncodeOnly(benchmark::State& state, bool lossless) {
    MakeTrack();
    std::vector<unsigned char> pixels;
    {
        gfx::OffscreenContext context(kWidth, kHeight, 1);
        if (!context.Valid()) {
            state.SkipWithError("no OpenGL context through EGL");
            EndCanvas();
            return;
        }
        for (int n = 0; n < 60; ++n) StepGame();
        playing = 1;
        DrawScene();
        pixels = gfx::ReadPixels(0, 0, kWidth, kHeight);
    }
    WebpAnimation animation(kWidth, kHeight, lossless);
    int time = 0;
    for (auto _ : state) {
        // Each frame a pixel different, so that the encoder does not join it to the last one.
        pixels[static_cast<size_t>(time % kWidth) * 4] ^= 0x10;
        if (!animation.AddFrame(pixels, time += 33)) {
            state.SkipWithError(animation.Error().c_str());
            break;
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    EndCanvas();
}

void BM_AnimationExportLossy(benchmark::State& state) {
    Export(state, false);
}
void BM_AnimationExportLossless(benchmark::State& state) {
    Export(state, true);
}
void BM_AnimationEncodeLossy(benchmark::State& state) {
    EncodeOnly(state, false);
}
void BM_AnimationEncodeLossless(benchmark::State& state) {
    EncodeOnly(state, true);
}
BENCHMARK(BM_AnimationExportLossy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimationExportLossless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimationEncodeLossy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimationEncodeLossless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rundel
