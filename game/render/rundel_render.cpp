// rundel-render: plays a canvas without a window and writes the run as an animated WebP that
// browsers and image viewers play. The frames are drawn by the game's own scene drawing in an
// offscreen OpenGL context (no display server needed), as the playing window shows them: the
// camera on the sled at zoom 0.8, the paper, the lines, the sled and the logo.
//
//   rundel-render CANVAS OUT [--steps N] [--size WxH] [--fps F] [--lossless]
//
// Plays N steps (default 600, ten seconds), or up to two seconds after the rider's head struck a
// line, and writes frames of W x H pixels (default 640x480) at F frames per second (default 30;
// F divides 60, the game's steps per second, so every frame is a whole number of steps), frames
// lossy (quality 80) unless --lossless asks for exact frames, about ten times larger. OUT is
// written whole or not at all: a failure leaves any old file there as it was.
//
// Exit status 0 on success; 2 with one line on stderr for a canvas that cannot be read, or for
// bad arguments with the usage after it; 1 with one line on stderr when the animation cannot be
// made or written.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/canvas_file.h"
#include "game/init_app.h"
#include "game/render/run_animation.h"
#include "game/simulation.h"

namespace {

constexpr int kBadInput = 2;
constexpr const char* kUsage =
    "usage: rundel-render CANVAS OUT [--steps N] [--size WxH] [--fps F] [--lossless]\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "rundel-render: %s\n%s", message.c_str(), kUsage);
    return kBadInput;
}

// A positive whole number up to `most`, written in decimal digits only.
bool ParseCount(const std::string& text, long most, int32_t& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (parsed < 1 || parsed > most) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseCount(text.substr(0, x), 16383, width) &&
           ParseCount(text.substr(x + 1), 16383, height);
}

}  // namespace

int main(int argc, char** argv) {
    std::string canvasPath, outPath;
    rundel::AnimationSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--steps" || arg == "--size" || arg == "--fps") {
            const std::string value = i + 1 < argc ? argv[i + 1] : "";
            ++i;
            if (arg == "--steps" && !ParseCount(value, 0x7fffffff, settings.steps))
                return Usage("--steps needs a positive whole number");
            if (arg == "--size" && !ParseSize(value, settings.width, settings.height))
                return Usage("--size needs WIDTHxHEIGHT, each 1 to 16383 pixels, e.g. 640x480");
            if (arg == "--fps" &&
                (!ParseCount(value, 60, settings.fps) || !rundel::FpsFitsSteps(settings.fps)))
                return Usage(
                    "--fps needs a number that divides 60 (60, 30, 20, 15, 12, 10, 6, 5, 4, 3, 2 or 1)");
        } else if (arg == "--lossless") {
            settings.lossless = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (canvasPath.empty()) {
            canvasPath = arg;
        } else if (outPath.empty()) {
            outPath = arg;
        } else {
            return Usage("only one canvas and one output file can be given");
        }
    }
    if (canvasPath.empty()) return Usage("no canvas given");
    if (outPath.empty()) return Usage("no output file given");

    // The game's start-up without the window, and the pictures the scene is drawn with.
    const rundel::CanvasStatus status = rundel::StartHeadlessGame(canvasPath);
    if (!status) {
        std::fprintf(stderr, "rundel-render: cannot play \"%s\": %s\n", canvasPath.c_str(),
                     rundel::DescribeCanvasFault(status).c_str());
        rundel::EndHeadlessGame();
        return kBadInput;
    }
    rundel::LoadPaperImages();
    rundel::LoadLogoImage();

    const std::string failed = rundel::SaveRunAnimation(outPath, settings);
    rundel::EndHeadlessGame();
    if (!failed.empty()) {
        std::fprintf(stderr, "rundel-render: cannot write \"%s\": %s\n", outPath.c_str(), failed.c_str());
        return 1;
    }
    return 0;
}
