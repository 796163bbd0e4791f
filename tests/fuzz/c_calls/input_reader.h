#pragma once
// Reads a fuzz input front to back as small numbers. Past the end every read gives 0, so any
// input decodes to some sequence of calls and the sequence ends when the bytes do.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace cfuzz {

class InputReader {
  public:
    InputReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool Done() const { return at >= size; }
    size_t Left() const { return size - at; }

    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t U32() { return U16() | (static_cast<uint32_t>(U16()) << 16); }
    uint64_t U64() { return U32() | (static_cast<uint64_t>(U32()) << 32); }
    float RawFloat() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    /// Up to `limit` bytes as they are, never more than the input still has.
    std::string Bytes(size_t limit) {
        const size_t n = limit < Left() ? limit : Left();
        std::string out(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return out;
    }

  private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

}  // namespace cfuzz
