#pragma once
// Writing a file without ever losing the one it replaces: the bytes go to a temporary file
// beside the target, which is renamed over the target only once every byte was written.

#include <string>

#include "platform/stream.h"

namespace kinemo {

/// The step of saving a file that failed.
enum class SaveStep {
    None,      ///< nothing failed: the file was written
    Name,      ///< the name is empty, names a folder, or is a link that leads nowhere or in a circle
    NotAFile,  ///< the name leads to a pipe, a socket or a device
    Backup,    ///< the existing file could not be copied to its ".bak"
    Create,    ///< the temporary file could not be created
    Write,     ///< the bytes could not be written, flushed or synced
    Commit,    ///< the temporary file could not be renamed over the target
    Embedded,  ///< the name is an embedded file's (kEmbeddedPrefix): those are read-only
};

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
    /// The step that failed (Create, Write or Commit); None while nothing has.
    SaveStep FailedStep() const { return failedStep; }
    /// errno of the failed system call, 0 when there was none.
    int Error() const { return error; }

private:
    void Fail(SaveStep step, int err);

    std::string target;
    std::string temp;
    StreamPtr stream;
    bool committed = false;
    SaveStep failedStep = SaveStep::None;
    int error = 0;
};

}  // namespace kinemo
