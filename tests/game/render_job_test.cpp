// What the game tells rundel-render and reads back from it: the command line of a job, and the
// progress and failure lines, which are read strictly so that no other line moves the progress.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game/render_job.h"

namespace rundel::test {
namespace {

using Args = std::vector<std::string>;

TEST(RenderJob, ArgumentsCarryTheSettingsThatChangeTheRunAndTheNamesLast) {
    RunAnimationJob job;
    job.steps = 90;
    EXPECT_EQ(RenderArguments(job, "/t/run.rdc", "/t/run.webp", 1280, 720),
              (Args{"--progress", "--steps", "90", "--size", "1280x720", "--", "/t/run.rdc", "/t/run.webp"}));

    // Swept contacts, and the best of earlier runs exactly as the window's read-out rounds it.
    job.sweptContacts = true;
    job.history.runs = 2;
    job.history.best = 1234.4999999999998;
    const Args args = RenderArguments(job, "-canvas.rdc", "-out.webp", 96, 64);
    ASSERT_EQ(args.size(), 11u);
    EXPECT_EQ(Args(args.begin() + 5, args.begin() + 8), (Args{"--swept-contacts", "--best", args[7]}));
    EXPECT_EQ(std::strtod(args[7].c_str(), nullptr), job.history.best);
    EXPECT_EQ(Args(args.end() - 3, args.end()), (Args{"--", "-canvas.rdc", "-out.webp"}))
        << "names that look like options stay names";

    // No finished run, or a distance that is no number: no best.
    for (const double best : {std::numeric_limits<double>::quiet_NaN(), -1.0}) {
        job.history.best = best;
        EXPECT_EQ(RenderArguments(job, "c", "o", 1, 1).size(), 9u);
    }
    job.history = RunHistory{};
    EXPECT_EQ(RenderArguments(job, "c", "o", 1, 1).size(), 9u);

    // A run from a flag, with the camera on the rider.
    job.start = RunMoment{};
    job.followRider = true;
    const Args flagged = RenderArguments(job, "c", "o", 1, 1);
    EXPECT_EQ(Args(flagged.end() - 5, flagged.end()),
              (Args{"--from-flag", "--follow-rider", "--", "c", "o"}));
}

TEST(RenderJob, ProgressAndFailureLinesAreReadStrictly) {
    struct Case {
        std::string line;
        bool progress;
        int32_t frame, frames;
    };
    for (const Case& c : {Case{ProgressLine(1, 46), true, 1, 46}, Case{"frame 46 of 46\n", true, 46, 46},
                          Case{"frame 3 of 3001\r\n", true, 3, 3001}, Case{"frame 0 of 46", false, 0, 0},
                          Case{"frame 47 of 46", false, 0, 0}, Case{"frame 1 of 0", false, 0, 0},
                          Case{"frame -1 of 46", false, 0, 0}, Case{"frame 1 of 46 ", false, 0, 0},
                          Case{"frame 1 of 9999999999", false, 0, 0}, Case{"frame  1 of 46", false, 0, 0},
                          Case{"Frame 1 of 46", false, 0, 0}, Case{"frame 1 of", false, 0, 0},
                          Case{"", false, 0, 0}, Case{"failed: frame 1 of 2", false, 0, 0}}) {
        SCOPED_TRACE(c.line);
        int32_t frame = -7, frames = -7;
        EXPECT_EQ(ParseProgressLine(c.line, frame, frames), c.progress);
        EXPECT_EQ(frame, c.progress ? c.frame : -7);
        EXPECT_EQ(frames, c.progress ? c.frames : -7);
    }

    EXPECT_EQ(FailureLine("no offscreen OpenGL context could be made"),
              "failed: no offscreen OpenGL context could be made");
    EXPECT_EQ(FailureLine("two\nlines\r"), "failed: two lines ");
    EXPECT_EQ(ParseFailureLine(FailureLine("the disk is full") + "\n"), "the disk is full");
    EXPECT_EQ(ParseFailureLine("frame 1 of 2"), "");
    EXPECT_EQ(ParseFailureLine("rundel-render: failed: x"), "");
}

}  // namespace
}  // namespace rundel::test
