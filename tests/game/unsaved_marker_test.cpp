// The title's unsaved marker and the word that a save went well: the rules in the core, then the
// real window's title and message line.

#include <string>

#include "game/file_commands.h"
#include "game/line_editing.h"
#include "game/line_eraser.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scripted_requesters.h"
#include "tests/game/ticking_host.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

class UnsavedMarker : public CoreGame {
  protected:
    void SetUp() override {
        CoreGame::SetUp();
        appTitle = "Rundel by Orvik - ";
        window = ticking.CreateMainWindow(appTitle, 800, 600);
        canvasFolder = folder.Path() + "/";
        untitledCount = 1;
        NameUntitled();
    }

    /// A click that draws a line of two points at world (x, y) (the view is the identity).
    static void Click(float x, float y) {
        MouseDown(1, x, y);
        MouseUp(1);
    }

    const std::string& Title() const { return ticking.windowText; }

    kinemo::testing::TempDir folder;
};

TEST_F(UnsavedMarker, FollowsEveryChangeOfTheLinesAndGoesWithSaveOpenAndNew) {
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1");
    Click(10, 10);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1*");

    ASSERT_EQ(SaveCanvas(), 1);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1");
    EXPECT_EQ(ticking.status, "Saved Untitled_1.rdc");
    const std::string saved = canvasPath;

    // Each kind of edit marks the canvas again: Undo, Redo, the eraser, a new line.
    struct Edit {
        const char* what;
        void (*apply)();
    };
    for (const Edit edit :
         {Edit{"undo", [] { Undo(); }}, Edit{"redo", [] { Redo(); }},
          Edit{"erase", [] { EraseLineAt(10, 10); }}, Edit{"draw", [] { Click(50, 50); }}}) {
        SCOPED_TRACE(edit.what);
        ASSERT_EQ(SaveCanvas(), 1);
        ASSERT_EQ(Title(), "Rundel by Orvik - Untitled_1");
        edit.apply();
        EXPECT_EQ(linesChanged, 1);
        EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1*");
    }

    // Opening the saved file: the file's lines, nothing changed. New: an empty canvas, nothing to save.
    ticking.status.clear();
    linesChanged = 0;  // as if discarded at the question
    ASSERT_EQ(OpenCanvasFile(saved), 1);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1");
    Click(20, 20);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1*");
    linesChanged = 0;
    NewCanvas();
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_2");
    EXPECT_EQ(ticking.status, "") << "only a save says so";
}

TEST_F(UnsavedMarker, AFailedSaveKeepsTheMarkerAndSaysNothingWentWell) {
    Click(10, 10);
    // A folder inside a plain file can never be made.
    ASSERT_TRUE(kinemo::testing::WriteFileBytes(folder.File("plain"), "x"));
    canvasFolder = folder.File("plain") + "/levels/";
    EXPECT_EQ(SaveCanvas(), 0);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1*");
    EXPECT_EQ(ticking.status, "");
}

TEST_F(ScriptedWindow, TheTitleMarksUnsavedLinesAndSaveSaysSoOnTheMessageLine) {
    const auto title = [this] { return shell->Window()->windowTitle().toStdString(); };
    EXPECT_EQ(title(), "Rundel by Orvik - Untitled_1");
    ActivateForKeys();
    EXPECT_EQ(title(), "Rundel by Orvik - Untitled_1") << "a frame changes nothing";
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "");

    DrawLine(0, 60, 100, 60);
    EXPECT_EQ(title(), "Rundel by Orvik - Untitled_1*");

    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(title(), "Rundel by Orvik - Untitled_1");
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "Saved Untitled_1.rdc");
    // Up for a few seconds, and the game goes on meanwhile.
    const int left = shell->Canvas()->MessageTimeLeft();
    EXPECT_GT(left, 1000);
    EXPECT_LE(left, 5000);
    EXPECT_FALSE(QApplication::activeModalWidget());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title(), "Rundel by Orvik - Untitled_1*");
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(title(), "Rundel by Orvik - Untitled_1");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // Redo: a key of no toolbar item
    EXPECT_EQ(title(), "Rundel by Orvik - Untitled_1*");

    script->saveAnswer = canvasDir.File("hill");
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(title(), "Rundel by Orvik - hill");
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "Saved hill.rdc");

    // A message goes by itself when its time is up.
    shell->ShowStatus("Short", 30);
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "Short");
    for (int i = 0; i < 40 && !shell->Canvas()->Message().isEmpty(); ++i) QTest::qWait(10);
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "");
}

}  // namespace
}  // namespace rundel::test
