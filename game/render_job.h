#pragma once
// A run saved as an animation by rundel-render, the program beside the game that plays a canvas
// without a window: what the game asks for, the command line that asks it, and the lines the
// program answers with on its standard output while it works.
//
// The game writes the canvas as it is now to a file of its own and starts
//
//   rundel-render --progress --steps N --size WxH [--swept-contacts] [--best D] [--from-flag]
//   [--follow-rider] -- CANVAS OUT
//
// which prints "frame K of M" after each frame it drew, M being the most frames the run can have
// (a run that ends early, two seconds after a crash or at a fall, stops short of M), and, when
// no animation could be made, "failed: REASON" as its last line. Further options go before the
// "--" without changing these lines, and the game reads only the lines it knows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/run_moment.h"
#include "game/run_record.h"
#include "physics/zones/zone.h"

namespace rundel {

/// What Ctrl+E asks the host to save (see TGuiHost::StartRunAnimation).
struct RunAnimationJob {
    std::string path;                    ///< the file the animation goes to, extension included
    int32_t steps = 0;                   ///< steps of the run from its start (see ReplayRun)
    std::vector<kinemo::ZonePtr> lines;  ///< the canvas as it is now, in list order
    bool sweptContacts = false;          ///< the world sweeps masses against the lines
    /// The flag the run started at, which the canvas written for the program keeps and the run
    /// starts from (--from-flag); none for a run from the true start.
    std::optional<RunMoment> start;
    bool followRider = false;  ///< the camera follows the rider rather than the sled (C)
    RunHistory history;        ///< the canvas's finished runs, whose best the read-out shows
    /// Called once when the render program ended by itself: with "" when the file at `path` is
    /// written, or plain words why not (the old file is then as it was). A cancelled export
    /// calls nothing.
    std::function<void(const std::string& failed)> done;
};

/// rundel-render's arguments, the program's name left out, for `job` with its canvas written to
/// `canvas`, the animation going to `out`, and frames of width x height pixels.
std::vector<std::string> RenderArguments(const RunAnimationJob& job, const std::string& canvas,
                                         const std::string& out, int32_t width, int32_t height);

/// The progress line after frame `frame` of at most `frames`, without line end.
std::string ProgressLine(int32_t frame, int32_t frames);
/// Reads a progress line (its line end may follow) into `frame` and `frames`; false, and both
/// left alone, for any other line or numbers out of 1 <= frame <= frames.
bool ParseProgressLine(const std::string& line, int32_t& frame, int32_t& frames);

/// The line telling why no animation was made, without line end; a line break in `reason`
/// becomes a space, so that it stays one line.
std::string FailureLine(const std::string& reason);
/// The reason a failure line gives (its line end may follow); "" for any other line.
std::string ParseFailureLine(const std::string& line);

}  // namespace rundel
