#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_stream.h"

namespace kinemo {

namespace {

// The permissions a plain creat() would give: 0666 less the process's umask. umask() cannot be
// read without changing it, so it is taken from /proc.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

// fsync of the folder makes the rename itself durable.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TSafeFileWriter::TSafeFileWriter(std::string path) : target(std::move(path)) {
    if (target.empty()) {
        Fail(SaveStep::Create, ENOENT);
        return;
    }
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating NUL
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(SaveStep::Create, errno);
        return;
    }
    temp = name.data();
    // mkostemp creates the file private to the user; the target keeps its own permissions, or
    // gets those of a newly created file.
    struct stat st;
    ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode());
    stream = std::make_shared<TFileStream>(fd, TFileStream::WRITE);
}

TSafeFileWriter::~TSafeFileWriter() {
    if (committed || temp.empty()) return;
    if (stream) stream->Close();
    ::unlink(temp.c_str());
}

int TSafeFileWriter::Commit() {
    if (committed) return 1;
    if (!stream || temp.empty()) return 0;
    auto* file = static_cast<TFileStream*>(stream.get());
    int ok = file->Sync();
    file->Close();
    ok = ok && !file->Failed();
    if (!ok) {
        Fail(SaveStep::Write, file->Error());
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        Fail(SaveStep::Commit, errno);
        ok = 0;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        temp.clear();
        return 0;
    }
    SyncFolderOf(target);
    committed = true;
    return 1;
}

void TSafeFileWriter::Fail(SaveStep step, int err) {
    if (failedStep != SaveStep::None) return;
    failedStep = step;
    error = err;
}

}  // namespace kinemo
