#pragma once
// A fresh folder under the system's temporary directory for a test's files, removed with
// everything in it when the object goes.

#include <string>

namespace kinemo::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing "/".
    const std::string& Path() const { return path; }
    /// Path() + "/" + name.
    std::string File(const std::string& name) const { return path + "/" + name; }

  private:
    std::string path;
};

/// Every byte of a file, or an empty string when it cannot be read.
std::string ReadFileBytes(const std::string& path);
/// Writes the bytes to a file, replacing it; true on success.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace kinemo::testing
