/*
 * Queries, copies and deletes files through POSIX calls, and takes paths apart as text. The name
 * helpers never touch the disk, so their paths need not exist. AbsolutePath asks only for the
 * working directory, and AppDir falls back on it when the link to the running program cannot be
 * read.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/file_stream.h"
#include "platform/safe_file.h"
#include "platform/stream.h"

namespace kinemo {

// stat follows symbolic links, so a dangling link counts as FILE_NONE. Whatever exists and is not
// a folder, a device or pipe included, reports FILE_REGULAR.
int FileType(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FILE_NONE;
    return S_ISDIR(st.st_mode) ? FILE_DIRECTORY : FILE_REGULAR;
}

int CopyFile(const std::string& src, const std::string& dst) {
    // Only a regular file is copied. Opening without blocking keeps a pipe put in its place from
    // stalling the copy; for a regular file the flag changes nothing.
    const int fd = src.empty() ? -1 : ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        // Picked before close, which may overwrite errno.
        const int error = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return 0;
    }
    // From here the stream owns the descriptor and closes it on each return path.
    StreamPtr in = std::make_shared<TFileStream>(fd, TFileStream::READ);
    // The copy replaces dst only once it is complete, so a failed backup never destroys an
    // older one.
    TSafeFileWriter out(dst);
    if (!out.Stream()) return 0;
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        const size_t got = in->Read(chunk.data(), chunk.size());
        if (got == 0) break;
        if (out.Stream()->Write(chunk.data(), got) != got) return 0;
    }
    return out.Commit();
}

int DeleteFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::string full;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        // Without a working directory the path comes back unchanged, still relative.
        if (!::getcwd(cwd, sizeof cwd)) return path;
        full = cwd;
        full += '/';
    }
    full += path;
    // Lexical clean-up only: "." and empty components go, ".." takes back the one before it.
    std::vector<std::string> parts;
    size_t start = 0;
    // From "/a/b", the path "../c/./d" gives "/a/c/d". A ".." at the root has nothing to take back
    // and is dropped.
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string ExtractExt(const std::string& name) {
    // "a.tar.gz" gives ".gz" and "dir.d/file" gives "". A name such as ".profile" is all
    // extension, so StripExt leaves nothing of it.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    return name.substr(dot);
}

std::string StripExt(const std::string& name) {
    return name.substr(0, name.size() - ExtractExt(name).size());
}

std::string StripDir(const std::string& path) {
    // A path ending in "/" gives an empty string.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AppDir() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return AbsolutePath(".");
    // readlink adds no terminating zero, so the length has to be passed.
    const std::string path(exe, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // For a program directly in the root, cutting at the slash would leave an empty string.
    if (slash == 0) return "/";
    return slash == std::string::npos ? AbsolutePath(".") : path.substr(0, slash);
}

}  // namespace kinemo
