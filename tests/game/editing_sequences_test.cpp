// Sequences of editing a player runs into: a dialog opened while a button is held, Undo in the
// middle of a stroke, a held key, and opening one canvas after another.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/canvas_file.h"
#include "game/drawn_line.h"
#include "game/file_commands.h"
#include "game/render_scene.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "tests/game/damaged_canvases.h"
#include "tests/game/scripted_requesters.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

class EditingSequences : public ScriptedWindow {
  protected:
    void SetUp() override {
        ScriptedWindow::SetUp();
        ActivateForKeys();
    }

    // A key held down: one press, then `repeats` presses the keyboard repeats, then the release.
    void HoldKey(Qt::Key key, int repeats) {
        for (int i = 0; i <= repeats; ++i) QTest::simulateEvent(shell->Canvas(), true, key, Qt::NoModifier, " ", i > 0);
        QTest::simulateEvent(shell->Canvas(), false, key, Qt::NoModifier, " ", false);
    }

    QPointF origin() const { return PixelOf(0, 0); }
    TempDir dir;
};

// Each way a modal requester can open while a button is held. The requester keeps the release
// for itself, so the test sends none: the pointer then moves with no button held.
enum class Dialog { New, Open, SaveAs, FailingSave, CloseCancelled };

struct DialogCase {
    const char* what;
    Dialog dialog;
};

class DialogMidDrag : public EditingSequences, public ::testing::WithParamInterface<DialogCase> {
  protected:
    void OpenDialog(Dialog dialog) {
        switch (dialog) {
            case Dialog::New:
                Key(Qt::Key_N, Qt::ControlModifier);
                break;
            case Dialog::Open:
                Key(Qt::Key_O, Qt::ControlModifier);
                break;
            case Dialog::SaveAs:
                script->saveAnswer = "";
                Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case Dialog::FailingSave:
                WriteFileBytes(dir.File("plain"), "a file");
                canvasFolder = dir.File("plain/levels/");
                Key(Qt::Key_S, Qt::ControlModifier);
                EXPECT_EQ(script->notes.size(), 1u);
                script->notes.clear();
                break;
            case Dialog::CloseCancelled:
                shell->Window()->close();
                EXPECT_EQ(programEnded, 0);
                break;
        }
    }
};

TEST_P(DialogMidDrag, EndsTheDrawingAndThePanning) {
    linesChanged = 1;  // so that New, Open and closing ask first
    script->saveChangesAnswer = ANSWER_CANCEL;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "drawing" : "panning");
        const size_t linesBefore = lines.size();
        Press(button, origin());
        MoveHolding(button, origin() + QPointF(60, 0));
        const int32_t vertices = currentLine ? currentLine->VertCount() : 0;
        const float x = camX;

        OpenDialog(GetParam().dialog);
        EXPECT_EQ(drawing, 0);
        EXPECT_EQ(panning, 0);
        MoveHolding(Qt::NoButton, origin() + QPointF(200, 90));
        MoveHolding(Qt::NoButton, origin() + QPointF(260, 150));
        if (button == Qt::LeftButton) {
            ASSERT_TRUE(currentLine);
            EXPECT_EQ(currentLine->VertCount(), vertices) << "the line stopped growing";
            EXPECT_EQ(lines.size(), linesBefore + 1);
        } else {
            EXPECT_EQ(camX, x) << "the view stopped sliding";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Requesters, DialogMidDrag,
                         ::testing::Values(DialogCase{"NewAsksAboutUnsavedLines", Dialog::New},
                                           DialogCase{"OpenAsksAboutUnsavedLines", Dialog::Open},
                                           DialogCase{"SaveAsAsksForAName", Dialog::SaveAs},
                                           DialogCase{"AFailingSaveTellsWhy", Dialog::FailingSave},
                                           DialogCase{"ClosingTheWindowAndCancel", Dialog::CloseCancelled}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(EditingSequences, UndoDuringAStrokeEndsItFirst) {
    // Pressed and barely moved: a line of two vertices, which Undo removes whole.
    Press(Qt::LeftButton, origin());
    MoveHolding(Qt::LeftButton, origin() + QPointF(2, 0));
    ASSERT_EQ(lines.size(), 1u);
    const kinemo::ZonePtr stroke = currentLine;
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(drawing, 0);
    // The rest of the stroke edits nothing, not even the line that was taken away.
    MoveHolding(Qt::LeftButton, origin() + QPointF(120, 40));
    MoveHolding(Qt::LeftButton, origin() + QPointF(240, 80));
    Release(Qt::LeftButton, origin() + QPointF(240, 80));
    EXPECT_EQ(stroke->VertCount(), 2);
    EXPECT_TRUE(lines.empty());

    // Mid-stroke on a longer line: its last point goes, and it grows no more.
    Press(Qt::LeftButton, origin());
    for (int i = 1; i <= 4; ++i) MoveHolding(Qt::LeftButton, origin() + QPointF(20.0 * i, 0));
    const int32_t before = currentLine->VertCount();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(currentLine->VertCount(), before - 1);
    MoveHolding(Qt::LeftButton, origin() + QPointF(200, 0));
    EXPECT_EQ(currentLine->VertCount(), before - 1);
}

TEST_F(EditingSequences, HoldingSpaceSwitchesPlayOnce) {
    HoldKey(Qt::Key_Space, 7);
    EXPECT_EQ(playing, 1) << "one press, one Play";
    HoldKey(Qt::Key_Space, 6);
    EXPECT_EQ(playing, 0) << "one press, one Pause";
}

// The sled's masses and the run's figures as rundel-sim --exact prints them.
std::string SledLine(int step) {
    std::ostringstream out;
    kinemo::TAdvBody& body = *sled->ab;
    out << "{\"step\":" << step << ",\"crashed\":";
    bool attached = false;
    for (int32_t i = TSled::kFirstRiderLink; i <= body.ConMaxIndex(); ++i) attached = attached || body.ConExists(i);
    out << (attached ? 0 : 1) << ",\"masses\":[";
    bool first = true;
    char text[48];
    for (int32_t slot = 0; slot <= body.MassMaxIndex(); ++slot) {
        if (!body.MassExists(slot)) continue;
        out << (first ? "[" : ",[") << slot;
        first = false;
        std::snprintf(text, sizeof text, ",%.9g,%.9g]", static_cast<double>(body.MassGetX(slot)),
                      static_cast<double>(body.MassGetY(slot)));
        out << text;
    }
    const RunRecord& run = Game().run;
    auto stepOrNull = [](int32_t s) { return s >= 0 ? std::to_string(s) : std::string("null"); };
    char figures[160];
    std::snprintf(figures, sizeof figures, "],\"time\":%.4f,\"distance\":%.17g", StepsToSeconds(run.steps),
                  run.distance);
    out << figures << ",\"crashStep\":" << stepOrNull(run.crashStep)
        << ",\"fellOffStep\":" << stepOrNull(run.fellOffStep) << "}";
    return out.str();
}

TEST_F(EditingSequences, ACanvasPlaysAsItsFileDoesAfterOpeningAnother) {
    // Canvas A has more lines than B: after B is opened, the lines drawn next would take the
    // slots A left below B's, and the step visits zones by slot.
    std::vector<kinemo::ZonePtr> a = {DrawnLine({-300, -400, -200, -390}), DrawnLine({-300, -300, -200, -290}),
                                      DrawnLine({-300, -200, -200, -190}), DrawnLine({-300, -100, -200, -90})};
    ASSERT_TRUE(SaveCanvasFile(dir.File("a.rdc"), a));
    for (const auto& line : a) line->Free();
    // B: a slope the sled rides; the line drawn after crosses it where the sled meets both.
    std::vector<kinemo::ZonePtr> b = {DrawnLine({-150, 40, 600, 280})};
    ASSERT_TRUE(SaveCanvasFile(dir.File("b.rdc"), b));
    for (const auto& line : b) line->Free();

    for (const char* name : {"a.rdc", "b.rdc"}) {
        script->openAnswer = dir.File(name);
        ToolbarCommand(ITEM_OPEN);
    }
    ASSERT_EQ(lines.size(), 1u);
    DrawLine(100, 170, 600, 230);
    ASSERT_EQ(lines.size(), 2u);

    const int steps = 400;
    Play();
    std::string last;
    for (int step = 1; step <= steps; ++step) {
        StepGame();
        last = SledLine(step);
    }
    script->saveAnswer = dir.File("played.rdc");
    ToolbarCommand(ITEM_SAVE_AS);

    const std::string out = dir.File("sim.out");
    const std::string command = std::string(RUNDEL_SIM_BINARY) + " " + dir.File("played.rdc") + " --exact --steps " +
                                std::to_string(steps) + " --every " + std::to_string(steps) + " >" + out;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string simulated = ReadFileBytes(out);
    ASSERT_FALSE(simulated.empty());
    simulated.pop_back();  // the line's end
    EXPECT_EQ(last, simulated);
}

}  // namespace
}  // namespace rundel::test
