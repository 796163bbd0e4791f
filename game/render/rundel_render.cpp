// rundel-render: plays a canvas without a window and writes the run as an animated WebP that
// browsers and image viewers play. The frames are drawn by the game's own scene drawing in an
// offscreen OpenGL context (no display server needed), as the playing window shows them: the
// camera on the sled at zoom 0.8, the paper, the lines, the sled, the read-out and the logo.
//
//   rundel-render [OPTIONS] [--] CANVAS OUT
//     --steps N  --size WxH  --fps F  --lossless  --swept-contacts  --best D  --from-flag
//     --follow-rider  --progress
//
// Plays N steps (default 600, ten seconds), or up to two seconds after the rider's head struck a
// line, and writes frames of W x H pixels (default 640x480) at F frames per second (default 30;
// F divides 60, the game's steps per second, so every frame is a whole number of steps), frames
// lossy (quality 80) unless --lossless asks for exact frames, about ten times larger. As in the
// game, --swept-contacts sweeps every mass against the lines, and --best D shows a best run of D
// world units in the read-out, as after earlier runs of the canvas. --from-flag starts the run at
// the canvas's flag, as Play starts it in the game, and N counts the steps from there; a canvas
// without a flag is refused. --follow-rider centres the frames on the rider, as the game's C key
// does (the run is the same). Options and names may come in
// any order; everything after "--" is a name.
//
// OUT is written whole or not at all: a failure leaves any old file there as it was, and so does
// SIGTERM, SIGINT or SIGHUP, which end the program at once while it draws and once the file is
// whole (or its temporary file gone) while it writes.
//
// --progress prints "frame K of M" on stdout after each frame drawn, M being the most frames the
// run can have (a run that ends early stops short of M), and "failed: REASON" as the last line
// when there is no animation (game/render_job.h reads them).
//
// Exit status 0 on success; 2 with one line on stderr for a canvas that cannot be read, or for
// bad arguments with the usage after it; 1 with one line on stderr when the animation cannot be
// made or written.

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/canvas_file.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/render/run_animation.h"
#include "game/render_job.h"
#include "game/simulation.h"
#include "physics/core/physics.h"

namespace {

constexpr int kBadInput = 2;
constexpr const char* kUsage =
    "usage: rundel-render [--steps N] [--size WxH] [--fps F] [--lossless] [--swept-contacts] [--best D] "
    "[--from-flag] [--follow-rider] [--progress] [--] CANVAS OUT\n";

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

// A distance of world units: a finite decimal number from 0 to 10^15.
bool ParseDistance(const std::string& text, double& value) {
    if (text.empty() || text.size() > 40 || text.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(parsed) || parsed < 0 || parsed > 1e15)
        return false;
    value = parsed;
    return true;
}

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseCount(text.substr(0, x), 16383, width) &&
           ParseCount(text.substr(x + 1), 16383, height);
}

// Writes the file with the signals that end a program held back, so that one arriving meanwhile
// takes effect once OUT is whole or untouched and the temporary file is gone.
std::string WriteWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
    sigset_t ending, before;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, &before);
    const std::string failed = rundel::WriteRunAnimation(path, bytes);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return failed;
}

// With --progress, one line on stdout, at once: the game reads it while the program works.
void Report(bool progress, const std::string& line) {
    if (!progress) return;
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string canvasPath, outPath;
    rundel::AnimationSettings settings;
    bool progress = false, swept = false, names = false, fromFlag = false, followRider = false;
    double best = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!names && arg == "--") {
            names = true;
        } else if (!names && (arg == "--steps" || arg == "--size" || arg == "--fps" || arg == "--best")) {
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
            if (arg == "--best" && !ParseDistance(value, best))
                return Usage("--best needs a distance from 0 to 1e15 world units");
        } else if (!names && arg == "--lossless") {
            settings.lossless = true;
        } else if (!names && arg == "--swept-contacts") {
            swept = true;
        } else if (!names && arg == "--from-flag") {
            fromFlag = true;
        } else if (!names && arg == "--follow-rider") {
            followRider = true;
        } else if (!names && arg == "--progress") {
            progress = true;
        } else if (!names && arg.size() > 1 && arg[0] == '-') {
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
        const std::string why = rundel::DescribeCanvasFault(status);
        std::fprintf(stderr, "rundel-render: cannot play \"%s\": %s\n", canvasPath.c_str(), why.c_str());
        Report(progress, rundel::FailureLine("the canvas cannot be played: " + why));
        rundel::EndHeadlessGame();
        return kBadInput;
    }
    if (fromFlag && !rundel::Game().flag) {
        std::fprintf(stderr, "rundel-render: cannot play \"%s\" from its flag: the canvas has no flag\n",
                     canvasPath.c_str());
        Report(progress, rundel::FailureLine("the canvas has no flag to start from"));
        rundel::EndHeadlessGame();
        return kBadInput;
    }
    // The replay starts where the run did: at the flag.
    if (fromFlag) rundel::Game().runStart = rundel::Game().flag;
    rundel::Game().followRider = followRider ? 1 : 0;
    rundel::LoadPaperImages();
    rundel::LoadLogoImage();
    // The game's settings that change the run or its read-out.
    rundel::GameState& game = rundel::Game();
    if (swept) {
        game.sweptContacts = 1;
        kinemo::TPhysics::SetSweptZones(1);
    }
    if (best >= 0) {
        game.runHistory.runs = 1;
        game.runHistory.last = game.runHistory.best = best;
    }

    const int32_t most = rundel::FramesAtMost(settings);
    std::vector<unsigned char> bytes;
    std::string failed = rundel::RenderRunAnimation(
        settings, bytes, nullptr,
        [progress, most](int32_t frame) { Report(progress, rundel::ProgressLine(frame, most)); });
    rundel::EndHeadlessGame();
    if (failed.empty()) failed = WriteWhole(outPath, bytes);
    if (!failed.empty()) {
        std::fprintf(stderr, "rundel-render: cannot write \"%s\": %s\n", outPath.c_str(), failed.c_str());
        Report(progress, rundel::FailureLine(failed));
        return 1;
    }
    return 0;
}
