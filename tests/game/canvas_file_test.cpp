// Canvas files without a window: the layout, a round trip, and the reader's answer to damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "game/canvas_file.h"
#include "game/line_kind.h"
#include "physics/kinemo.h"
#include "tests/game/damaged_canvases.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

using kinemo::testing::ReadFileBytes;
using kinemo::testing::TempDir;
using kinemo::testing::WriteFileBytes;

// A fresh world surrounds each test because canvas lines are zones, and making or loading one
// needs a world. The body's own line pointers go out of scope before TearDown frees that world.
class CanvasFile : public ::testing::Test {
  protected:
    void SetUp() override {
        kinemo::KinemoStartup();
        kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
    void TearDown() override { kinemo::TPhysics::Free(); }

    TempDir dir;
};

TEST_F(CanvasFile, EmptyCanvasIsTheHeaderAndAZeroCount) {
    ASSERT_TRUE(SaveCanvasFile(dir.File("empty.rdc"), {}));
    // Six letters of magic and a four-byte count make ten bytes. The length is passed explicitly
    // because a string built from the literal alone would end at the first zero byte, after
    // "CANVAS".
    EXPECT_EQ(ReadFileBytes(dir.File("empty.rdc")), std::string("CANVAS\0\0\0\0", 10));

    // The list starts with a line in it, so an empty result shows that reading replaces the
    // caller's list and does not append to it.
    std::vector<kinemo::ZonePtr> loaded{DrawnLine({0, 0, 1, 1})};
    EXPECT_TRUE(ReadCanvas(dir.File("empty.rdc"), loaded));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(CanvasFile, RoundTripKeepsLinesOrderAndLooks) {
    // The points are x, y pairs: a line of three points, one of two, and one whose two ends
    // coincide, which must survive although it has no length.
    std::vector<kinemo::ZonePtr> lines = {DrawnLine({0, 30, 12, 31, 25, 35}, 255, 0, 0),
                                          DrawnLine({-5, 80, 300, 120}, 10, 200, 30),
                                          DrawnLine({7, 7, 7, 7}, 0, 0, 255)};
    // The first line keeps the looks it was made with, so both untouched and changed settings pass
    // through the file.
    lines[1]->SetAlpha(0.25f);
    lines[1]->SetBlend(4);
    lines[1]->SetFriction(0.75f);
    lines[1]->SetColGroup(0);
    lines[2]->SetColGroup(9);
    ASSERT_TRUE(SaveCanvasFile(dir.File("three.rdc"), lines));

    std::vector<kinemo::ZonePtr> loaded;
    ASSERT_TRUE(ReadCanvas(dir.File("three.rdc"), loaded));
    // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(loaded.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const kinemo::TZone& a = *lines[i];
        const kinemo::TZone& b = *loaded[i];
        EXPECT_EQ(b.aIndex, -1) << "the reader leaves activating to the caller";
        EXPECT_EQ(b.origArea, a.origArea);
        EXPECT_EQ(b.style, a.style);
        // Compared exactly, without a tolerance: saving and loading may not round any of these
        // floats.
        EXPECT_EQ(std::vector<float>({b.red, b.green, b.blue, b.alpha, b.friction}),
                  std::vector<float>({a.red, a.green, a.blue, a.alpha, a.friction}));
        EXPECT_EQ(b.blend, a.blend);
        EXPECT_EQ(b.colGroup, a.colGroup);
        EXPECT_EQ(b.qtLevel, a.qtLevel);
    }
    // Written again, the loaded canvas is the same file byte for byte.
    EXPECT_EQ(CanvasBytes(loaded), ReadFileBytes(dir.File("three.rdc")));
}

TEST_F(CanvasFile, KindsAndTheFlagNeedTheSecondVersionOnlyWhenUsed) {
    kinemo::ZonePtr normal = DrawnLine({0, 30, 12, 31, 25, 35}, 255, 0, 0);
    kinemo::ZonePtr scenery = DrawnLine({-5, 80, 300, 120});
    SetKind(*scenery, LINE_SCENERY);
    kinemo::ZonePtr boost = DrawnLine({300, 120, 500, 160});
    SetKind(*boost, LINE_BOOST);
    // Declared outside the table because the cases hold only its address.
    const RunMoment flag = SampleFlag();
    struct Case {
        const char* name;
        std::vector<kinemo::ZonePtr> lines;
        const RunMoment* flag;
        int32_t version;
    };
    // Scenery alone stays in version 1, while a boost line or a flag is each enough for version 2,
    // the flag even with no lines at all.
    for (const Case& c : {Case{"normal and scenery", {normal, scenery}, nullptr, 1},
                          Case{"a boost line", {normal, boost, scenery}, nullptr, 2},
                          Case{"a flag", {normal}, &flag, 2}, Case{"only a flag", {}, &flag, 2}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveCanvasFile(dir.File("kinds.rdc"), c.lines, c.flag));
        const std::string bytes = ReadFileBytes(dir.File("kinds.rdc"));
        // The sixth byte of the magic tells the versions apart: S for the first, 2 for the second.
        EXPECT_EQ(bytes.substr(0, 6), c.version == 1 ? "CANVAS" : "CANVA2");

        std::vector<kinemo::ZonePtr> loaded;
        std::optional<RunMoment> loadedFlag;
        const CanvasStatus status = ReadCanvas(dir.File("kinds.rdc"), loaded, &loadedFlag);
        ASSERT_TRUE(status) << DescribeCanvasFault(status);
        EXPECT_EQ(status.version, c.version);
        ASSERT_EQ(loaded.size(), c.lines.size());
        for (size_t i = 0; i < loaded.size(); ++i) {
            EXPECT_EQ(KindOf(*loaded[i]), KindOf(*c.lines[i])) << i;
            EXPECT_EQ(loaded[i]->origArea, c.lines[i]->origArea) << i;
        }
        EXPECT_EQ(loadedFlag.has_value(), c.flag != nullptr);
        // The check above does not end the test when it fails, so both sides are tested before
        // they are dereferenced.
        if (c.flag && loadedFlag) {
            EXPECT_EQ(*loadedFlag, *c.flag);
        }
        EXPECT_EQ(CanvasBytes(loaded, loadedFlag ? &*loadedFlag : nullptr), bytes);
    }
}

TEST_F(CanvasFile, DamagedFilesAreRejectedWithNothingLeftInTheWorld) {
    // DamagedCanvases frees the zones it builds, so the count must match after every file. In
    // "damaged record" the first line is intact and the second is not, so a reader that stops
    // there must not leave the first one registered.
    const int32_t before = ActiveZones();
    for (const DamagedCanvas& c : DamagedCanvases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(dir.File("damaged.rdc"), c.bytes));
        std::vector<kinemo::ZonePtr> loaded;
        // Filled beforehand, so that finding it empty proves a failed read clears the caller's
        // flag, in version 1 files too.
        std::optional<RunMoment> flag = SampleFlag();
        const CanvasStatus status = ReadCanvas(dir.File("damaged.rdc"), loaded, &flag);
        EXPECT_EQ(status.fault, c.fault);
        EXPECT_TRUE(loaded.empty());
        EXPECT_FALSE(flag);
        EXPECT_EQ(ActiveZones(), before);
        EXPECT_FALSE(DescribeCanvasFault(status).empty());
    }
}

TEST_F(CanvasFile, PathsThatAreNoCanvasFileSayWhy) {
    std::vector<kinemo::ZonePtr> loaded;
    const CanvasStatus missing = ReadCanvas(dir.File("missing.rdc"), loaded);
    EXPECT_EQ(missing.fault, CanvasFault::CannotOpen);
    EXPECT_EQ(DescribeCanvasFault(missing), "No such file or directory");
    // A folder exists, so it gets a fault of its own, distinct from that of a missing file.
    EXPECT_EQ(ReadCanvas(dir.Path(), loaded).fault, CanvasFault::NotRegular);

    // A folder where the file should go: nothing can be written, and the reason is told.
    const CanvasStatus blocked = SaveCanvasFile(dir.Path(), {});
    EXPECT_EQ(blocked.fault, CanvasFault::CannotWrite);
    EXPECT_EQ(DescribeCanvasFault(blocked), "Is a directory");
}

// An embedded file's name opens for reading only: saving under it is refused with the reason,
// and no file of that name appears in the working folder.
TEST_F(CanvasFile, SavingUnderAnEmbeddedNameIsRefused) {
    // The working folder belongs to the whole process, so it is put back right after the save,
    // before any check and before later tests run.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const CanvasStatus refused = SaveCanvasFile("embedded::levels/mine.rdc", {});
    std::filesystem::current_path(previous);
    EXPECT_EQ(refused.fault, CanvasFault::CannotWrite);
    EXPECT_NE(DescribeCanvasFault(refused).find("built into the program"), std::string::npos)
        << DescribeCanvasFault(refused);
    // Requires the whole folder to be empty, so a partial file or a new subfolder under another
    // name would fail too.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace rundel::test
