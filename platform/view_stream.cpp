/*
 * Forwards reads, writes and flushes to a shared base stream, while the view keeps a failed flag
 * of its own.
 */
#include "platform/view_stream.h"

namespace kinemo {

size_t TViewStream::Read(void* buf, size_t n) {
    return base ? base->Read(buf, n) : 0;
}

size_t TViewStream::Write(const void* buf, size_t n) {
    const size_t put = base ? base->Write(buf, n) : 0;
    // A detached view puts 0 bytes, so any non-empty write marks it failed.
    if (put < n) failed = 1;
    return put;
}

int TViewStream::Flush() {
    if (base && !base->Flush()) failed = 1;
    return !failed;
}

StreamPtr OpenView(const StreamPtr& stream) {
    if (!stream) return nullptr;
    return std::make_shared<TViewStream>(stream);
}

}  // namespace kinemo
