#include "game/render/run_animation.h"

#include <cmath>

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

std::string RenderRunAnimation(const AnimationSettings& settings, std::vector<unsigned char>& bytes,
                               int32_t* frames) {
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
        return encoded;
    });
    if (!encoded) return animation.Error();
    // The last frame stays up as long as the others.
    if (!animation.Finish(StepTimeMs(lastStep + stepsPerFrame), bytes)) return animation.Error();
    if (frames) *frames = animation.Frames();
    return "";
}

std::string SaveRunAnimation(const std::string& path, const AnimationSettings& settings, int32_t* frames) {
    std::vector<unsigned char> bytes;
    const std::string failed = RenderRunAnimation(settings, bytes, frames);
    if (!failed.empty()) return failed;
    const kinemo::TSaveResult result = kinemo::SaveNamedFile(path, {}, [&bytes](kinemo::TSaveTarget& target) {
        return target.Stream()->Write(bytes.data(), bytes.size()) == bytes.size();
    });
    return result ? "" : kinemo::DescribeSaveFailure(result);
}

}  // namespace rundel
