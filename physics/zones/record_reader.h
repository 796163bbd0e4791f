#pragma once
// Reading zone and quadtree records from an untrusted stream: every value notes whether the
// stream still had all of its bytes, so that a reader can tell a truncated record from one that
// merely holds zeros.

#include <cstdint>
#include <string>

#include "platform/stream.h"

namespace kinemo {

class TRecordReader {
  public:
    /// Reads from the source's current position on.
    explicit TRecordReader(TStream& source) : stream(source) {}

    /// 1 while every value read so far was complete.
    int Complete() const { return complete; }
    /// Marks the record as unusable (e.g. nested too deeply); later reads still work.
    void Fail() { complete = 0; }

    /// One byte (0 at the end).
    uint8_t Byte() {
        const int64_t before = stream.Pos();
        const uint8_t value = stream.ReadByte();
        Check(before, 1);
        return value;
    }
    /// A little-endian int32 (0 at the end).
    int32_t Int() {
        const int64_t before = stream.Pos();
        const int32_t value = stream.ReadInt();
        Check(before, 4);
        return value;
    }
    /// A little-endian float32 (0 at the end).
    float Float() {
        const int64_t before = stream.Pos();
        const float value = stream.ReadFloat();
        Check(before, 4);
        return value;
    }
    /// A line. A line cut off by the end of the stream shows up in the next value read, since
    /// no record ends with a line.
    std::string Line() { return stream.ReadLine(); }
    /// n bytes as characters (fewer at the end).
    std::string String(size_t n) {
        const int64_t before = stream.Pos();
        std::string text = stream.ReadString(n);
        Check(before, static_cast<int64_t>(n));
        return text;
    }
    /// Bytes left in the stream, -1 when its size is unknown.
    int64_t Remaining() const {
        const int64_t size = stream.Size();
        return size < 0 ? -1 : size - stream.Pos();
    }
    /// The stream being read.
    TStream& Stream() { return stream; }

  private:
    void Check(int64_t before, int64_t expected) {
        if (stream.Pos() - before != expected) complete = 0;
    }

    TStream& stream;
    int complete = 1;
};

}  // namespace kinemo
