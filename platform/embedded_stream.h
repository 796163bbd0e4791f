#pragma once
// A read-only stream over bytes that live as long as the program (the embedded files).

#include "platform/stream.h"

namespace kinemo {

class TEmbeddedStream : public TStream {
  public:
    TEmbeddedStream(const unsigned char* data, size_t size) : data(data), size(size) {}

    size_t Read(void* buf, size_t n) override;
    /// Embedded files are read-only: every write fails.
    size_t Write(const void* buf, size_t n) override;
    int64_t Pos() const override { return static_cast<int64_t>(pos); }
    int64_t Size() const override { return static_cast<int64_t>(size); }
    int Seek(int64_t p) override;
    int Eof() const override { return pos >= size; }
    void Close() override {}

  private:
    const unsigned char* data;
    size_t size;
    size_t pos = 0;
};

}  // namespace kinemo
