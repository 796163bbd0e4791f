// New, Open, Save and Save As through the real window, with the requesters answered by a script.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/file_commands.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "tests/game/damaged_canvases.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scripted_requesters.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

namespace fs = std::filesystem;
using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

// Tests here put their answers into `script`, run a command, and then compare the window, the
// world and the disk with what they expect. `script->asked` collects the questions the requesters
// got and `script->notes` the messages shown, so an empty list proves that the player was not
// bothered.
class FileCommands : public ScriptedWindow {
  protected:
    /// A line drawn by the player: it is in the world and the canvas has unsaved changes.
    void Draw(std::vector<float> points) {
        // The line goes straight into `lines` without a mouse stroke, so the unsaved mark has to
        // be set by hand. The points are x, y pairs: {0, 30, 100, 60} runs from (0, 30) to (100,
        // 60).
        lines.push_back(DrawnLine(std::move(points), 40, 40, 40));
        linesChanged = 1;
    }

    std::string Title() const { return shell->Window()->windowTitle().toStdString(); }

    // Has to be a different folder from CanvasFolder(): the replace cases need two canvases of the
    // same name in two places.
    TempDir dir;
};

TEST_F(FileCommands, NewClearsTheCanvasAndCountsTheTitleOn) {
    Draw({0, 30, 100, 60});
    linesChanged = 0;  // saved, so nothing is asked
    // New empties `lines`, so the test keeps its own handle to look at the line afterwards.
    const kinemo::ZonePtr drawn = lines[0];
    // Started so that New has a run to end; without it the check of `playing` below would prove
    // nothing.
    Play();
    ToolbarCommand(ITEM_NEW);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(currentLine);
    EXPECT_EQ(drawn->aIndex, -1) << "a cleared line no longer collides";
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_2");
    ToolbarCommand(ITEM_NEW);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_3");
    EXPECT_TRUE(script->asked.empty());
}

TEST_F(FileCommands, SaveAsThenOpenBringsTheLinesAndTheNameBack) {
    Draw({0, 30, 100, 60, 150, 90});
    Draw({-50, 200, 400, 260});
    script->saveAnswer = dir.File("hill");  // typed without extension
    ToolbarCommand(ITEM_SAVE_AS);
    // The script records a requester as kind, title, file type and proposed path joined by bars,
    // so one comparison covers them all. at(0) throws if nothing was asked, where [0] would read
    // past the end.
    EXPECT_EQ(script->asked.at(0), "save|Save canvas as?|Canvas:rdc|" + CanvasFolder() + "Untitled_1.rdc");
    ASSERT_TRUE(fs::exists(dir.File("hill.rdc")));
    EXPECT_FALSE(fs::exists(dir.File("hill")));
    EXPECT_EQ(Title(), "Rundel by Orvik - hill");
    EXPECT_EQ(linesChanged, 0);
    // A copy, because New and Open below replace the contents of `lines`. The later comparison is
    // exact, so the coordinates must come back from the file without any rounding.
    const std::vector<float> first = lines[0]->origArea;

    // Clears the canvas first, so that the two lines found after Open can only have come from the
    // file.
    ToolbarCommand(ITEM_NEW);
    ASSERT_TRUE(lines.empty());
    Play();
    script->openAnswer = dir.File("hill.rdc");
    ToolbarCommand(ITEM_OPEN);
    EXPECT_EQ(script->asked.back(), "open|Select canvas to open|Canvas:rdc|" + CanvasFolder());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->origArea, first);
    // An index of 0 or more means that the line takes part in collisions; a cleared line has -1.
    EXPECT_GE(lines[1]->aIndex, 0);
    EXPECT_EQ(playing, 0) << "a successful Open enters editing mode";
    EXPECT_EQ(Title(), "Rundel by Orvik - hill");
    EXPECT_TRUE(script->notes.empty());
}

TEST_F(FileCommands, DamagedOrCancelledOpenLeavesEverythingAsItWas) {
    Draw({0, 30, 100, 60});
    // With changes pending, Open would ask about them before it reached the file requester.
    linesChanged = 0;
    Play();
    const std::vector<kinemo::ZonePtr> before = lines;
    // Kept to notice a refused Open that rebuilds the sled although the run goes on.
    const kinemo::AdvBodyPtr body = sled->ab;
    const std::string title = Title();

    auto unchanged = [&] {
        EXPECT_EQ(lines, before);
        EXPECT_GE(lines[0]->aIndex, 0);
        EXPECT_EQ(playing, 1);
        EXPECT_EQ(sled->ab, body);
        EXPECT_EQ(Title(), title);
        // The one zone is the line drawn above. A load that put some lines into the world before
        // it met the damage, and did not take them out again, would raise the count.
        EXPECT_EQ(ActiveZones(), 1) << "nothing of the file stays in the world";
    };

    script->openAnswer = "";  // cancelled
    ToolbarCommand(ITEM_OPEN);
    unchanged();
    EXPECT_TRUE(script->notes.empty());

    for (const DamagedCanvas& c : DamagedCanvases()) {
        SCOPED_TRACE(c.name);
        // Emptied for each damaged file, so that the single note expected below belongs to this
        // one.
        script->notes.clear();
        script->openAnswer = dir.File(std::string(c.name) + ".rdc");
        ASSERT_TRUE(WriteFileBytes(script->openAnswer, c.bytes));
        ToolbarCommand(ITEM_OPEN);
        unchanged();
        ASSERT_EQ(script->notes.size(), 1u);
        EXPECT_NE(script->notes[0].find(script->openAnswer), std::string::npos) << script->notes[0];
    }
}

TEST_F(FileCommands, ACanvasGivenAtStartOpensOrSaysWhyNot) {
    // What "rundel PATH.rdc" does once the window is up.
    Draw({0, 30, 100, 60});
    script->saveAnswer = dir.File("given.rdc");
    ToolbarCommand(ITEM_SAVE_AS);
    ToolbarCommand(ITEM_NEW);
    // Called directly, without a requester: the result is 1 when the canvas opened and 0 when it
    // did not.
    EXPECT_EQ(OpenCanvasFile(dir.File("given.rdc")), 1);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(Title(), "Rundel by Orvik - given");

    ToolbarCommand(ITEM_NEW);
    EXPECT_EQ(OpenCanvasFile(dir.File("missing.rdc")), 0);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(script->notes.size(), 1u);
    EXPECT_EQ(script->notes[0],
              "Could not open \"" + dir.File("missing.rdc") + "\": " + std::strerror(ENOENT) + ".");
}

TEST_F(FileCommands, FailedSaveKeepsTheOldFileTheTitleAndTheChanges) {
    const std::string path = dir.File("old.rdc");
    ASSERT_TRUE(WriteFileBytes(path, "the old canvas"));
    std::vector<float> points;
    // Runs from (0, 30) through (11, 31) to (4389, 429). The 800 floats take 3200 bytes in memory,
    // chosen long so that the canvas outgrows the 1024 bytes allowed below and the write fails
    // partway.
    for (int i = 0; i < 400; ++i) points.insert(points.end(), {i * 11.0f, 30.0f + i});
    Draw(points);

    script->saveAnswer = path;
    {
        // The limit lives in its own block, so it ends before the checks and whatever they or the
        // test framework write.
        kinemo::testing::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        ToolbarCommand(ITEM_SAVE_AS);
    }

    EXPECT_EQ(ReadFileBytes(path), "the old canvas");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
    ASSERT_EQ(script->notes.size(), 1u);
    EXPECT_EQ(script->notes[0], "Could not save \"" + path + "\": " + std::strerror(EFBIG) + ".");
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1");
    EXPECT_EQ(linesChanged, 1);
}

TEST_F(FileCommands, SaveAsWritesThroughALinkAndRefusesAPipeWithItsReason) {
    Draw({0, 30, 100, 60});
    ASSERT_TRUE(WriteFileBytes(dir.File("kept.rdc"), "the old canvas"));
    // The link's target is relative, so it is looked up in the link's own folder, `dir`.
    fs::create_symlink("kept.rdc", dir.File("link.rdc"));
    script->saveAnswer = dir.File("link.rdc");
    ToolbarCommand(ITEM_SAVE_AS);
    // Both checks are needed: a save that renamed a finished file over the typed name would turn
    // the link into a plain file and leave kept.rdc with its old bytes.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.rdc")));
    EXPECT_EQ(ReadFileBytes(dir.File("kept.rdc")), CanvasBytes(lines));
    EXPECT_TRUE(script->notes.empty());

    // A pipe is no file: the save fails at once, says so, and leaves everything as it was.
    ASSERT_EQ(::mkfifo(dir.File("pipe.rdc").c_str(), 0600), 0);
    Draw({5, 35, 105, 65});
    script->saveAnswer = dir.File("pipe.rdc");
    // Nothing reads from this pipe. An ordinary open for writing waits for a reader, so a save
    // that tried it would hang here instead of failing.
    ToolbarCommand(ITEM_SAVE_AS);
    EXPECT_TRUE(fs::is_fifo(dir.File("pipe.rdc")));
    ASSERT_EQ(script->notes.size(), 1u);
    EXPECT_EQ(script->notes[0], "Could not save \"" + dir.File("pipe.rdc") +
                                    "\": the name leads to a pipe, a socket or a device, not a file.");
    // The title keeps the name from the last save that worked, and that is the link's name, not
    // the name of the file behind it.
    EXPECT_EQ(Title(), "Rundel by Orvik - link");
    EXPECT_EQ(linesChanged, 1);
}

TEST_F(FileCommands, ACanvasAskingForADeepQuadtreeOpensAndUndoesQuickly) {
    // A line whose record asks for level 40: every vertex taken back rebuilds its tree at the
    // level it stores, which must stay within the cap instead of exhausting the machine.
    std::vector<float> points;
    for (int i = 0; i < 40; ++i) points.insert(points.end(), {i * 25.0f, 30.0f + (i % 3) * 7});
    Draw(points);
    lines[0]->CalcQuadTree(40);
    script->saveAnswer = dir.File("deep.rdc");
    ToolbarCommand(ITEM_SAVE_AS);
    ToolbarCommand(ITEM_NEW);
    script->openAnswer = dir.File("deep.rdc");
    ToolbarCommand(ITEM_OPEN);
    ASSERT_EQ(lines.size(), 1u);
    // The level asked for survives saving and loading unchanged, so the cap has to act where the
    // tree is built and not on the stored number.
    EXPECT_EQ(lines[0]->GetQTLevel(), 40);
    // Undo takes one vertex at a time and removes a line of two vertices whole, so 40 vertices
    // need 38 + 1 = 39 rounds. The bound of 60 makes an Undo that does nothing fail the test
    // rather than loop forever.
    for (int undo = 0; undo < 60 && !lines.empty(); ++undo) ToolbarCommand(ITEM_UNDO);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(script->notes.empty());
}

TEST_F(FileCommands, SaveWritesIntoTheCanvasFolderAndMakesIt) {
    // Neither `made` nor `levels` exists yet, so Save has to make both. The slash at the end
    // matters, since file names are appended directly to the folder.
    canvasFolder = dir.File("made/levels/");
    Draw({0, 30, 100, 60});
    ToolbarCommand(ITEM_SAVE);
    EXPECT_EQ(ReadFileBytes(CanvasFolder() + "Untitled_1.rdc"), CanvasBytes(lines));
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1");
    EXPECT_EQ(linesChanged, 0);

    // Answering Save to the question saves under the current name before New goes on.
    fileName = "renamed";
    Draw({5, 35, 105, 65});
    // Taken before New, which saves these lines and then empties the list.
    const std::string drawnSecond = CanvasBytes(lines);
    script->saveChangesAnswer = ANSWER_SAVE;
    ToolbarCommand(ITEM_NEW);
    EXPECT_EQ(ReadFileBytes(CanvasFolder() + "renamed.rdc"), drawnSecond);
    // Just one question: renamed.rdc does not exist yet, so no replace question follows.
    EXPECT_EQ(script->asked, std::vector<std::string>{"Save changes to renamed?"});
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_2");
    EXPECT_TRUE(script->notes.empty());
}

TEST_F(FileCommands, AFolderThatCannotBeMadeIsNamedAsTheCause) {
    ASSERT_TRUE(WriteFileBytes(dir.File("plain"), "a file, not a folder"));
    // A plain file stands where a folder is needed, so making `levels` below it fails with
    // ENOTDIR.
    canvasFolder = dir.File("plain/levels/");
    Draw({0, 30, 100, 60});
    ToolbarCommand(ITEM_SAVE);
    ASSERT_EQ(script->notes.size(), 1u);
    EXPECT_EQ(script->notes[0], "Could not save \"" + canvasFolder + "Untitled_1.rdc\": the folder \"" +
                                    canvasFolder + "\" could not be made: " + std::strerror(ENOTDIR) + ".");
    EXPECT_EQ(linesChanged, 1);
}

TEST_F(FileCommands, UntitledNamesSkipCanvasesThatExist) {
    // As at the start of a later run: yesterday's Untitled_1 and Untitled_2 are there.
    ASSERT_TRUE(WriteFileBytes(CanvasFolder() + "Untitled_1.rdc", "yesterday"));
    // A link that leads nowhere still takes the name. A check that follows links would report
    // Untitled_2 as free, so the link itself has to be looked for.
    fs::create_symlink("nowhere.rdc", CanvasFolder() + "Untitled_2.rdc");
    // Sets the count back, because the fixture's window has already taken a name by now.
    untitledCount = 1;
    NameUntitled();
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_3");
    ToolbarCommand(ITEM_NEW);
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_4");
}

// Each case starts from a file that the save would replace and that the canvas did not come from:
// the question comes first, No keeps the old bytes, and Yes replaces them.
struct ReplaceCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* what;
    bool saveAs;        // Save As of a name typed without extension, or else Save
    bool openedElsewhere;  // the canvas comes from a file of that name in another folder
};

class ReplaceQuestion : public FileCommands, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceQuestion, ComesFirstAndNoKeepsTheOldFile) {
    const ReplaceCase& c = GetParam();
    const std::string target = CanvasFolder() + (c.saveAs            ? "long_run.rdc"
                                                 : c.openedElsewhere ? "a.rdc"
                                                                     : "Untitled_1.rdc");
    if (c.openedElsewhere) {
        Draw({0, 30, 100, 60});
        script->saveAnswer = dir.File("a.rdc");
        ToolbarCommand(ITEM_SAVE_AS);
        ASSERT_EQ(Title(), "Rundel by Orvik - a");
    }
    // Written after the canvas was named: another run of the game, or a sample track.
    ASSERT_TRUE(WriteFileBytes(target, "the old canvas"));
    Draw({5, 35, 105, 65});
    // Drops the question from the Save As above, so that the indices below count from this save.
    script->asked.clear();

    // No has to come before Yes: it leaves the old file and the unsaved changes in place, which
    // the Yes round then starts from.
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        script->replaceAnswer = answer;
        script->saveAnswer = c.saveAs ? CanvasFolder() + "long_run" : "";  // Save As after No: cancelled
        ToolbarCommand(c.saveAs ? ITEM_SAVE_AS : ITEM_SAVE);
        const std::string question = "Replace " + kinemo::StripDir(target) + "?";
        ASSERT_GE(script->asked.size(), 1u);
        // Save As records its file requester first, which puts the replace question at index 1;
        // Save asks it straight away, at index 0.
        EXPECT_EQ(script->asked[c.saveAs ? 1 : 0], question);
        if (answer) {
            EXPECT_EQ(ReadFileBytes(target), CanvasBytes(lines));
            EXPECT_EQ(linesChanged, 0);
        } else {
            EXPECT_EQ(ReadFileBytes(target), "the old canvas");
            EXPECT_EQ(linesChanged, 1);
            // No on Save goes on as Save As.
            if (!c.saveAs) {
                EXPECT_EQ(script->asked.back().rfind("save|Save canvas as?", 0), 0u);
            }
        }
        script->asked.clear();
    }
    // Written once, the file is the canvas's own: saving again asks nothing.
    Draw({9, 39, 109, 69});
    ToolbarCommand(ITEM_SAVE);
    // `fileName` is the name the canvas took: after Save As it is long_run, otherwise the one it
    // had before.
    EXPECT_EQ(ReadFileBytes(CanvasFolder() + fileName + ".rdc"), CanvasBytes(lines));
    EXPECT_TRUE(script->asked.empty()) << script->asked[0];
    EXPECT_TRUE(script->notes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceQuestion,
                         ::testing::Values(ReplaceCase{"FreshUntitledAfterARestart", false, false},
                                           ReplaceCase{"CanvasOpenedFromAnotherFolder", false, true},
                                           ReplaceCase{"SaveAsOfANameWhoseCanvasExists", true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FileCommands, UnsavedLinesAreAskedForAndCancelKeepsEverything) {
    Draw({0, 30, 100, 60});
    script->saveChangesAnswer = ANSWER_CANCEL;
    for (int32_t item : {ITEM_NEW, ITEM_OPEN}) ToolbarCommand(item);
    shell->Window()->close();
    // One question each from New, Open and closing the window. Had Open gone on after Cancel, an
    // entry starting with "open|" would be among them.
    EXPECT_EQ(script->asked, std::vector<std::string>(3, "Save changes to Untitled_1?"))
        << "Open asks before its file requester, and Cancel stops there";
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_GE(lines[0]->aIndex, 0);
    EXPECT_EQ(linesChanged, 1);
    // The star does not simply mirror `linesChanged`: after a failed save the title is expected
    // without it, although the changes are still unsaved.
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_1*");
    EXPECT_EQ(programEnded, 0);
    EXPECT_TRUE(kinemo::currentWorld);
    EXPECT_TRUE(shell->Window()->isVisible());

    // Discard goes on without saving; closing then ends the program.
    script->saveChangesAnswer = ANSWER_DISCARD;
    ToolbarCommand(ITEM_NEW);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Title(), "Rundel by Orvik - Untitled_2");
    Draw({0, 30, 100, 60});
    shell->Window()->close();
    EXPECT_EQ(programEnded, 1);
    // The three cancelled questions, plus one each for the New and the closing that were answered
    // with Discard.
    EXPECT_EQ(script->asked.size(), 5u);
}

}  // namespace
}  // namespace rundel::test
