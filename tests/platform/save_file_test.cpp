#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::FileSizeLimit;
using testing::TempDir;
using testing::WriteFileBytes;

// A folder's content: file name -> bytes, "/" for a folder.
using Listing = std::map<std::string, std::string>;

void Lay(const TempDir& dir, const Listing& files) {
    for (const auto& [name, bytes] : files) {
        if (bytes == "/")
            ASSERT_TRUE(fs::create_directory(dir.File(name)));
        else
            ASSERT_TRUE(WriteFileBytes(dir.File(name), bytes));
    }
}

Listing List(const TempDir& dir) {
    Listing files;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        files[e.path().filename()] = e.is_directory() ? "/" : ReadFileBytes(e.path());
    return files;
}

bool WriteNew(TSaveTarget& target) {
    target.Stream()->WriteString("new");
    return true;
}

struct SequenceCase {
    const char* what;
    Listing before;
    const char* name;  // relative to the folder; "" for an empty name
    TSaveRules rules;
    SaveStep step;
    int error;
    Listing after;
};

class SaveSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SaveSequence, WritesOrKeepsWhatWasThere) {
    const SequenceCase& c = GetParam();
    TempDir dir;
    Lay(dir, c.before);
    const std::string name = *c.name ? dir.File(c.name) : std::string();
    const TSaveResult result = SaveNamedFile(name, c.rules, &WriteNew);
    EXPECT_EQ(result.step, c.step);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(static_cast<bool>(result), c.step == SaveStep::None);
    EXPECT_EQ(List(dir), c.after);
}

const TSaveRules kZoneRules{true, ".kzn"};
const TSaveRules kPlain{false, ""};

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveSequence,
    ::testing::Values(
        SequenceCase{"NewFileGetsTheExtension", {}, "a", kZoneRules, SaveStep::None, 0, {{"a.kzn", "new"}}},
        SequenceCase{"BackupOfTheReplacedFile",
                     {{"a.kzn", "old"}},
                     "a.kzn",
                     kZoneRules,
                     SaveStep::None,
                     0,
                     {{"a.kzn", "new"}, {"a.kzn.bak", "old"}}},
        SequenceCase{"NoBackupWhenNotAsked",
                     {{"a.kzn", "old"}},
                     "a.kzn",
                     {false, ".kzn"},
                     SaveStep::None,
                     0,
                     {{"a.kzn", "new"}}},
        SequenceCase{"OldNameGoesOnceTheExtendedOneIsWritten",
                     {{"a", "old"}},
                     "a",
                     kZoneRules,
                     SaveStep::None,
                     0,
                     {{"a.bak", "old"}, {"a.kzn", "new"}}},
        SequenceCase{
            "NoExtensionRuleKeepsTheName", {{"a", "old"}}, "a", kPlain, SaveStep::None, 0, {{"a", "new"}}},
        SequenceCase{"FailedBackupWritesNothing",
                     {{"a", "old"}, {"a.bak", "/"}},
                     "a",
                     kZoneRules,
                     SaveStep::Backup,
                     EISDIR,
                     {{"a", "old"}, {"a.bak", "/"}}},
        SequenceCase{"FailedRenameKeepsTheOldName",
                     {{"a", "old"}, {"a.kzn", "/"}},
                     "a",
                     {false, ".kzn"},
                     SaveStep::Commit,
                     EISDIR,
                     {{"a", "old"}, {"a.kzn", "/"}}},
        SequenceCase{"EmptyName", {}, "", kZoneRules, SaveStep::Name, ENOENT, {}},
        SequenceCase{"FolderName", {{"d", "/"}}, "d", kZoneRules, SaveStep::Name, EISDIR, {{"d", "/"}}},
        SequenceCase{
            "NameUnderAFile", {{"f", "x"}}, "f/a", kZoneRules, SaveStep::Create, ENOTDIR, {{"f", "x"}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SaveSequence, AFailedWriteReportsTheDisksReasonAndKeepsTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("a"), "old"));
    TSaveResult result;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        result = SaveNamedFile(dir.File("a"), {false, ".kzn"}, [](TSaveTarget& target) {
            target.Stream()->WriteString(std::string(100000, 'n'));
            return true;
        });
    }

    EXPECT_EQ(result.step, SaveStep::Write);
    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(List(dir), (Listing{{"a", "old"}}));
}

TEST(SaveSequence, FilesBesideAreCommittedWithTheMainFileOrNotAtAll) {
    TempDir dir;
    auto writeBoth = [&](bool complete) {
        return SaveNamedFile(dir.File("b"), {false, ".kmb"}, [&](TSaveTarget& target) {
            target.Stream()->WriteString("body");
            StreamPtr image = target.Beside(dir.File("b_img0.png"));
            if (!image) return false;
            image->WriteString("png");
            return complete;
        });
    };
    EXPECT_EQ(writeBoth(false).step, SaveStep::Write);
    EXPECT_EQ(List(dir), Listing{});
    EXPECT_TRUE(writeBoth(true));
    EXPECT_EQ(List(dir), (Listing{{"b.kmb", "body"}, {"b_img0.png", "png"}}));

    // A file beside that cannot be created stops the save before anything is committed.
    const TSaveResult blocked = SaveNamedFile(dir.File("c"), {false, ".kmb"}, [&](TSaveTarget& target) {
        target.Stream()->WriteString("body");
        return static_cast<bool>(target.Beside(dir.File("no/such/c_img0.png")));
    });
    EXPECT_EQ(blocked.step, SaveStep::Create);
    EXPECT_EQ(blocked.error, ENOENT);
    EXPECT_FALSE(fs::exists(dir.File("c.kmb")));
}

}  // namespace
}  // namespace kinemo
