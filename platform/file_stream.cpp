/*
 * Moves bytes between a descriptor and its callers through one buffer, which holds read-ahead or
 * pending output depending on the mode. bufStart is the file position of the buffer's first byte,
 * so Pos needs no system call, but each refill, flush and seek has to keep it in step with the
 * descriptor. A failed write sets a flag that makes later writes return 0, while the first error
 * number is kept.
 */
#include "platform/file_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kinemo {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

TFileStream::TFileStream(int fd_, Mode mode_) : fd(fd_), mode(mode_), buffer(kBufferSize) {}

TFileStream::~TFileStream() {
    Close();
}

// Call only when the buffer is used up: it steps bufStart over the old contents and discards them.
// Pos stays the same, since bufPos had reached bufLen.
int TFileStream::FillBuffer() const {
    bufStart += static_cast<int64_t>(bufLen);
    bufPos = bufLen = 0;
    if (fd < 0) return 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return 0;
        bufLen = static_cast<size_t>(got);
        return 1;
    }
}

size_t TFileStream::Read(void* buf, size_t n) {
    if (mode != READ) return 0;
    auto* out = static_cast<uint8_t*>(buf);
    size_t done = 0;
    while (done < n) {
        if (bufPos == bufLen) {
            // Large reads bypass the buffer once it is drained.
            if (n - done >= buffer.size() && fd >= 0) {
                // The drained bytes must be counted into bufStart before the direct read adds its
                // own.
                bufStart += static_cast<int64_t>(bufLen);
                bufPos = bufLen = 0;
                const ssize_t got = ::read(fd, out + done, n - done);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += static_cast<size_t>(got);
                bufStart += got;
                continue;
            }
            if (!FillBuffer()) break;
        }
        size_t take = bufLen - bufPos;
        if (take > n - done) take = n - done;
        std::memcpy(out + done, buffer.data() + bufPos, take);
        bufPos += take;
        done += take;
    }
    return done;
}

int TFileStream::WriteOut(const uint8_t* bytes, size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that accepts nothing sets no errno, so it is recorded as EIO rather than
            // retried forever.
            if (error == 0) error = put < 0 ? errno : EIO;
            return 0;
        }
        bytes += put;
        n -= static_cast<size_t>(put);
    }
    return 1;
}

size_t TFileStream::Write(const void* buf, size_t n) {
    if (mode != WRITE || fd < 0 || failed) {
        if (n > 0) failed = 1;
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(buf);
    // With 60000 bytes waiting, 10000 more exceed 65536: the old bytes are flushed and the new
    // ones buffered. A block of 70000 would go straight to the descriptor after the flush.
    if (bufLen + n > buffer.size()) {
        if (!Flush()) return 0;
        if (n >= buffer.size()) {
            if (!WriteOut(in, n)) {
                failed = 1;
                return 0;
            }
            bufStart += static_cast<int64_t>(n);
            return n;
        }
    }
    std::memcpy(buffer.data() + bufLen, in, n);
    bufLen += n;
    return n;
}

int64_t TFileStream::Pos() const {
    return bufStart + static_cast<int64_t>(mode == READ ? bufPos : bufLen);
}

int64_t TFileStream::Size() const {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int64_t onDisk = static_cast<int64_t>(st.st_size);
    const int64_t pos = Pos();
    // Pending output is not in the file yet: with 100 bytes on disk and 20 waiting at position
    // 100, the size is 120.
    return onDisk > pos ? onDisk : pos;
}

int TFileStream::Seek(int64_t pos) {
    if (fd < 0 || pos < 0) return 0;
    if (mode == READ) {
        // Inside the buffered range, end included, only bufPos moves; the descriptor stays at the
        // end of the buffered bytes, where the next refill continues.
        if (pos >= bufStart && pos <= bufStart + static_cast<int64_t>(bufLen)) {
            bufPos = static_cast<size_t>(pos - bufStart);
            return 1;
        }
    } else if (!Flush()) {
        return 0;
    }
    if (::lseek(fd, static_cast<off_t>(pos), SEEK_SET) < 0) return 0;
    bufStart = pos;
    bufPos = bufLen = 0;
    return 1;
}

int TFileStream::Eof() const {
    if (mode != READ) return 1;
    if (bufPos < bufLen) return 0;
    // The bytes fetched here stay in the buffer for the next Read.
    return !FillBuffer();
}

int TFileStream::Flush() {
    if (mode == WRITE && bufLen > 0) {
        if (fd < 0 || failed || !WriteOut(buffer.data(), bufLen)) failed = 1;
        bufStart += static_cast<int64_t>(bufLen);
        bufLen = 0;
    }
    return !failed;
}

int TFileStream::Sync() {
    // A stream its writer already closed has been flushed; there is nothing left to sync on.
    if (!Flush() || fd < 0) return !failed;
    if (mode == WRITE && ::fsync(fd) != 0) {
        failed = 1;
        if (error == 0) error = errno;
    }
    return !failed;
}

void TFileStream::Close() {
    if (fd < 0) return;
    Flush();
    // A failing close can be the first report of a write that never reached the disk (NFS).
    if (::close(fd) != 0 && mode == WRITE) {
        failed = 1;
        if (error == 0) error = errno;
    }
    // Marks the stream closed, so the destructor's call after an explicit Close does nothing.
    fd = -1;
    bufPos = bufLen = 0;
}

}  // namespace kinemo
