// rundel-render, run as the real program: no display is needed, bad input is refused with one
// clear line, and a run is written whole or not at all.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/canvas_file.h"
#include "game/render/webp_animation.h"
#include "physics/kinemo.h"
#include "tests/game/damaged_canvases.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

struct RenderRun {
    int status = -1;
    std::string err;
};

class RundelRender : public ::testing::Test {
  protected:
    void SetUp() override {
        kinemo::KinemoStartup();
        kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
        canvas = dir.File("canvas.rdc");
        const std::vector<kinemo::ZonePtr> lines = {DrawnLine({-150, 40, 150, 80})};
        EXPECT_TRUE(SaveCanvasFile(canvas, lines));
        for (const kinemo::ZonePtr& line : lines) line->Free();
    }
    void TearDown() override { kinemo::TPhysics::Free(); }

    // Runs the program without any display, as on a server.
    RenderRun Render(const std::string& args) {
        const std::string err = dir.File("err");
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RUNDEL_RENDER_BINARY) +
                                    " " + args + " 2>" + err;
        RenderRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.err = ReadFileBytes(err);
        return run;
    }

    TempDir dir;
    std::string canvas;
};

TEST_F(RundelRender, WritesTheRunWithoutADisplay) {
    const std::string out = dir.File("run.webp");
    const RenderRun run = Render(canvas + " " + out + " --steps 20 --size 96x64 --fps 10");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string bytes = ReadFileBytes(out);
    DecodedAnimation decoded;
    ASSERT_TRUE(DecodeWebpAnimation(std::vector<unsigned char>(bytes.begin(), bytes.end()), decoded));
    EXPECT_EQ(decoded.width, 96);
    EXPECT_EQ(decoded.height, 64);
    // Steps 0, 6, 12 and 18, and the last one, 20.
    EXPECT_EQ(decoded.frames.size(), 5u);
    EXPECT_NE(decoded.frames.front(), decoded.frames.back()) << "the sled moved";
}

TEST_F(RundelRender, BadInputExitsWithTwoAndLeavesTheOldFile) {
    const std::string out = dir.File("old.webp");
    ASSERT_TRUE(WriteFileBytes(out, "the old file"));
    ASSERT_TRUE(WriteFileBytes(dir.File("body.rdc"), ReadFileBytes("media/sled.kmb")));
    std::string damaged;
    for (const DamagedCanvas& c : DamagedCanvases())
        if (std::string(c.name) == "cut record") damaged = c.bytes;
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.rdc"), damaged));

    struct Case {
        std::string args;
        int errLines;  // one clear line for a file, the problem and the usage line for arguments
    };
    for (const Case& c :
         {Case{dir.File("missing.rdc") + " " + out, 1}, Case{dir.File("body.rdc") + " " + out, 1},
          Case{dir.File("cut.rdc") + " " + out, 1}, Case{dir.Path() + " " + out, 1}, Case{"", 2},
          Case{canvas, 2}, Case{canvas + " " + out + " extra", 2}, Case{canvas + " " + out + " --speed 2", 2},
          Case{canvas + " " + out + " --steps 0", 2}, Case{canvas + " " + out + " --steps", 2},
          Case{canvas + " " + out + " --size 640", 2}, Case{canvas + " " + out + " --size 0x480", 2},
          Case{canvas + " " + out + " --size 640x480x2", 2}, Case{canvas + " " + out + " --fps 25", 2},
          Case{canvas + " " + out + " --fps 120", 2}}) {
        SCOPED_TRACE(c.args);
        const RenderRun run = Render(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.errLines) << run.err;
        EXPECT_EQ(run.err.rfind("rundel-render: ", 0), 0u) << run.err;
        EXPECT_EQ(ReadFileBytes(out), "the old file");
    }

    // A place that cannot take the file: a folder. The reason is told and nothing is left behind.
    const RenderRun run = Render(canvas + " " + dir.Path() + " --steps 2");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace rundel::test
