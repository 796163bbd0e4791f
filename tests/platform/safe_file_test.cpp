/*
 * Checks that a target file changes only when a complete new version is committed. Content goes
 * through the writer's stream into a temporary file, Commit puts that file in the target's place,
 * and a writer destroyed without Commit leaves the target as it was. The tests read the target
 * back and count the directory's entries, since a leftover temporary file would raise the count.
 */
#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

using testing::ReadFileBytes;
using testing::FileSizeLimit;
using testing::TempDir;
using testing::WriteFileBytes;

int CountFiles(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(SafeFileWriter, CommitReplacesTheTargetAndKeepsItsPermissions) {
    TempDir dir;
    const std::string target = dir.File("sled.kmb");
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    // The mode is set explicitly because the one a new file gets depends on the process's umask.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    TSafeFileWriter writer(target);
    ASSERT_TRUE(writer.Stream());
    writer.Stream()->WriteString("new content");
    EXPECT_EQ(ReadFileBytes(target), "old");  // nothing changes before Commit
    EXPECT_EQ(writer.Commit(), 1);
    EXPECT_EQ(ReadFileBytes(target), "new content");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(CountFiles(dir.Path()), 1);  // no temporary file left
}

TEST(SafeFileWriter, WithoutCommitTheTargetIsUntouchedAndTheTemporaryFileGoes) {
    TempDir dir;
    const std::string target = dir.File("t");
    ASSERT_TRUE(WriteFileBytes(target, "keep me"));
    {
        TSafeFileWriter writer(target);
        ASSERT_TRUE(writer.Stream());
        writer.Stream()->WriteString("half written");
        // The target and the temporary file, which lies in the same directory.
        EXPECT_EQ(CountFiles(dir.Path()), 2);
    }
    EXPECT_EQ(ReadFileBytes(target), "keep me");
    EXPECT_EQ(CountFiles(dir.Path()), 1);

    // A new file is created only by Commit.
    {
        TSafeFileWriter writer(dir.File("fresh"));
        ASSERT_TRUE(writer.Stream());
        writer.Stream()->WriteString("x");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("fresh")));
}

TEST(SafeFileWriter, UnwritableTargetsFailWithoutHarm) {
    TempDir dir;
    TSafeFileWriter missingFolder(dir.File("no/such/dir/f"));
    EXPECT_FALSE(missingFolder.Stream());
    // Commit may be called even when no stream could be opened; it then just returns 0.
    EXPECT_EQ(missingFolder.Commit(), 0);

    // A directory in the target's place cannot be replaced by a file.
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("d")));
    TSafeFileWriter overDir(dir.File("d"));
    // The temporary file can still be created next to the directory, so the failure shows only at
    // Commit.
    ASSERT_TRUE(overDir.Stream());
    overDir.Stream()->WriteString("x");
    EXPECT_EQ(overDir.Commit(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("d")));
    // The one entry is the directory itself.
    EXPECT_EQ(CountFiles(dir.Path()), 1);
}

TEST(SafeFileWriter, AWriteThatFailsMidwayLeavesTheOldTargetIntact) {
    TempDir dir;
    const std::string target = dir.File("big.kzn");
    const std::string old(10000, 'o');
    ASSERT_TRUE(WriteFileBytes(target, old));

    int committed;
    int failed;
    {
        // The 200000 bytes cannot fit under this limit. The writer is declared later and so
        // destroyed first, and both are gone before the results are checked below.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        TSafeFileWriter writer(target);
        ASSERT_TRUE(writer.Stream());
        const std::string bytes(200000, 'n');
        writer.Stream()->WriteString(bytes);
        committed = writer.Commit();
        // The stream must outlive a failed Commit, as its error state is read afterwards.
        failed = writer.Stream()->Failed();
    }

    EXPECT_EQ(committed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_EQ(CountFiles(dir.Path()), 1);
}

}  // namespace
}  // namespace kinemo
