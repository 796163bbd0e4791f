#pragma once
// Saving a file by name, the one way every named file of the project is written: the old file is
// backed up first (or nothing is written), an extension is added to a name without one, the bytes
// go through a TSafeFileWriter, and a file that the name as given pointed at is deleted only once
// the new file under its final name is in place. A name that is a symbolic link writes the file
// the link names, beside which the temporary file and the backup go; a name that leads to
// anything but a regular file (a folder, a pipe, a socket, a device, a dangling or circular link)
// is refused before anything is touched, and so is an embedded file's name (they are read-only).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/safe_file.h"
#include "platform/stream.h"

namespace kinemo {

/// The outcome of a save: which step failed and why.
struct TSaveResult {
    SaveStep step = SaveStep::None;  ///< the step that failed; None when the file was written
    int error = 0;                   ///< errno of the failed system call, 0 when there was none

    /// True when the file was written.
    explicit operator bool() const { return step == SaveStep::None; }
};

/// How a name is turned into a file.
struct TSaveRules {
    bool backup = false;    ///< copy an existing file to its name + ".bak" first; a failed copy aborts
    std::string extension;  ///< added to a name without extension, e.g. ".kzn"; "" adds none
};

/// The file being written, handed to the code that fills it.
class TSaveTarget {
  public:
    explicit TSaveTarget(std::string finalPath);

    /// The absolute name the file gets, extension included.
    const std::string& Path() const { return path; }
    /// The stream of the file (never none); valid while the save runs.
    const StreamPtr& Stream() const { return main.Stream(); }
    /// A file written beside this one (a separate image), committed right after it. Returns the
    /// stream to fill, none when the file cannot be created (the cause is then in Failure()).
    StreamPtr Beside(const std::string& besidePath);
    /// Records why writing failed, when the cause is a file's writer; the first cause is kept.
    void Fail(const TSafeFileWriter& writer);
    /// The failure recorded so far (None when there was none).
    const TSaveResult& Failure() const { return failure; }

  private:
    friend TSaveResult SaveNamedFile(const std::string&, const TSaveRules&,
                                     const std::function<bool(TSaveTarget&)>&);

    std::string path;
    TSafeFileWriter main;
    std::vector<std::unique_ptr<TSafeFileWriter>> beside;
    TSaveResult failure;
};

/// Plain words for why a save failed, for a message to the user.
std::string DescribeSaveFailure(const TSaveResult& result);

/// Writes the file `name` names through `write`, which fills the target's stream and returns false
/// when it could not. Nothing on disk changes when a step before the commit fails; files written
/// beside the main one are committed after it.
TSaveResult SaveNamedFile(const std::string& name, const TSaveRules& rules,
                          const std::function<bool(TSaveTarget&)>& write);

}  // namespace kinemo
