#pragma once
// Writing a file without ever losing the one it replaces: the bytes go to a temporary file
// beside the target, which is renamed over the target only once every byte was written.

#include <string>

#include "platform/stream.h"

namespace kinemo {

class TSafeFileWriter {
public:
    /// Prepares to write `path`. Nothing on disk changes until Commit.
    explicit TSafeFileWriter(std::string path);
    /// Discards the temporary file unless Commit succeeded.
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    /// The stream to write into; none when the temporary file could not be created.
    const StreamPtr& Stream() const { return stream; }
    /// Flushes, closes and renames the temporary file over the target. Returns 1 when the target
    /// now holds every byte written, 0 (target untouched) otherwise.
    int Commit();

private:
    std::string target;
    std::string temp;
    StreamPtr stream;
    bool committed = false;
};

}  // namespace kinemo
