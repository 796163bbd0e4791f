// rundel-render, run as the real program: no display is needed, bad input is refused with one
// clear line, the progress the game reads comes frame by frame, and a run is written whole or
// not at all, also when the program is stopped on the way.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/canvas_file.h"
#include "game/render/webp_animation.h"
#include "game/render_job.h"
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
    std::string out, err;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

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
        const std::string out = dir.File("stdout"), err = dir.File("err");
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RUNDEL_RENDER_BINARY) +
                                    " " + args + " >" + out + " 2>" + err;
        RenderRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFileBytes(out);
        run.err = ReadFileBytes(err);
        std::filesystem::remove(out);
        std::filesystem::remove(err);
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
    EXPECT_EQ(run.out, "") << "progress only when asked for";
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
          Case{canvas + " " + out + " --fps 120", 2}, Case{canvas + " " + out + " --best -1", 2},
          Case{canvas + " " + out + " --best nan", 2}, Case{canvas + " " + out + " --best 2e15", 2},
          Case{canvas + " " + out + " --best", 2}, Case{"-- " + canvas + " " + out + " --lossless", 2}}) {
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

TEST_F(RundelRender, ReportsEveryFrameAndWhyThereIsNoAnimation) {
    const std::string out = dir.File("run.webp");
    // A run that goes the whole way: steps 0, 6, 12, 18 and 20. Names may follow "--".
    RenderRun run = Render("--progress --steps 20 --size 96x64 --fps 10 -- " + canvas + " " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "frame 1 of 5\nframe 2 of 5\nframe 3 of 5\nframe 4 of 5\nframe 5 of 5\n");

    // A run that ends early: with no line the sled soon falls off the track, long before the
    // 101 frames that 600 steps could have.
    const std::string empty = dir.File("empty.rdc");
    ASSERT_TRUE(SaveCanvasFile(empty, {}));
    run = Render("--progress --steps 600 --size 96x64 --fps 10 " + empty + " " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> fell = Lines(run.out);
    ASSERT_GT(fell.size(), 2u);
    EXPECT_LT(fell.size(), 101u);
    for (size_t i = 0; i < fell.size(); ++i)
        EXPECT_EQ(fell[i], ProgressLine(static_cast<int32_t>(i) + 1, 101));

    // No animation: the reason is the last line, after the frames drawn.
    run = Render("--progress --steps 2 " + canvas + " " + dir.Path());
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> unwritten = Lines(run.out);
    ASSERT_EQ(unwritten.size(), 3u) << run.out;
    EXPECT_EQ(unwritten[1], "frame 2 of 2");
    EXPECT_NE(ParseFailureLine(unwritten[2]), "") << unwritten[2];

    ASSERT_TRUE(WriteFileBytes(dir.File("body.rdc"), ReadFileBytes("media/sled.kmb")));
    run = Render("--progress " + dir.File("body.rdc") + " " + out);
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(Lines(run.out).size(), 1u) << run.out;
    EXPECT_EQ(ParseFailureLine(run.out).rfind("the canvas cannot be played: ", 0), 0u) << run.out;
}

TEST_F(RundelRender, StoppedOnTheWayItLeavesTheOldFileAndNothingElse) {
    const std::string out = dir.File("old.webp");
    ASSERT_TRUE(WriteFileBytes(out, "the old file"));
    const std::set<std::string> before = Names(dir.Path());
    QProcess render;
    render.start(RUNDEL_RENDER_BINARY, {"--progress", "--steps", "6000", "--size", "640x480", "--",
                                        QString::fromStdString(canvas), QString::fromStdString(out)});
    ASSERT_TRUE(render.waitForStarted());
    // Stopped once it has drawn a few frames of the 3001 it could have.
    std::string line;
    while (line.rfind("frame 3 of", 0) != 0 && render.waitForReadyRead(30000))
        while (render.canReadLine() && line.rfind("frame 3 of", 0) != 0)
            line = render.readLine().trimmed().toStdString();
    ASSERT_EQ(line, "frame 3 of 3001");
    render.terminate();
    ASSERT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadFileBytes(out), "the old file");
    EXPECT_EQ(Names(dir.Path()), before) << "no temporary file is left beside it";
}

}  // namespace
}  // namespace rundel::test
