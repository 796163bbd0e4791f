#ifndef KINEMO_PLATFORM_RECORD_READER_H
#define KINEMO_PLATFORM_RECORD_READER_H
// Reading records from an untrusted stream: every value notes whether the stream still had all of
// its bytes, so that a reader can tell a truncated record from one that merely holds zeros. A value
// cut short reads as 0.

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/stream.h"

namespace kinemo {

class TRecordReader {
  public:
    /// Reads from the source's current position on.
    explicit TRecordReader(TStream& source) : stream(source) {}

    /// True while every value read so far was complete.
    bool Complete() const { return complete; }
    /// Marks the record as unusable (e.g. nested too deeply); later reads still work.
    void Fail() { complete = false; }

    /// One byte (0 at the end).
    uint8_t Byte() {
        uint8_t b = 0;
        if (stream.Read(&b, 1) != 1) complete = false;
        return b;
    }
    /// A little-endian int32 (0 at the end).
    int32_t Int() {
        const uint32_t word = Word();
        int32_t value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    /// A little-endian float32 (0 at the end).
    float Float() {
        const uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    /// A line. A line cut off by the end of the stream shows up in the next value read, since
    /// no record ends with a line.
    std::string Line() { return stream.ReadLine(); }
    /// n bytes as characters (fewer at the end).
    std::string String(size_t n) {
        std::string text = stream.ReadString(n);
        if (text.size() != n) complete = false;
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
    uint32_t Word() {
        uint8_t b[4] = {0, 0, 0, 0};
        if (stream.Read(b, 4) != 4) {
            complete = false;
            return 0;
        }
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }

    TStream& stream;
    bool complete = true;
};

}  // namespace kinemo

#endif  // KINEMO_PLATFORM_RECORD_READER_H
