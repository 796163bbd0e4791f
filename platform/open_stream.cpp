// Opening streams by name: file-system paths and embedded files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/embedded.h"
#include "platform/embedded_stream.h"
#include "platform/file_stream.h"
#include "platform/stream.h"

namespace kinemo {

StreamPtr ReadStream(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name.rfind(kEmbeddedPrefix, 0) == 0) {
        const EmbeddedFile* file = FindEmbedded(name);
        if (!file) return nullptr;
        return std::make_shared<TEmbeddedStream>(file->data, file->size);
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // A directory opens fine for reading but yields no bytes; it is not a stream.
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<TFileStream>(fd, TFileStream::READ);
}

StreamPtr WriteStream(const std::string& path) {
    if (path.empty() || path.rfind(kEmbeddedPrefix, 0) == 0) return nullptr;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return std::make_shared<TFileStream>(fd, TFileStream::WRITE);
}

}  // namespace kinemo
