#include "platform/stream.h"

#include <cstring>

namespace kinemo {

// Every multi-byte value is assembled byte by byte, so the encoding is little-endian whatever the
// host is, and an incomplete value at the end of the stream reads as 0.

uint8_t TStream::ReadByte() {
    uint8_t b = 0;
    return Read(&b, 1) == 1 ? b : 0;
}

int32_t TStream::ReadInt() {
    uint8_t b[4];
    if (Read(b, 4) != 4) return 0;
    const uint32_t u = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                       static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return static_cast<int32_t>(u);
}

float TStream::ReadFloat() {
    const uint32_t u = static_cast<uint32_t>(ReadInt());
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

std::string TStream::ReadLine() {
    std::string line;
    uint8_t b;
    while (Read(&b, 1) == 1) {
        if (b == '\n' || b == 0) break;
        if (b == '\r') continue;
        line.push_back(static_cast<char>(b));
    }
    return line;
}

std::string TStream::ReadString(size_t n) {
    // The count may come from a damaged file: read in chunks so that a huge n costs only as much
    // memory as the stream really holds.
    std::string text;
    char chunk[4096];
    while (n > 0) {
        const size_t want = n < sizeof chunk ? n : sizeof chunk;
        const size_t got = Read(chunk, want);
        text.append(chunk, got);
        if (got < want) break;
        n -= got;
    }
    return text;
}

void TStream::WriteByte(int value) {
    const uint8_t b = static_cast<uint8_t>(value & 0xff);
    Write(&b, 1);
}

void TStream::WriteInt(int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    Write(b, 4);
}

void TStream::WriteFloat(float value) {
    uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    WriteInt(static_cast<int32_t>(u));
}

void TStream::WriteLine(const std::string& text) {
    WriteString(text);
    Write("\r\n", 2);
}

void TStream::WriteString(const std::string& text) {
    if (!text.empty()) Write(text.data(), text.size());
}

}  // namespace kinemo
