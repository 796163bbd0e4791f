#pragma once
// Makes the disk refuse bytes past a size for as long as it lives, the way a full disk does, even
// for root: a file-size limit on the process, with the signal it raises ignored.

#include <sys/resource.h>

#include <csignal>

namespace kinemo::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = saved;
        tight.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    /// True when the limit is in force.
    bool Active() const { return active; }

  private:
    struct rlimit saved {};
    void (*savedSignal)(int) = SIG_DFL;
    bool active = false;
};

}  // namespace kinemo::testing
