/*
 * Checks the file helpers in two groups. The name functions are compared with fixed texts and the
 * current working folder, and apart from finding that folder they need nothing on disk. The file
 * operations run in a temporary folder that each test makes for itself, and results are confirmed
 * by reading the files back or asking for their type.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(FileNames, ExtensionIsTheTextFromTheLastDotWhenNoSlashFollows) {
    struct Case {
        const char* name;
        const char* ext;
        const char* stripped;
    };
    const Case cases[] = {
        {"sled.kmb", ".kmb", "sled"},
        {"/levels/a.b.rdc", ".rdc", "/levels/a.b"},
        {"levels.d/canvas", "", "levels.d/canvas"},
        {"noext", "", "noext"},
        {"trailing.", ".", "trailing"},
        {"dir/.hidden", ".hidden", "dir/"},
        {"", "", ""},
        {"a.b/c.d/e", "", "a.b/c.d/e"},
    };
    for (const Case& c : cases) {
        // In each row the stripped name followed by the extension gives the whole name again, so
        // no character may be lost or kept twice.
        EXPECT_EQ(ExtractExt(c.name), c.ext) << c.name;
        EXPECT_EQ(StripExt(c.name), c.stripped) << c.name;
    }
    EXPECT_EQ(StripDir("/a/b/sled.kmb"), "sled.kmb");
    EXPECT_EQ(StripDir("sled.kmb"), "sled.kmb");
    EXPECT_EQ(StripDir("/a/b/"), "");
}

TEST(FileNames, AbsolutePathJoinsTheWorkingFolderWithoutResolvingLinks) {
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    const std::string here = cwd;
    EXPECT_EQ(AbsolutePath("x.kmb"), here + "/x.kmb");
    EXPECT_EQ(AbsolutePath("./a//b/../x.kmb"), here + "/a/x.kmb");
    EXPECT_EQ(AbsolutePath("/levels/./c.rdc"), "/levels/c.rdc");
    // Going up from the root stays at the root.
    EXPECT_EQ(AbsolutePath("/.."), "/");
    EXPECT_EQ(AbsolutePath(""), "");
    // The extension stays empty even if the working folder has a dot in its name, because a slash
    // follows that dot.
    EXPECT_EQ(ExtractExt(AbsolutePath("name")), "");
}

TEST(FileSystem, TypeCopyAndDelete) {
    TempDir dir;
    EXPECT_EQ(FileType(dir.Path()), FILE_DIRECTORY);
    EXPECT_EQ(FileType(dir.File("none")), FILE_NONE);
    EXPECT_EQ(FileType(""), FILE_NONE);
    // The explicit length keeps the zero byte inside the text; without it the string would end
    // after "x".
    ASSERT_TRUE(WriteFileBytes(dir.File("a"), std::string("x\0y", 3)));
    EXPECT_EQ(FileType(dir.File("a")), FILE_REGULAR);

    ASSERT_TRUE(WriteFileBytes(dir.File("a.bak"), "older backup"));
    EXPECT_EQ(CopyFile(dir.File("a"), dir.File("a.bak")), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("a.bak")), std::string("x\0y", 3));
    // A copy that cannot be made leaves the destination as it was.
    EXPECT_EQ(CopyFile(dir.File("none"), dir.File("a.bak")), 0);
    EXPECT_EQ(CopyFile(dir.File("a"), dir.File("no/folder/b")), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("a.bak")), std::string("x\0y", 3));

    EXPECT_EQ(DeleteFile(dir.File("a")), 1);
    EXPECT_EQ(FileType(dir.File("a")), FILE_NONE);
    EXPECT_EQ(DeleteFile(dir.File("a")), 0);
    // A folder is refused, not removed, and the next check confirms that it is still there.
    EXPECT_EQ(DeleteFile(dir.Path()), 0);
    EXPECT_EQ(FileType(dir.Path()), FILE_DIRECTORY);
}

TEST(FileSystem, AppDirIsTheFolderOfTheRunningProgram) {
    const std::string appDir = AppDir();
    ASSERT_FALSE(appDir.empty());
    EXPECT_EQ(appDir[0], '/');
    EXPECT_NE(appDir.back(), '/');
    EXPECT_EQ(FileType(appDir), FILE_DIRECTORY);
    char exe[4096];
    // readlink adds no terminating zero, so the returned length is what marks the end of the path.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(appDir + "/" + StripDir(std::string(exe, static_cast<size_t>(n))),
              std::string(exe, static_cast<size_t>(n)));
}

}  // namespace
}  // namespace kinemo
