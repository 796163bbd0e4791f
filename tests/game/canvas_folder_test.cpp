// Where canvases are kept: beside the program in a build tree, in the user's data folder for an
// installed game, with the sample tracks copied there on the first start.

#include "game/canvas_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/file_commands.h"
#include "game/toolbar_commands.h"
#include "tests/game/damaged_canvases.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scripted_requesters.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

namespace fs = std::filesystem;
using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

// File names in a folder.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(folder, error)) names.insert(e.path().filename());
    return names;
}

// A program folder with its levels/ holding two sample tracks; `writable` false takes every write
// permission from levels/, as an installed game's folder belonging to root is for everyone else.
struct ProgramFolder {
    TempDir dir;
    std::string program = dir.File("lib/rundel");
    std::string levels = program + "/levels";
    explicit ProgramFolder(bool writable) {
        fs::create_directories(levels);
        WriteFileBytes(levels + "/hill.rdc", "sample hill");
        WriteFileBytes(levels + "/jump.rdc", "sample jump");
        WriteFileBytes(levels + "/notes.txt", "not a canvas");
        if (!writable) ::chmod(levels.c_str(), 0555);
    }
    ~ProgramFolder() { ::chmod(levels.c_str(), 0755); }
};

TEST(CanvasFolder, ABuildTreeKeepsLevelsBesideTheProgram) {
    ProgramFolder writable(true);
    EXPECT_EQ(ChooseCanvasFolder(writable.program, "/nowhere", "/nowhere"), writable.levels + "/");

    // No levels/ yet in a folder that can be written: it is made at the first save.
    TempDir bare;
    EXPECT_EQ(ChooseCanvasFolder(bare.Path(), "", bare.File("home")), bare.File("levels/"));
    EXPECT_FALSE(fs::exists(bare.File("home")));
}

TEST(CanvasFolder, AnInstalledGameUsesTheUsersDataFolderWithCopiesOfTheSamples) {
    ProgramFolder installed(false);
    TempDir home;
    const std::string data = home.File("data/rundel/levels");

    // $XDG_DATA_HOME first, and the samples come along on the first start.
    ASSERT_EQ(ChooseCanvasFolder(installed.program, home.File("data"), home.Path()), data + "/");
    EXPECT_EQ(Names(data), (std::set<std::string>{"hill.rdc", "jump.rdc"}));
    EXPECT_EQ(ReadFileBytes(data + "/hill.rdc"), "sample hill");

    // Later starts copy nothing: a sample the user removed or changed stays as the user left it.
    fs::remove(data + "/jump.rdc");
    WriteFileBytes(data + "/hill.rdc", "my own hill");
    ChooseCanvasFolder(installed.program, home.File("data"), home.Path());
    EXPECT_EQ(Names(data), std::set<std::string>{"hill.rdc"});
    EXPECT_EQ(ReadFileBytes(data + "/hill.rdc"), "my own hill");

    // A data home that is not an absolute path is not used: ~/.local/share is. A canvas of a
    // sample's name already there is never replaced by the sample.
    fs::create_directories(home.File(".local/share/rundel/levels"));
    WriteFileBytes(home.File(".local/share/rundel/levels/jump.rdc"), "mine");
    EXPECT_EQ(ChooseCanvasFolder(installed.program, "relative/data", home.Path()),
              home.File(".local/share/rundel/levels/"));
    EXPECT_EQ(ReadFileBytes(home.File(".local/share/rundel/levels/jump.rdc")), "mine");

    // With nowhere else to go the program's own folder is named; saving there tells why it fails.
    EXPECT_EQ(ChooseCanvasFolder(installed.program, "", ""), installed.levels + "/");
}

// The game installed under a temporary prefix as the package lays it out, its levels/ folder
// read-only and the home a temporary folder: New, draw, Save and Open work in the user's folder.
class InstalledGame : public ScriptedWindow {};

TEST_F(InstalledGame, SavesAndOpensInTheUsersFolder) {
    TempDir prefix, home;
    const std::string install = std::string(RUNDEL_CMAKE_COMMAND) + " --install " + RUNDEL_BUILD_DIR +
                                " --component rundel --prefix " + prefix.Path() + " >" + prefix.File("log") +
                                " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadFileBytes(prefix.File("log"));
    const std::string shared = prefix.File("share/rundel/levels");
    const std::set<std::string> samples = Names(shared);
    ASSERT_FALSE(samples.empty());
    ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    // The program that draws the exports is where the game looks for it, beside its executable.
    const std::string render = prefix.File("lib/rundel/rundel-render");
    EXPECT_EQ(::access(render.c_str(), X_OK), 0);
    EXPECT_EQ(std::filesystem::canonical(prefix.File("bin/rundel-render")),
              std::filesystem::canonical(render));

    canvasFolder = ChooseCanvasFolder(prefix.File("lib/rundel"), "", home.Path());
    const std::string folder = home.File(".local/share/rundel/levels/");
    EXPECT_EQ(canvasFolder, folder);
    EXPECT_EQ(Names(folder), samples) << "the sample tracks open at once";

    untitledCount = 1;
    ToolbarCommand(ITEM_NEW);
    DrawLine(-100, 40, 200, 120);
    ToolbarCommand(ITEM_SAVE);
    EXPECT_TRUE(script->notes.empty()) << script->notes.at(0);
    const std::string saved = folder + fileName + ".rdc";
    EXPECT_EQ(ReadFileBytes(saved), CanvasBytes(lines));

    const std::vector<float> drawn = lines.at(0)->origArea;
    ToolbarCommand(ITEM_NEW);
    script->openAnswer = saved;
    ToolbarCommand(ITEM_OPEN);
    EXPECT_EQ(script->asked.back(), "open|Select canvas to open|Canvas:rdc|" + folder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->origArea, drawn);
    ToolbarCommand(ITEM_SAVE_AS);
    EXPECT_EQ(script->asked.back(), "save|Save canvas as?|Canvas:rdc|" + saved);

    EXPECT_EQ(Names(shared), samples) << "the installed folder is left alone";
    ::chmod(shared.c_str(), 0755);
}

}  // namespace
}  // namespace rundel::test
