#pragma once
// A buffered stream over an open file descriptor, for reading or for writing.

#include <vector>

#include "platform/stream.h"

namespace kinemo {

class TFileStream : public TStream {
  public:
    enum Mode { READ, WRITE };

    /// Takes ownership of an open descriptor; it is closed with the stream.
    TFileStream(int fd, Mode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buf, size_t n) override;
    size_t Write(const void* buf, size_t n) override;
    int64_t Pos() const override;
    int64_t Size() const override;
    int Seek(int64_t pos) override;
    int Eof() const override;
    int Flush() override;
    void Close() override;

    /// Flushes and asks the system to put every written byte on the disk; 1 on success.
    int Sync();
    /// errno of the system call that made the stream fail, 0 when none did.
    int Error() const { return error; }

  private:
    int FillBuffer() const;
    int WriteOut(const uint8_t* bytes, size_t n);

    int fd;
    Mode mode;
    // Read mode: bytes [bufPos, bufLen) of the buffer are not consumed yet; the buffer starts at
    // file position bufStart. Write mode: bufLen bytes wait to be written at bufStart. Mutable
    // because Eof() may have to look ahead on files of unknown size.
    mutable std::vector<uint8_t> buffer;
    mutable size_t bufPos = 0;
    mutable size_t bufLen = 0;
    mutable int64_t bufStart = 0;
    int error = 0;
};

}  // namespace kinemo
