// Ctrl+E in the real window: the paused run, or the run Return to start ended, saved as an
// animation through the save requester by rundel-render beside the window, which goes on
// meanwhile, with its progress shown and a cancel that leaves no file behind.

#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QProgressDialog>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/render/run_animation.h"
#include "game/render/webp_animation.h"
#include "game/run_replay.h"
#include "game/toolbar_commands.h"
#include "platform/gl_context.h"
#include "tests/game/scripted_requesters.h"

namespace rundel::test {
namespace {

namespace gfx = kinemo::gfx;
using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

DecodedAnimation Decode(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    DecodedAnimation decoded;
    EXPECT_TRUE(DecodeWebpAnimation(std::vector<unsigned char>(bytes.begin(), bytes.end()), decoded)) << path;
    return decoded;
}

// What the canvas shows now, drawn again from the game state.
std::vector<unsigned char> CanvasPixels() {
    RenderScene();
    return gfx::ReadPixels(0, 0, gfx::GraphicsWidth(), gfx::GraphicsHeight());
}

// The names in a folder.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether a process of that id is still there (a child not yet waited for counts).
bool ProcessExists(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

class ExportRun : public ScriptedWindow {
  protected:
    void SetUp() override {
        // The game's private temporary folders go into the test's own.
        hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
        oldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", scratch.Path().c_str());
        ScriptedWindow::SetUp();
    }
    void TearDown() override {
        ScriptedWindow::TearDown();
        if (hadTmpDir)
            qputenv("TMPDIR", oldTmpDir);
        else
            qunsetenv("TMPDIR");
    }

    /// A small window, whose frames are quick to draw, with a paused run of `steps` steps.
    void PausedRun(int steps) {
        shell->Window()->showNormal();
        shell->Window()->resize(480, 400);
        Settle();
        ActivateForKeys();
        DrawLine(-150, 60, 150, 120);
        ClickItem(ITEM_PLAY);
        ASSERT_EQ(RunSteps(steps), steps);
        ClickItem(ITEM_PAUSE);
    }

    /// The animation of the run to save as the window made it on its own thread before: drawn
    /// offscreen here, frames the canvas's size up to 1280 x 720. "" or why it failed.
    std::string InWindowAnimation(std::vector<unsigned char>& bytes) {
        AnimationSettings settings;
        settings.steps = RunToReplay();
        settings.width = std::min(shell->Canvas()->PixelWidth(), 1280);
        settings.height = std::min(shell->Canvas()->PixelHeight(), 720);
        shell->ReleaseGraphics(canvas);
        return RenderRunAnimation(settings, bytes);
    }

    /// Turns the event loop until the export ends (a minute at most); returns every (value,
    /// maximum) its progress dialog showed, in turn.
    std::vector<std::pair<int, int>> WaitForExport() {
        std::vector<std::pair<int, int>> shown;
        QElapsedTimer clock;
        clock.start();
        while (shell->Export().Running() && clock.elapsed() < 60000) {
            QTest::qWait(2);
            if (const QProgressDialog* progress = shell->Export().Progress()) {
                const std::pair<int, int> now{progress->value(), progress->maximum()};
                if (shown.empty() || shown.back() != now) shown.push_back(now);
            }
        }
        EXPECT_FALSE(shell->Export().Running()) << "the export did not end within a minute";
        return shown;
    }

    /// Turns the event loop until the export has drawn a frame; false when it ended first.
    bool WaitForFirstFrame() {
        return QTest::qWaitFor([this] {
            const QProgressDialog* progress = shell->Export().Progress();
            return !shell->Export().Running() || (progress && progress->value() >= 1);
        }, 60000) && shell->Export().Running();
    }

    /// What the game left in the temporary folder, but for the runtime folder Qt makes there
    /// when the environment names none.
    std::set<std::string> LeftInTemp() const {
        std::set<std::string> left = Names(scratch.Path());
        std::erase_if(left, [](const std::string& name) { return name.rfind("runtime-", 0) == 0; });
        return left;
    }

    TempDir scratch;
    bool hadTmpDir = false;
    QByteArray oldTmpDir;
};

TEST_F(ExportRun, CtrlESavesThePausedRunAndTheLastOne) {
    ActivateForKeys();
    // No run yet: the player is told, and nothing is asked.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(script->notes.size(), 1u);
    EXPECT_TRUE(script->asked.empty());

    DrawLine(-150, 60, 150, 120);
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(20), 20);
    // While playing the key does nothing.
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(script->asked.empty());
    ClickItem(ITEM_PAUSE);

    const std::vector<unsigned char> shown = CanvasPixels();
    // A name without extension gets ".webp"; the frames have the canvas's size (up to 1280 x 720).
    script->saveAnswer = canvasDir.File("paused");
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(script->asked.size(), 1u);
    EXPECT_EQ(script->asked[0].rfind("save|", 0), 0u);
    EXPECT_NE(script->asked[0].find("webp"), std::string::npos);
    WaitForExport();
    EXPECT_EQ(script->notes.size(), 1u) << script->notes.back();
    const DecodedAnimation paused = Decode(canvasDir.File("paused.webp"));
    EXPECT_EQ(paused.frames.size(), 11u) << "steps 0, 2, ..., 20";
    EXPECT_EQ(paused.width, std::min(gfx::GraphicsWidth(), 1280));
    EXPECT_EQ(paused.height, std::min(gfx::GraphicsHeight(), 720));
    // The game the canvas shows is untouched.
    EXPECT_TRUE(CanvasPixels() == shown);

    // Play goes on from where it was, and Return to start keeps the run for saving.
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(10), 10);
    ClickItem(ITEM_RETURN_TO_START);
    script->saveAnswer = canvasDir.File("ended.webp");
    Key(Qt::Key_E, Qt::ControlModifier);
    WaitForExport();
    EXPECT_EQ(Decode(canvasDir.File("ended.webp")).frames.size(), 16u) << "steps 0, 2, ..., 30";

    // A new run replaces it: paused before its first step, there is nothing to save.
    ClickItem(ITEM_PLAY);
    ClickItem(ITEM_PAUSE);
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(script->notes.size(), 2u);
    EXPECT_EQ(script->notes.back().rfind("There is no run", 0), 0u) << script->notes.back();
    ClickItem(ITEM_RETURN_TO_START);

    // A file that cannot be written is told in plain words once the export ends.
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(4), 4);
    ClickItem(ITEM_PAUSE);
    script->saveAnswer = canvasDir.File("no/such/folder/run.webp");
    Key(Qt::Key_E, Qt::ControlModifier);
    WaitForExport();
    ASSERT_EQ(script->notes.size(), 3u);
    EXPECT_EQ(script->notes.back().rfind("Could not save the run as \"" + script->saveAnswer + "\": ", 0), 0u)
        << script->notes.back();
    EXPECT_TRUE(LeftInTemp().empty()) << "the private folders are gone";
}

TEST_F(ExportRun, RunsBesideTheWindowWithProgressAndMakesTheFramesTheWindowMadeItself) {
    // An earlier run, whose best the read-out shows, and swept contacts, which change the run
    // and the read-out too.
    PausedRun(10);
    ClickItem(ITEM_RETURN_TO_START);
    Key(Qt::Key_T);
    ASSERT_EQ(Game().sweptContacts, 1);
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(90), 90);
    ClickItem(ITEM_PAUSE);

    // The animation as the window made it on its own thread before, drawn offscreen here.
    std::vector<unsigned char> inWindow;
    ASSERT_EQ(InWindowAnimation(inWindow), "");
    const std::vector<unsigned char> shown = CanvasPixels();

    const std::string path = canvasDir.File("beside.webp");
    script->saveAnswer = path;
    Key(Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E came back at once: the export is under way with its progress shown, no file yet.
    ASSERT_TRUE(shell->Export().Running());
    ASSERT_TRUE(shell->Export().Progress());
    EXPECT_TRUE(shell->Export().Progress()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(LeftInTemp().size(), 1u) << "the export works in a private folder";
    // The window goes on meanwhile: it paints, takes toolbar commands and plays.
    EXPECT_TRUE(CanvasPixels() == shown);
    ClickItem(ITEM_PLAY);
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(RunSteps(3), 3);
    ClickItem(ITEM_PAUSE);
    EXPECT_TRUE(shell->Export().Running()) << "the export was over before the window went on";

    const std::vector<std::pair<int, int>> progress = WaitForExport();
    // The dialog went up frame by frame to the run's frames: steps 0, 2, ..., 90.
    ASSERT_FALSE(progress.empty());
    int advances = 0;
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i].first, progress[i - 1].first) << i;
        EXPECT_LE(progress[i].first, progress[i].second) << i;
        if (progress[i].first >= 1) {
            EXPECT_EQ(progress[i].second, 46) << i;
            ++advances;
        }
    }
    EXPECT_GE(advances, 2) << "the progress was seen advancing";
    EXPECT_FALSE(shell->Export().Progress()) << "the dialog is gone";

    EXPECT_TRUE(script->notes.empty()) << script->notes.at(0);
    const std::string made = ReadFileBytes(path);
    EXPECT_TRUE(std::vector<unsigned char>(made.begin(), made.end()) == inWindow)
        << "the same run, view and read-out as the window's own export";
    EXPECT_GT(Decode(path).frames.size(), 40u);
    EXPECT_TRUE(LeftInTemp().empty()) << "the private folder is gone";
}

TEST_F(ExportRun, ARunFromAFlagIsSavedFromTheFlag) {
    PausedRun(40);
    Key(Qt::Key_K);
    ASSERT_TRUE(Game().flag);
    ClickItem(ITEM_RETURN_TO_START);
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(Game().run.steps, 40) << "Play starts at the flag";
    ASSERT_EQ(RunSteps(30), 30);
    ClickItem(ITEM_PAUSE);
    ASSERT_EQ(RunToReplay(), 30);

    std::vector<unsigned char> inWindow;
    ASSERT_EQ(InWindowAnimation(inWindow), "");

    const std::string path = canvasDir.File("flagged.webp");
    script->saveAnswer = path;
    Key(Qt::Key_E, Qt::ControlModifier);
    WaitForExport();
    EXPECT_TRUE(script->notes.empty()) << script->notes.at(0);
    const std::string made = ReadFileBytes(path);
    EXPECT_TRUE(std::vector<unsigned char>(made.begin(), made.end()) == inWindow);
    EXPECT_EQ(Decode(path).frames.size(), 16u) << "the flag's step and every other step after it";
}

TEST_F(ExportRun, CancelLeavesTheOldFileAndNoOther) {
    PausedRun(90);
    const std::string path = canvasDir.File("old.webp");
    ASSERT_TRUE(WriteFileBytes(path, "the old animation"));
    const std::set<std::string> before = Names(canvasDir.Path());

    script->saveAnswer = path;
    Key(Qt::Key_E, Qt::ControlModifier);
    const qint64 child = shell->Export().ProcessId();
    ASSERT_TRUE(ProcessExists(child));
    ASSERT_TRUE(WaitForFirstFrame());
    QPushButton* cancel = shell->Export().Progress()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);

    EXPECT_FALSE(shell->Export().Running());
    EXPECT_FALSE(ProcessExists(child)) << "the child was stopped and waited for";
    EXPECT_EQ(ReadFileBytes(path), "the old animation");
    EXPECT_EQ(Names(canvasDir.Path()), before);
    EXPECT_TRUE(LeftInTemp().empty()) << "the private folder is gone";
    QTest::qWait(50);
    EXPECT_TRUE(script->notes.empty()) << "a cancel is no failure: " << script->notes.at(0);

    // The next export goes through.
    Key(Qt::Key_E, Qt::ControlModifier);
    WaitForExport();
    EXPECT_TRUE(script->notes.empty()) << script->notes.at(0);
    EXPECT_EQ(Decode(path).frames.size(), 46u);
}

TEST_F(ExportRun, OneAtATimeAndClosingTheWindowCancelsIt) {
    PausedRun(90);
    const std::string path = canvasDir.File("closed.webp");
    script->saveAnswer = path;
    Key(Qt::Key_E, Qt::ControlModifier);
    const qint64 child = shell->Export().ProcessId();
    ASSERT_TRUE(ProcessExists(child));

    // A second Ctrl+E asks nothing and starts nothing: the export under way comes forward.
    shell->Export().Progress()->hide();
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(script->asked.size(), 1u);
    EXPECT_EQ(shell->Export().ProcessId(), child);
    EXPECT_TRUE(shell->Export().Progress()->isVisible());

    ASSERT_TRUE(WaitForFirstFrame());
    linesChanged = 0;  // no question about the drawn line
    shell->Window()->close();
    EXPECT_EQ(programEnded, 1);
    EXPECT_FALSE(shell->Export().Running());
    EXPECT_FALSE(ProcessExists(child)) << "no child draws on after the window closed";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(ExportRun, AMissingRenderProgramIsToldAtOnce) {
    PausedRun(4);
    shell->SetRenderProgram(canvasDir.File("rundel-render"));
    script->saveAnswer = canvasDir.File("run.webp");
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(shell->Export().Running());
    ASSERT_EQ(script->notes.size(), 1u);
    EXPECT_EQ(script->notes[0], "Could not save the run as \"" + canvasDir.File("run.webp") +
                                    "\": the program that draws it is missing: there is no program " +
                                    canvasDir.File("rundel-render") + ".");
    EXPECT_TRUE(Names(canvasDir.Path()).empty());
    EXPECT_TRUE(LeftInTemp().empty());
}

}  // namespace
}  // namespace rundel::test
