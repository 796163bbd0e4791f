#include <cstring>

#include "platform/stream.h"

namespace kinemo {

size_t TMemoryStream::Read(void* buf, size_t n) {
    if (pos >= data.size()) return 0;
    const size_t avail = data.size() - pos;
    if (n > avail) n = avail;
    std::memcpy(buf, data.data() + pos, n);
    pos += n;
    return n;
}

size_t TMemoryStream::Write(const void* buf, size_t n) {
    if (n == 0) return 0;
    // Writing past the end (after a Seek beyond it) fills the gap with zero bytes.
    if (pos + n > data.size()) data.resize(pos + n);
    std::memcpy(data.data() + pos, buf, n);
    pos += n;
    return n;
}

int TMemoryStream::Seek(int64_t p) {
    if (p < 0) return 0;
    pos = static_cast<size_t>(p);
    return 1;
}

}  // namespace kinemo
