// Ctrl+E in the real window: the paused run, or the run Return to start ended, saved as an
// animation through the save requester, and the canvas drawn as before afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/webp_animation.h"
#include "game/toolbar_commands.h"
#include "platform/gl_context.h"
#include "tests/game/scripted_requesters.h"

namespace rundel::test {
namespace {

namespace gfx = kinemo::gfx;
using ExportRun = ScriptedWindow;

DecodedAnimation Decode(const std::string& path) {
    const std::string bytes = kinemo::testing::ReadFileBytes(path);
    DecodedAnimation decoded;
    EXPECT_TRUE(DecodeWebpAnimation(std::vector<unsigned char>(bytes.begin(), bytes.end()), decoded)) << path;
    return decoded;
}

// What the canvas shows now, drawn again from the game state.
std::vector<unsigned char> CanvasPixels() {
    RenderScene();
    return gfx::ReadPixels(0, 0, gfx::GraphicsWidth(), gfx::GraphicsHeight());
}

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
    EXPECT_EQ(script->notes.size(), 1u) << script->notes.back();
    const DecodedAnimation paused = Decode(canvasDir.File("paused.webp"));
    EXPECT_EQ(paused.frames.size(), 11u) << "steps 0, 2, ..., 20";
    EXPECT_EQ(paused.width, std::min(gfx::GraphicsWidth(), 1280));
    EXPECT_EQ(paused.height, std::min(gfx::GraphicsHeight(), 720));
    // The canvas took its drawing back and shows the paused game as before.
    EXPECT_TRUE(gfx::ReadPixels(0, 0, gfx::GraphicsWidth(), gfx::GraphicsHeight()) == shown);

    // Play goes on from where it was, and Return to start keeps the run for saving.
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(10), 10);
    ClickItem(ITEM_RETURN_TO_START);
    script->saveAnswer = canvasDir.File("ended.webp");
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Decode(canvasDir.File("ended.webp")).frames.size(), 16u) << "steps 0, 2, ..., 30";

    // A new run replaces it: paused before its first step, there is nothing to save.
    ClickItem(ITEM_PLAY);
    ClickItem(ITEM_PAUSE);
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(script->notes.size(), 2u);
    EXPECT_EQ(script->notes.back().rfind("There is no run", 0), 0u) << script->notes.back();
    ClickItem(ITEM_RETURN_TO_START);

    // A file that cannot be written is told in plain words.
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(4), 4);
    ClickItem(ITEM_PAUSE);
    script->saveAnswer = canvasDir.File("no/such/folder/run.webp");
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(script->notes.size(), 3u);
    EXPECT_EQ(script->notes.back().rfind("Could not save the run", 0), 0u) << script->notes.back();
}

}  // namespace
}  // namespace rundel::test
