#include "game/render/run_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/render/webp_animation.h"
#include "game/render_scene.h"
#include "game/run_replay.h"
#include "platform/gl_context.h"
#include "platform/save_file.h"

namespace rundel {

namespace gfx = kinemo::gfx;

namespace {

// When the frame of a step number is shown, in whole milliseconds from the start.
int StepTimeMs(int32_t step) {
    return static_cast<int>(std::llround(static_cast<double>(step) * 1000.0 / kStepsPerSecond));
}

}  // namespace

bool FpsFitsSteps(int32_t fps) {
    return fps >= 1 && fps <= kStepsPerSecond && kStepsPerSecond % fps == 0;
}

int32_t FramesAtMost(const AnimationSettings& settings) {
    if (!FpsFitsSteps(settings.fps) || settings.steps < 1) return 0;
    const int32_t stepsPerFrame = kStepsPerSecond / settings.fps;
    // In 64 bits: every step of the longest run is a frame at 60 frames a second, and the start one more.
    const int64_t most =
        1 + int64_t{settings.steps} / stepsPerFrame + (settings.steps % stepsPerFrame != 0 ? 1 : 0);
    return static_cast<int32_t>(std::min<int64_t>(most, std::numeric_limits<int32_t>::max()));
}

std::string RenderRunAnimation(const AnimationSettings& settings, std::vector<unsigned char>& bytes,
                               int32_t* frames, const FrameDrawn& drawn) {
    bytes.clear();
    if (frames) *frames = 0;
    if (!FpsFitsSteps(settings.fps)) return "the frame rate must divide 60";
    if (settings.steps < 1) return "there is no run to show";
    WebpAnimation animation(settings.width, settings.height, settings.lossless);
    if (!animation.Valid()) return animation.Error();

    // A compatibility context, as a GUI toolkit's canvas has, so that the frames are drawn as
    // the window draws them.
    gfx::OffscreenContext context(settings.width, settings.height, 1);
    if (!context.Valid()) return "no offscreen OpenGL context could be made";

    const int32_t stepsPerFrame = kStepsPerSecond / settings.fps;
    bool encoded = true;
    int32_t lastStep = 0;
    ReplayRun(settings.steps, stepsPerFrame, [&](int32_t step) {
        DrawScene();
        encoded =
            animation.AddFrame(gfx::ReadPixels(0, 0, settings.width, settings.height), StepTimeMs(step));
        lastStep = step;
        if (encoded && drawn) drawn(animation.Frames());
        return encoded;
    });
    if (!encoded) return animation.Error();
    // The last frame stays up as long as the others.
    if (!animation.Finish(StepTimeMs(lastStep + stepsPerFrame), bytes)) return animation.Error();
    if (frames) *frames = animation.Frames();
    return "";
}

std::string WriteRunAnimation(const std::string& path, const std::vector<unsigned char>& bytes) {
    const kinemo::TSaveResult result = kinemo::SaveNamedFile(path, {}, [&bytes](kinemo::TSaveTarget& target) {
        return target.Stream()->Write(bytes.data(), bytes.size()) == bytes.size();
    });
    return result ? "" : kinemo::DescribeSaveFailure(result);
}

std::string SaveRunAnimation(const std::string& path, const AnimationSettings& settings, int32_t* frames,
                             const FrameDrawn& drawn) {
    std::vector<unsigned char> bytes;
    const std::string failed = RenderRunAnimation(settings, bytes, frames, drawn);
    return failed.empty() ? WriteRunAnimation(path, bytes) : failed;
}

}  // namespace rundel
