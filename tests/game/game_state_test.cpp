/*
 * Checks that game state, which lives in one process-wide object, carries nothing over from one
 * game to the next. The first test fills that state by hand without opening a window and resets
 * it. The others run the real window and call the fixture's TearDown and SetUp themselves to play
 * two games in a row, or drop the line tiles while the canvas's context still exists.
 */
#include <memory>

#include "game/line_editing.h"
#include "game/line_tiles.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "platform/detail/layer_state.h"
#include "platform/hooks.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

namespace gfx = kinemo::gfx;

TEST(GameStateReset, GivesEveryFieldItsStartValueAgain) {
    // The documented names are the state's own fields.
    EXPECT_EQ(&lines, &Game().lines);
    // Comparing addresses proves that the short name and the field are one object, so the writes
    // and checks below may use either form.
    EXPECT_EQ(&camX, &Game().camX);
    EXPECT_EQ(&guiHookId, &Game().guiHookId);

    // Each value set from here on differs from the field's start value, so a field the reset
    // leaves out fails its check below.
    appTitle = "title";
    window = toolbar = canvas = timer = 7;
    lastTicks = 3;
    lines.push_back(nullptr);
    currentLine = std::make_shared<kinemo::TZone>();
    Game().redoHistory.push_back(TakenBack{nullptr, true, 1, 2});
    Game().removedLines.push_back(RemovedLine{nullptr, 1, 2});
    camX = camY = 5;
    editZoom = 3;
    Game().pointerX = Game().pointerY = 6;
    Game().eraser = 1;
    Game().eraserLine = std::make_shared<kinemo::TZone>();
    playing = drawing = panning = 1;
    panX = panY = lastX = lastY = 4;
    lineRed = lineGreen = lineBlue = 200;
    fileName = canvasFolder = canvasPath = "name";
    untitledCount = 9;
    linesChanged = 1;
    paperLarge = std::make_shared<kinemo::TImage>();
    Game().lineTiles = std::make_unique<LineTiles>();
    guiHookId = 12;
    programEnded = 1;

    ResetGameState();

    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(appTitle, "");
    EXPECT_EQ(window, 0);
    EXPECT_EQ(toolbar, 0);
    EXPECT_EQ(canvas, 0);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(lastTicks, 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(currentLine, nullptr);
    EXPECT_TRUE(Game().redoHistory.empty());
    EXPECT_TRUE(Game().removedLines.empty());
    EXPECT_EQ(sled, nullptr);
    EXPECT_EQ(camX, 0);
    EXPECT_EQ(camY, 0);
    EXPECT_EQ(editZoom, 0.4f);
    EXPECT_EQ(Game().pointerX, 0);
    EXPECT_EQ(Game().pointerY, 0);
    EXPECT_EQ(Game().eraser, 0);
    EXPECT_EQ(Game().eraserLine, nullptr);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(drawing, 0);
    EXPECT_EQ(panning, 0);
    EXPECT_EQ(panX, 0);
    EXPECT_EQ(panY, 0);
    EXPECT_EQ(lastX, 0);
    EXPECT_EQ(lastY, 0);
    EXPECT_EQ(lineRed, 0);
    EXPECT_EQ(lineGreen, 0);
    EXPECT_EQ(lineBlue, 0);
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(canvasFolder, "");
    EXPECT_EQ(canvasPath, "");
    EXPECT_EQ(untitledCount, 0);
    EXPECT_EQ(linesChanged, 0);
    EXPECT_EQ(paperLarge, nullptr);
    EXPECT_EQ(paperSmall, nullptr);
    EXPECT_EQ(logo, nullptr);
    EXPECT_EQ(Game().lineTiles, nullptr);
    // The start value is -1 rather than 0 because 0 counts as a valid hook id in the window tests.
    EXPECT_EQ(guiHookId, -1);
    EXPECT_EQ(programEnded, 0);
}

class GameStateTest : public GameWindow {
  protected:
    // The game's tiles, made for any number of segments in view so that every frame uses them.
    static LineTiles& TilesForEveryFrame() {
        Game().lineTiles = std::make_unique<LineTiles>(64, 48, 0);
        // The game state owns the tiles, so the reference is good only until lineTiles is replaced
        // or reset, which TearDown also does.
        return *Game().lineTiles;
    }
};

TEST_F(GameStateTest, EachGameHasAHookIdOfItsOwn) {
    // A copy is needed because TearDown removes the hook and then sets guiHookId back to -1.
    const int32_t first = guiHookId;
    ASSERT_GE(first, 0);
    EXPECT_TRUE(kinemo::HasHooks(first));

    // A second game in the same process, as every test program starts them.
    TearDown();
    EXPECT_EQ(guiHookId, -1);
    SetUp();
    EXPECT_GE(guiHookId, 0);
    EXPECT_NE(guiHookId, first);
    EXPECT_FALSE(kinemo::HasHooks(first));
    // The new game's events reach it: Play switches the mode.
    ClickItem(ITEM_PLAY);
    EXPECT_EQ(playing, 1);
}

TEST_F(GameStateTest, ASecondGameStartsWithoutTheFirstGamesLinesRedoOrTiles) {
    DrawLine(-200, -50, 200, 50);
    // The drag is about 412 units long, beyond the ten that fix a point, so the line has three
    // vertices. Undo takes one back, which fills the redo history and still leaves a two-vertex
    // line for the tiles to draw.
    ToolbarCommand(ITEM_UNDO);
    const LineTiles& tiles = TilesForEveryFrame();
    RenderScene();
    ASSERT_GT(tiles.TilesMade(), 0u);
    ASSERT_FALSE(Game().redoHistory.empty());

    TearDown();
    SetUp();
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Game().redoHistory.empty());
    // Both outcomes are fine: no tiles yet, or new ones that have drawn nothing.
    EXPECT_TRUE(!Game().lineTiles || Game().lineTiles->TilesMade() == 0);

    // The new game draws its lines from tiles of its own.
    DrawLine(-200, -50, 200, 50);
    const LineTiles& again = TilesForEveryFrame();
    RenderScene();
    EXPECT_GT(again.TilesMade(), 0u);
}

TEST_F(GameStateTest, TilesLetGoWhileTheContextLivesHaveTheirTexturesDeletedAtTheNextFrame) {
    DrawLine(-200, -50, 200, 50);
    TilesForEveryFrame();
    RenderScene();
    // This is a reference, so the sizes read later show the current state, while the count on the
    // next line is a fixed copy.
    const auto& textures = gfx::detail::Layer().textures;
    const size_t live = textures.live.size();
    ASSERT_GT(Game().lineTiles->TileCount(), 0u);

    // The canvas's context is still there; the tiles go with the game state's reset.
    const int32_t canvasHandle = canvas;
    Game().lineTiles.reset();
    EXPECT_LT(textures.live.size(), live);
    // Textures that leave the live set wait in the doomed one: if five were live and two remain,
    // three must be waiting. OpenGL can delete them only while a context that holds them is
    // current.
    EXPECT_EQ(textures.doomed.size(), live - textures.live.size());

    // Making the context current deletes them in it.
    ASSERT_TRUE(shell->MakeCanvasCurrent(canvasHandle));
    EXPECT_TRUE(textures.doomed.empty());
}

}  // namespace
}  // namespace rundel::test
