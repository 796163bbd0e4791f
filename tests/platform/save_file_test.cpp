/*
 * Saves into real temporary folders through SaveNamedFile and compares the whole folder listing
 * afterwards, so a stray leftover file or a lost backup fails a case just as a wrong result does.
 * Two tables drive it: one lays the plain files and folders named by the case, the other starts
 * from a fixed set of links, pipes and a socket. Each case lays a fresh TempDir, saves once with
 * WriteNew and lists the folder again. The last two tests bring writers of their own, for a write
 * that fails and for extra files saved along with the main one.
 */
#include "platform/save_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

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

// A failed ASSERT in here returns from this helper alone: the calling test goes on and compares a
// half-laid folder. The map yields names in sorted order, which puts a folder before anything
// inside it.
void Lay(const TempDir& dir, const Listing& files) {
    for (const auto& [name, bytes] : files) {
        if (bytes == "/")
            ASSERT_TRUE(fs::create_directory(dir.File(name)));
        else
            ASSERT_TRUE(WriteFileBytes(dir.File(name), bytes));
    }
}

// Looks one level deep: what a folder holds is left out. is_directory follows links, so a link to
// a folder would show as "/" too; ListAll is the one that tells links apart.
Listing List(const TempDir& dir) {
    Listing files;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        files[e.path().filename()] = e.is_directory() ? "/" : ReadFileBytes(e.path());
    return files;
}

// These are the bytes the tables expect as "new". Returning true says the content is complete; a
// writer that returns false makes the save fail.
bool WriteNew(TSaveTarget& target) {
    target.Stream()->WriteString("new");
    return true;
}

struct SequenceCase {
    // Becomes the test's name through the lambda that ends the table, so it has to be unique there
    // and made of letters, digits and underscores.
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
    // An empty name is passed on as it is. Joined to the folder it would no longer be empty, and
    // the EmptyName case would test something else.
    const std::string name = *c.name ? dir.File(c.name) : std::string();
    const TSaveResult result = SaveNamedFile(name, c.rules, &WriteNew);
    EXPECT_EQ(result.step, c.step);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(static_cast<bool>(result), c.step == SaveStep::None);
    EXPECT_EQ(List(dir), c.after);
}

// The first field asks for a backup of the file being replaced, the second is the extension a name
// gets when it lacks it: "a" is saved as "a.kzn", while "a.kzn" stays as it is.
const TSaveRules kZoneRules{true, ".kzn"};
const TSaveRules kPlain{false, ""};

// Saving "a" with kZoneRules writes a.kzn, keeps the old content as a.bak, named after the file
// that was there, and then a itself goes. Failures must leave the folder as it was. With a folder
// at a.bak the backup fails and no a.kzn appears; with a folder at a.kzn the name is refused
// before the backup, so no a.bak appears.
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
        SequenceCase{"ExtendedNameIsAFolder",
                     {{"a", "old"}, {"a.kzn", "/"}},
                     "a",
                     kZoneRules,
                     SaveStep::Name,
                     EISDIR,
                     {{"a", "old"}, {"a.kzn", "/"}}},
        SequenceCase{"EmptyName", {}, "", kZoneRules, SaveStep::Name, ENOENT, {}},
        SequenceCase{"FolderName", {{"d", "/"}}, "d", kZoneRules, SaveStep::Name, EISDIR, {{"d", "/"}}},
        SequenceCase{
            "NameUnderAFile", {{"f", "x"}}, "f/a", kZoneRules, SaveStep::Create, ENOTDIR, {{"f", "x"}}}),
    [](const auto& info) { return std::string(info.param.what); });

// Names that lead to something other than a regular file. Each is laid in a fresh folder; a
// case lists what the folder holds afterwards, with links as "@target", pipes as "|", sockets as
// "=" and folders as "/". No case points at a real device: a save that went wrong would replace it.
struct TargetCase {
    const char* what;
    const char* name;
    TSaveRules rules;
    SaveStep step;
    // Stays 0 for SaveStep::NotAFile as well as for success: no errno value goes with that
    // refusal.
    int error;
    // Holds the changes against what LaySpecial lays, which SpecialsAnd merges into the full
    // listing. {} demands that nothing changed.
    Listing after;
};

// A link's target is relative to the link's own folder: "target" in real/target.kzn means
// real/target, while link.kmb needs the real/ part. A link can be made before its target exists or
// without one, which gives the loop and the dangling link.
void LaySpecial(const TempDir& dir) {
    ASSERT_TRUE(fs::create_directory(dir.File("real")));
    ASSERT_TRUE(WriteFileBytes(dir.File("real/target.kmb"), "old"));
    ASSERT_TRUE(WriteFileBytes(dir.File("real/target"), "old"));
    fs::create_symlink("target", dir.File("real/target.kzn"));
    fs::create_symlink("real/target.kmb", dir.File("link.kmb"));
    fs::create_symlink("real/target.kmb", dir.File("plain"));
    fs::create_symlink("real/missing.kmb", dir.File("dangling.kmb"));
    fs::create_symlink("loop2.kmb", dir.File("loop1.kmb"));
    fs::create_symlink("loop1.kmb", dir.File("loop2.kmb"));
    fs::create_symlink("real", dir.File("folderlink"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.kmb").c_str(), 0600), 0);
    fs::create_symlink("pipe.kmb", dir.File("pipelink.kmb"));
    // A bound UNIX socket leaves its node in the folder once closed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = dir.File("sock.kmb");
    // Strictly less leaves room for the terminating zero, which addr{} has already put there. A
    // temporary path that is too long stops here instead of overrunning the array.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::copy(path.begin(), path.end(), addr.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// Everything below the folder, links not followed.
void ListInto(const fs::path& top, const fs::path& folder, Listing& files) {
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(top);
        // Describes the entry itself, not what it leads to. A link to a folder is therefore
        // recorded as a link and not descended into, and the loop is never followed.
        const fs::file_status st = fs::symlink_status(e.path());
        if (fs::is_symlink(st)) {
            files[name] = "@" + fs::read_symlink(e.path()).string();
        } else if (fs::is_fifo(st)) {
            // Pipes have to be sorted out before the read at the end: opening one for reading
            // blocks until a writer comes, and the test would hang.
            files[name] = "|";
        } else if (fs::is_socket(st)) {
            files[name] = "=";
        } else if (fs::is_directory(st)) {
            files[name] = "/";
            // Names stay relative to top at any depth, so the nested file is listed as
            // real/target.kmb.
            ListInto(top, e.path(), files);
        } else {
            files[name] = ReadFileBytes(e.path());
        }
    }
}

Listing ListAll(const TempDir& dir) {
    Listing files;
    ListInto(dir.Path(), dir.Path(), files);
    return files;
}

// The base list mirrors LaySpecial and has to be changed together with it, or the comparisons fail
// for entries no case is about.
Listing SpecialsAnd(const Listing& changes) {
    Listing files{{"real", "/"},
                  {"real/target.kmb", "old"},
                  {"real/target", "old"},
                  {"real/target.kzn", "@target"},
                  {"link.kmb", "@real/target.kmb"},
                  {"plain", "@real/target.kmb"},
                  {"dangling.kmb", "@real/missing.kmb"},
                  {"loop1.kmb", "@loop2.kmb"},
                  {"loop2.kmb", "@loop1.kmb"},
                  {"folderlink", "@real"},
                  {"pipe.kmb", "|"},
                  {"pipelink.kmb", "@pipe.kmb"},
                  {"sock.kmb", "="}};
    for (const auto& [name, bytes] : changes) {
        // Empty bytes mean the entry is gone, as in {"plain", ""}. A file expected to exist with
        // no content can't be written this way.
        if (bytes.empty())
            files.erase(name);
        else
            files[name] = bytes;
    }
    return files;
}

class SaveTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(SaveTargets, WriteThroughLinksAndRefuseWhatIsNotAFile) {
    const TargetCase& c = GetParam();
    TempDir dir;
    LaySpecial(dir);
    const TSaveResult result = SaveNamedFile(dir.File(c.name), c.rules, &WriteNew);
    EXPECT_EQ(result.step, c.step);
    EXPECT_EQ(result.error, c.error);
    // Asked of successful saves too, so SaveStep::None must also yield some text.
    EXPECT_FALSE(DescribeSaveFailure(result).empty());
    EXPECT_EQ(ListAll(dir), SpecialsAnd(c.after));
}

const TSaveRules kBodyRules{true, ".kmb"};

// The backup lands beside the file that is really written: link.kmb leads to real/target.kmb, so
// the old bytes go to real/target.kmb.bak and not to link.kmb.bak.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTargets,
    ::testing::Values(
        TargetCase{"LinkIsWrittenThroughAndStays",
                   "link.kmb",
                   kBodyRules,
                   SaveStep::None,
                   0,
                   {{"real/target.kmb", "new"}, {"real/target.kmb.bak", "old"}}},
        // The name has no extension: the old name gives way to the extended one, as for a file,
        // but what goes is the link, not the file it named.
        TargetCase{"LinkWithoutExtension",
                   "plain",
                   kBodyRules,
                   SaveStep::None,
                   0,
                   {{"plain", ""}, {"plain.kmb", "new"}, {"real/target.kmb.bak", "old"}}},
        // The extended name is a link back to the file the name as given is: that file is
        // written, and nothing is deleted after.
        TargetCase{"ExtendedNameLinksToTheGivenFile",
                   "real/target",
                   {true, ".kzn"},
                   SaveStep::None,
                   0,
                   {{"real/target", "new"}, {"real/target.bak", "old"}, {"real/target.kzn", "@target"}}},
        TargetCase{"DanglingLink", "dangling.kmb", kBodyRules, SaveStep::Name, ENOENT, {}},
        TargetCase{"LinkLoop", "loop1.kmb", kBodyRules, SaveStep::Name, ELOOP, {}},
        TargetCase{"LinkToAFolder", "folderlink", {false, ""}, SaveStep::Name, EISDIR, {}},
        TargetCase{"Folder", "real", kBodyRules, SaveStep::Name, EISDIR, {}},
        TargetCase{"Pipe", "pipe.kmb", kBodyRules, SaveStep::NotAFile, 0, {}},
        TargetCase{"PipeWithoutBackup", "pipe.kmb", {false, ".kmb"}, SaveStep::NotAFile, 0, {}},
        TargetCase{"LinkToAPipe", "pipelink.kmb", kBodyRules, SaveStep::NotAFile, 0, {}},
        TargetCase{"Socket", "sock.kmb", kBodyRules, SaveStep::NotAFile, 0, {}},
        // The extension leads to a pipe: refused before the backup of the name as given.
        TargetCase{"ExtendedNameIsAPipe", "pipe", kBodyRules, SaveStep::NotAFile, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Shares the suite name with the table above without a clash, because the table's tests run under
// the prefix "Cases/".
TEST(SaveSequence, AFailedWriteReportsTheDisksReasonAndKeepsTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("a"), "old"));
    TSaveResult result;
    {
        // The limit lasts for this block only, so the listing and the checks after it run without
        // it. 100000 bytes against 4096 make the write fail partway.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        // The writer ignores the failed write and returns true, so the save has to notice the
        // stream's failure by itself.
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
            // Takes a full path and uses it unchanged: the .kmb rule applies to the main name
            // alone. It gives null when the file can't be created.
            StreamPtr image = target.Beside(dir.File("b_img0.png"));
            if (!image) return false;
            image->WriteString("png");
            return complete;
        });
    };
    // Both streams were written in full here, yet returning false must leave neither file behind.
    EXPECT_EQ(writeBoth(false).step, SaveStep::Write);
    EXPECT_EQ(List(dir), Listing{});
    EXPECT_TRUE(writeBoth(true));
    EXPECT_EQ(List(dir), (Listing{{"b.kmb", "body"}, {"b_img0.png", "png"}}));

    // A file beside that cannot be created stops the save before anything is committed.
    const TSaveResult blocked = SaveNamedFile(dir.File("c"), {false, ".kmb"}, [&](TSaveTarget& target) {
        target.Stream()->WriteString("body");
        return static_cast<bool>(target.Beside(dir.File("no/such/c_img0.png")));
    });
    // The writer returned false here as well, but the step is Create and not Write: the failure
    // recorded by Beside, with its errno, takes precedence.
    EXPECT_EQ(blocked.step, SaveStep::Create);
    EXPECT_EQ(blocked.error, ENOENT);
    EXPECT_FALSE(fs::exists(dir.File("c.kmb")));
}

}  // namespace
}  // namespace kinemo
