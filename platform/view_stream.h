#pragma once
// A view on an open stream: it reads and writes at that stream's current position, and closing
// it leaves the stream open. Positions are the underlying stream's own.

#include "platform/stream.h"

namespace kinemo {

class TViewStream : public TStream {
  public:
    explicit TViewStream(StreamPtr base) : base(std::move(base)) {}

    size_t Read(void* buf, size_t n) override;
    size_t Write(const void* buf, size_t n) override;
    int64_t Pos() const override { return base ? base->Pos() : 0; }
    int64_t Size() const override { return base ? base->Size() : -1; }
    int Seek(int64_t pos) override { return base ? base->Seek(pos) : 0; }
    int Eof() const override { return base ? base->Eof() : 1; }
    int Flush() override;
    /// Detaches the view; the underlying stream stays open where the view left it.
    void Close() override { base.reset(); }

  private:
    StreamPtr base;
};

}  // namespace kinemo
