// Names of files built into the program ("embedded::...") open read-only: every save by name
// refuses them, with a reason, and writes nothing. The tests run in a temporary working folder,
// where a save that took such a name for a path would leave its file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "physics/kinemo.h"
#include "platform/save_file.h"
#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

namespace fs = std::filesystem;

// Makes a fresh folder the working folder for the test's time.
class InTempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(dir.Path());
    }
    void TearDown() override { fs::current_path(previous); }
    bool FolderIsEmpty() const { return fs::is_empty(dir.Path()); }

    testing::TempDir dir;
    fs::path previous;
};

const char* const kEmbeddedNames[] = {"embedded::media/sled.kmb", "embedded::new", "embedded::", "embedded::a/b.kzn"};

TEST_F(InTempFolder, ANamedSaveRefusesEmbeddedNamesAndSaysWhy) {
    for (const char* name : kEmbeddedNames) {
        bool asked = false;
        const TSaveResult result = SaveNamedFile(name, {true, ".kzn"}, [&](TSaveTarget&) { return asked = true; });
        EXPECT_EQ(result.step, SaveStep::Embedded) << name;
        EXPECT_FALSE(result) << name;
        EXPECT_FALSE(asked) << name << ": refused before anything is written";
    }
    EXPECT_TRUE(FolderIsEmpty());
    const std::string reason = DescribeSaveFailure({SaveStep::Embedded, 0});
    EXPECT_NE(reason.find("built into the program"), std::string::npos) << reason;
    EXPECT_NE(reason.find("embedded::"), std::string::npos) << reason;

    // A path that merely holds the prefix further on is an ordinary file.
    EXPECT_TRUE(SaveNamedFile("./embedded::x", {}, [](TSaveTarget& t) { return t.Stream()->WriteString("x"), true; }));
    EXPECT_TRUE(fs::exists(dir.File("embedded::x")));
}

TEST_F(InTempFolder, ZonesAndBodiesSaveNothingUnderEmbeddedNames) {
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    auto body = TAdvBody::Load("embedded::media/sled.kmb", 0);
    ASSERT_TRUE(body);
    for (const char* name : kEmbeddedNames) {
        EXPECT_EQ(SaveZoneFile(*zone, name, 1, 0).step, SaveStep::Embedded) << name;
        EXPECT_EQ(SaveBodyFile(*body, name, 1, 0).step, SaveStep::Embedded) << name;
        zone->Save(std::string(name), 1, 1);
        body->Save(std::string(name), 1, 1);
    }
    EXPECT_TRUE(FolderIsEmpty());
    // The embedded file itself is unchanged: the body still loads from it.
    EXPECT_TRUE(TAdvBody::Load("embedded::media/sled.kmb", 0));
    TPhysics::Free();
}

}  // namespace
}  // namespace kinemo
