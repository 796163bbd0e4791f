/*
 * Serves reads from fixed memory through one position, which Seek may set beyond the end; Read
 * then returns 0 before subtracting.
 */
#include "platform/embedded_stream.h"

#include <cstring>

namespace kinemo {

size_t TEmbeddedStream::Read(void* buf, size_t n) {
    if (pos >= size) return 0;
    if (n > size - pos) n = size - pos;
    std::memcpy(buf, data + pos, n);
    pos += n;
    return n;
}

size_t TEmbeddedStream::Write(const void*, size_t n) {
    if (n > 0) failed = 1;
    return 0;
}

int TEmbeddedStream::Seek(int64_t p) {
    if (p < 0) return 0;
    pos = static_cast<size_t>(p);
    return 1;
}

}  // namespace kinemo
