/*
 * Gives a test its own folder on disk and reads or writes whole files as raw bytes. A folder that
 * could not be made leaves the path empty, which the destructor takes as nothing to remove.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kinemo::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kinemo-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern then
    // holds the real name.
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempDir::~TempDir() {
    if (path.empty()) return;
    std::error_code ignored;
    // Tests may leave read-only folders behind; give write access back so everything goes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
        // The iterator enters a folder only when it advances, so access granted here already
        // counts for the descent.
        if (entry.is_directory(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the result is taken lets a write that fails only at the disk, as when it is
    // full, turn the result false.
    return static_cast<bool>(out.flush());
}

}  // namespace kinemo::testing
