#pragma once
// Byte streams with the library's encoding: little-endian 32-bit int and float, single bytes,
// CR LF terminated lines and fixed-length strings. Reading past the end yields 0 (a line: what
// was read so far) and never touches memory outside the data.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace kinemo {

/// A readable and/or writable sequence of bytes with a position; see the encoding above.
class TStream : public TObject {
public:
    /// Reads up to n bytes into buf; returns how many were read (fewer at the end).
    virtual size_t Read(void* buf, size_t n) = 0;
    /// Writes n bytes; returns how many were written. A short write sets the failed flag.
    virtual size_t Write(const void* buf, size_t n) = 0;
    /// Current position in bytes from the start of the stream.
    virtual int64_t Pos() const = 0;
    /// Total size in bytes, -1 when unknown.
    virtual int64_t Size() const = 0;
    /// Moves to an absolute position; returns 1 on success, 0 when the stream cannot seek.
    virtual int Seek(int64_t pos) = 0;
    /// 1 when no further byte can be read.
    virtual int Eof() const = 0;
    /// Flushes buffered output; returns 1 when everything written so far reached its target.
    virtual int Flush() { return !failed; }
    /// Releases the underlying resource. A view leaves the stream it looks at open.
    virtual void Close() = 0;

    /// 1 once any write failed (disk full, closed target, read-only stream).
    int Failed() const { return failed; }

    /// One unsigned byte; 0 at the end.
    uint8_t ReadByte();
    /// A 4-byte signed little-endian integer; 0 when fewer than 4 bytes remain.
    int32_t ReadInt();
    /// A 4-byte IEEE-754 single, little-endian; 0 when fewer than 4 bytes remain.
    float ReadFloat();
    /// Reads up to LF, NUL or the end; CR bytes are dropped, each byte becomes one character.
    std::string ReadLine();
    /// Reads exactly n bytes (fewer at the end) as characters.
    std::string ReadString(size_t n);

    /// Writes the low 8 bits of value.
    void WriteByte(int value);
    /// Writes 4 bytes, little-endian.
    void WriteInt(int32_t value);
    /// Writes the IEEE-754 single, little-endian.
    void WriteFloat(float value);
    /// Writes the characters (low 8 bits each) followed by CR LF.
    void WriteLine(const std::string& text);
    /// Writes the characters with no length and no terminator.
    void WriteString(const std::string& text);

protected:
    int failed = 0;
};

/// A shared stream; empty for none.
using StreamPtr = std::shared_ptr<TStream>;

/// A growable in-memory stream, readable and writable.
class TMemoryStream : public TStream {
public:
    /// An empty stream at position 0.
    TMemoryStream() = default;
    /// A stream over a copy of the bytes, at position 0.
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    size_t Read(void* buf, size_t n) override;
    size_t Write(const void* buf, size_t n) override;
    int64_t Pos() const override { return static_cast<int64_t>(pos); }
    int64_t Size() const override { return static_cast<int64_t>(data.size()); }
    int Seek(int64_t p) override;
    int Eof() const override { return pos >= data.size(); }
    void Close() override {}

    /// Every byte written or given so far, whatever the position.
    const std::vector<uint8_t>& Bytes() const { return data; }

private:
    std::vector<uint8_t> data;
    size_t pos = 0;
};

/// Opens a name for reading: a file-system path, or an embedded-file name (see embedded.h).
/// None when it cannot be opened.
StreamPtr ReadStream(const std::string& name);

/// Opens a file-system path for writing, replacing what was there. None when it cannot be opened.
StreamPtr WriteStream(const std::string& path);

/// A view that reads and writes at the stream's current position and advances it; closing the
/// view leaves the stream open. None for a missing stream.
StreamPtr OpenView(const StreamPtr& stream);

}  // namespace kinemo
