// rundel-sim: plays a canvas without a window. The world, the sled, its collision hook, the
// canvas reader and the step are the game's own, so a run here is the run the game would show.
//
//   rundel-sim CANVAS [--steps N] [--every K] [--exact] [--from-flag]
//
// With --from-flag the run starts at the canvas's flag, as Play starts it in the game (the step
// numbers, time and distance go on from the flag's); a canvas without a flag is refused. Steps N
// times (default 600) and, after every K-th step (default 1), prints one JSON line:
//   {"step":S,"crashed":0|1,"masses":[[slot,x,y],...],"time":T,"distance":D,"crashStep":C|null,
//    "fellOffStep":F|null}
// with every mass slot of the live sled body in slot order. Coordinates have four decimals, or
// with --exact the nine significant digits that give every float back bit for bit. A coordinate
// that is not finite is printed as null, which keeps the line valid JSON. crashed is 1 from the
// step in which the rider's head struck a line and his links to the sled were cut.
//
// The other fields are the figures of the game's read-out: time is seconds of play (S / 60),
// distance the length of the path of the sled's first mass in world units (four decimals, or
// seventeen significant digits with --exact), crashStep the step of the crash and fellOffStep
// the step in which the sled fell far below every line (null before). The game stops a run there,
// and so does the runner: that step's line is printed whatever K is, and it is the last.
//
// Exit status 0 on success; 2 with one line on stderr (and nothing on stdout) for bad arguments
// or a canvas that cannot be read.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/canvas_file.h"
#include "game/game_state.h"
#include "game/run_flag.h"
#include "game/run_record.h"
#include "game/simulation.h"
#include "game/sled.h"

namespace {

constexpr int kBadInput = 2;

int Usage(const char* message) {
    std::fprintf(stderr,
                 "rundel-sim: %s\nusage: rundel-sim CANVAS [--steps N] [--every K] [--exact] [--from-flag]\n",
                 message);
    return kBadInput;
}

// A positive integer that fits an int, written in decimal digits only.
bool ParseCount(const char* text, int& value) {
    if (!text || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < 1 || parsed > 0x7fffffff) return false;
    value = static_cast<int>(parsed);
    return true;
}

void PrintCoordinate(std::string& out, float value, bool exact) {
    char text[48];
    if (!std::isfinite(value))
        std::snprintf(text, sizeof text, ",null");
    else if (exact)
        std::snprintf(text, sizeof text, ",%.9g", static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, ",%.4f", static_cast<double>(value));
    out += text;
}

std::string StepOrNull(int32_t step) {
    return step >= 0 ? std::to_string(step) : "null";
}

void PrintState(std::string& out, const rundel::RunRecord& run, kinemo::TAdvBody& body, bool exact) {
    out = "{\"step\":" + std::to_string(run.steps) + ",\"crashed\":" + (run.crashStep >= 0 ? "1" : "0") +
          ",\"masses\":[";
    bool first = true;
    for (int32_t slot = 0; slot <= body.MassMaxIndex(); ++slot) {
        if (!body.MassExists(slot)) continue;
        out += first ? "[" : ",[";
        first = false;
        out += std::to_string(slot);
        PrintCoordinate(out, body.MassGetX(slot), exact);
        PrintCoordinate(out, body.MassGetY(slot), exact);
        out += "]";
    }
    char figures[160];
    const double seconds = rundel::StepsToSeconds(run.steps);
    if (exact)
        std::snprintf(figures, sizeof figures, "],\"time\":%.4f,\"distance\":%.17g", seconds, run.distance);
    else
        std::snprintf(figures, sizeof figures, "],\"time\":%.4f,\"distance\":%.4f", seconds, run.distance);
    out += figures;
    out += ",\"crashStep\":" + StepOrNull(run.crashStep) + ",\"fellOffStep\":" + StepOrNull(run.fellOffStep) +
           "}\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    int steps = 600, every = 1;
    bool exact = false, fromFlag = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exact") {
            exact = true;
        } else if (arg == "--from-flag") {
            fromFlag = true;
        } else if (arg == "--steps" || arg == "--every") {
            if (!ParseCount(i + 1 < argc ? argv[i + 1] : nullptr, arg == "--steps" ? steps : every))
                return Usage((arg + " needs a positive whole number").c_str());
            ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (path.empty()) {
            path = arg;
        } else {
            return Usage("only one canvas can be played");
        }
    }
    if (path.empty()) return Usage("no canvas given");

    // The game's start-up without the window.
    const rundel::CanvasStatus status = rundel::StartHeadlessGame(path);
    if (!status) {
        std::fprintf(stderr, "rundel-sim: cannot play \"%s\": %s\n", path.c_str(),
                     rundel::DescribeCanvasFault(status).c_str());
        rundel::EndHeadlessGame();
        return kBadInput;
    }
    if (fromFlag && !rundel::StartAtFlag()) {
        std::fprintf(stderr, "rundel-sim: cannot play \"%s\" from its flag: %s\n", path.c_str(),
                     rundel::Game().flag ? "the flag does not fit the sled" : "the canvas has no flag");
        rundel::EndHeadlessGame();
        return kBadInput;
    }
    kinemo::TAdvBody* body = rundel::sled && rundel::sled->ab ? rundel::sled->ab.get() : nullptr;
    if (!body) {
        std::fprintf(stderr, "rundel-sim: the sled could not be made\n");
        rundel::EndHeadlessGame();
        return 1;
    }

    // The figures of the run, booked by the game's step as the window's read-out shows them.
    const rundel::RunRecord& run = rundel::Game().run;
    std::string line;
    for (int step = 1; step <= steps; ++step) {
        rundel::StepGame();
        const bool over = run.fellOffStep >= 0;
        if (step % every == 0 || over) PrintState(line, run, *body, exact);
        if (over) break;
    }

    rundel::EndHeadlessGame();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
