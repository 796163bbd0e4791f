/*
 * Pins down the byte format and the error behaviour of the streams: memory, file, embedded and
 * view. The encoding tests run twice through StreamKind, whose two functions open a stream for
 * writing and then turn the written one into a stream for reading, so both kinds must give the
 * same bytes and positions. The other tests take one kind each and cover line ends, buffering,
 * failed writes, names that don't open and views that share a stream's position. Failures show as
 * a null StreamPtr on opening and through Failed() afterwards; nothing here expects an exception.
 */
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/embedded.h"
#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The same checks run over a memory stream and over a file written and then read back.
struct StreamKind {
    const char* name;
    std::function<StreamPtr(const TempDir&)> openWrite;
    // Gets the stream from openWrite, in the same folder, and returns one positioned at the start
    // of the same bytes.
    std::function<StreamPtr(const TempDir&, const StreamPtr& written)> reopenRead;
};

StreamPtr MemoryWrite(const TempDir&) {
    return std::make_shared<TMemoryStream>();
}
// The cast holds because StreamKind pairs this with MemoryWrite. A second stream is built from the
// bytes, so reading starts at 0 whatever the writer's position.
StreamPtr MemoryRead(const TempDir&, const StreamPtr& written) {
    return std::make_shared<TMemoryStream>(static_cast<TMemoryStream&>(*written).Bytes());
}
StreamPtr FileWrite(const TempDir& dir) {
    return WriteStream(dir.File("data.bin"));
}
// Closing comes first so that bytes still buffered reach the file; one of the tests doesn't flush
// before it reads back.
StreamPtr FileRead(const TempDir& dir, const StreamPtr& written) {
    written->Close();
    return ReadStream(dir.File("data.bin"));
}

class StreamEncoding : public ::testing::TestWithParam<StreamKind> {
  protected:
    TempDir dir;
};

TEST_P(StreamEncoding, ValuesRoundTripWithExactLittleEndianBytes) {
    StreamPtr out = GetParam().openWrite(dir);
    ASSERT_TRUE(out);
    out->WriteInt(-2);
    out->WriteInt(0x12345678);
    out->WriteInt(std::numeric_limits<int32_t>::min());
    out->WriteFloat(-8.0f);
    out->WriteFloat(std::numeric_limits<float>::infinity());
    out->WriteByte(200);
    out->WriteByte(0x1ff);  // only the low 8 bits
    out->WriteLine("Body");
    out->WriteLine("");
    out->WriteString("B111");
    out->WriteLine(std::string("a\xe9\xff", 3));
    // Five 4-byte numbers, two single bytes, "Body" with CR LF, an empty line of just CR LF,
    // "B111" without an ending, and three bytes with CR LF: 20 + 2 + 6 + 2 + 4 + 5 = 39.
    EXPECT_EQ(out->Pos(), 4 * 5 + 2 + 6 + 2 + 4 + 5);
    EXPECT_EQ(out->Flush(), 1);
    EXPECT_EQ(out->Failed(), 0);

    StreamPtr in = GetParam().reopenRead(dir, out);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Size(), 39);
    EXPECT_EQ(in->ReadInt(), -2);
    EXPECT_EQ(in->ReadInt(), 0x12345678);
    EXPECT_EQ(in->ReadInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(in->ReadFloat(), -8.0f);
    EXPECT_EQ(in->ReadFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(in->ReadByte(), 200);
    EXPECT_EQ(in->ReadByte(), 0xff);
    EXPECT_EQ(in->ReadLine(), "Body");
    EXPECT_EQ(in->ReadLine(), "");
    EXPECT_EQ(in->ReadString(4), "B111");
    // Bytes above 127 come back unchanged: no text encoding is applied in either direction.
    EXPECT_EQ(in->ReadLine(), std::string("a\xe9\xff", 3));
    EXPECT_EQ(in->Eof(), 1);

    // The bytes themselves: -2 as FE FF FF FF, -8.0f as 00 00 00 C1, CR LF after each line.
    ASSERT_TRUE(in->Seek(0));
    char head[8];
    ASSERT_EQ(in->Read(head, 8), 8u);
    EXPECT_EQ(std::memcmp(head, "\xfe\xff\xff\xff\x78\x56\x34\x12", 8), 0);
    // Three ints take bytes 0 to 11, so the first float starts at 12. Two floats and two single
    // bytes later, "Body" starts at 22.
    ASSERT_TRUE(in->Seek(12));
    char f[4];
    ASSERT_EQ(in->Read(f, 4), 4u);
    // Compared with memcmp because the expected bytes begin with zeros, where a string comparison
    // would stop.
    EXPECT_EQ(std::memcmp(f, "\x00\x00\x00\xc1", 4), 0);
    ASSERT_TRUE(in->Seek(22));
    EXPECT_EQ(in->ReadString(6), "Body\r\n");
}

TEST_P(StreamEncoding, ReadsAtTheEndYieldZeroAndLinesWhatWasRead) {
    StreamPtr out = GetParam().openWrite(dir);
    ASSERT_TRUE(out);
    out->WriteByte(7);
    out->WriteString("ab");  // an int cut short: 3 bytes only
    StreamPtr in = GetParam().reopenRead(dir, out);
    ASSERT_TRUE(in);
    // The three bytes there are used up, but no partial value is made of them: the result is 0 and
    // the position is 3. A 0 alone doesn't tell a short file from a stored zero; Eof does.
    EXPECT_EQ(in->ReadInt(), 0);
    EXPECT_EQ(in->Pos(), 3);
    EXPECT_EQ(in->Eof(), 1);
    EXPECT_EQ(in->ReadInt(), 0);
    EXPECT_EQ(in->ReadFloat(), 0.0f);
    EXPECT_EQ(in->ReadByte(), 0);
    EXPECT_EQ(in->ReadLine(), "");
    EXPECT_EQ(in->ReadString(1000000000), "");  // a huge count from a bad file costs nothing

    ASSERT_TRUE(in->Seek(1));
    EXPECT_EQ(in->ReadLine(), "ab");  // no terminator: what was read so far
    // The line read above went to the end, so the position has to be set back. Reading 10
    // characters where two are left gives those two.
    ASSERT_TRUE(in->Seek(1));
    EXPECT_EQ(in->ReadString(10), "ab");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamEncoding,
                         ::testing::Values(StreamKind{"Memory", MemoryWrite, MemoryRead},
                                           StreamKind{"File", FileWrite, FileRead}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamLines, EndAtLineFeedNulOrEndAndDropCarriageReturns) {
    // Holds each kind of ending: CR LF, a bare LF, a zero byte, and the end of the data. The CRs
    // inside "th\rree", doubled after "four" and in front of "last" must all vanish.
    const char raw[] = "one\r\ntwo\nth\rree\0four\r\r\n\xc3\xa9\x80\r\n\rlast";
    // sizeof counts the literal's own terminating zero, which is left out so that "last" ends at
    // the end of the data.
    TMemoryStream in(std::vector<uint8_t>(raw, raw + sizeof raw - 1));
    EXPECT_EQ(in.ReadLine(), "one");
    EXPECT_EQ(in.ReadLine(), "two");
    EXPECT_EQ(in.ReadLine(), "three");
    EXPECT_EQ(in.ReadLine(), "four");
    const std::string high = in.ReadLine();  // bytes above 127 are characters of their own
    ASSERT_EQ(high.size(), 3u);
    EXPECT_EQ(static_cast<uint8_t>(high[0]), 0xc3);
    EXPECT_EQ(static_cast<uint8_t>(high[2]), 0x80);
    EXPECT_EQ(in.ReadLine(), "last");
    EXPECT_EQ(in.Eof(), 1);
}

TEST(StreamFile, LargeAndSmallReadsMixAcrossTheBuffer) {
    TempDir dir;
    std::string bytes(200000, '\0');
    // i * 7 alone repeats every 256 bytes, so a read displaced by 256 would look right. Adding i /
    // 251 shifts the pattern along the way and makes such a slip visible.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    ASSERT_TRUE(WriteFileBytes(dir.File("big"), bytes));
    StreamPtr in = ReadStream(dir.File("big"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Size(), 200000);
    // A small read comes first so that the large one starts with data already buffered and has to
    // continue from byte 3 without a gap or a repeat.
    EXPECT_EQ(in->ReadString(3), bytes.substr(0, 3));
    EXPECT_EQ(in->ReadString(150000), bytes.substr(3, 150000));  // bypasses the buffer
    EXPECT_EQ(in->Pos(), 150003);
    ASSERT_TRUE(in->Seek(10));  // back into data read long ago
    EXPECT_EQ(in->ReadString(5), bytes.substr(10, 5));
    // Two bytes are left here, so asking for 10 yields two.
    ASSERT_TRUE(in->Seek(199998));
    EXPECT_EQ(in->ReadString(10), bytes.substr(199998));
    EXPECT_EQ(in->Eof(), 1);

    // Writing in pieces that straddle the buffer size gives the same bytes.
    StreamPtr out = WriteStream(dir.File("copy"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Write(bytes.data(), 1000), 1000u);
    EXPECT_EQ(out->Write(bytes.data() + 1000, 100000), 100000u);
    EXPECT_EQ(out->Write(bytes.data() + 101000, 99000), 99000u);
    EXPECT_EQ(out->Pos(), 200000);
    // Bytes may still be buffered until here, so Failed() and the file's content are checked after
    // closing.
    out->Close();
    EXPECT_EQ(out->Failed(), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("copy")), bytes);
}

TEST(StreamFile, FailedWritesAreReported) {
    // /dev/full accepts the open and refuses every byte, as a full disk does.
    StreamPtr full = WriteStream("/dev/full");
    ASSERT_TRUE(full);
    full->WriteString("hello");
    // A short write may only reach the buffer; the flush brings the device's refusal to light, and
    // Failed() then keeps it.
    EXPECT_EQ(full->Flush(), 0);
    EXPECT_EQ(full->Failed(), 1);

    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("r"), "abc"));
    StreamPtr readOnly = ReadStream(dir.File("r"));
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->Write("x", 1), 0u);
    EXPECT_EQ(readOnly->Failed(), 1);
    // A refused write marks the stream as failed but leaves its position alone, so reading still
    // starts at the first byte.
    EXPECT_EQ(readOnly->ReadString(3), "abc");
    EXPECT_EQ(ReadFileBytes(dir.File("r")), "abc");

    StreamPtr closed = WriteStream(dir.File("w"));
    ASSERT_TRUE(closed);
    closed->Close();
    closed->WriteInt(1);
    EXPECT_EQ(closed->Failed(), 1);
}

TEST(StreamOpen, MissingOrUnopenableNamesGiveNone) {
    TempDir dir;
    EXPECT_FALSE(ReadStream(""));
    EXPECT_FALSE(ReadStream(dir.File("missing.kmb")));
    EXPECT_FALSE(ReadStream(dir.Path()));  // a directory is not a stream
    EXPECT_FALSE(ReadStream(std::string(kEmbeddedPrefix) + "media/no_such_file.kmb"));
    EXPECT_FALSE(ReadStream(kEmbeddedPrefix));
    // Folders that don't exist are not created along the way.
    EXPECT_FALSE(WriteStream(dir.File("no/such/folder/x.kmb")));
    EXPECT_FALSE(WriteStream(dir.Path()));
    EXPECT_FALSE(WriteStream(""));
    EXPECT_FALSE(OpenView(nullptr));
}

TEST(StreamOpen, WriteStreamReplacesTheFile) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("f"), "a long old content"));
    StreamPtr out = WriteStream(dir.File("f"));
    ASSERT_TRUE(out);
    out->WriteString("new");
    out->Close();
    EXPECT_EQ(ReadFileBytes(dir.File("f")), "new");
}

TEST(StreamEmbedded, EveryEmbeddedFileOpensReadOnlyWithItsBytes) {
    // The table ends with an entry whose path is null.
    for (const EmbeddedFile* f = kEmbeddedFiles; f->path; ++f) {
        const std::string name = std::string(kEmbeddedPrefix) + f->path;
        // Compares addresses, so the lookup must return the table's own entry, and a path listed
        // twice would fail here.
        EXPECT_EQ(FindEmbedded(name), f);
        StreamPtr in = ReadStream(name);
        ASSERT_TRUE(in) << name;
        EXPECT_EQ(in->Size(), static_cast<int64_t>(f->size));
        // Asks for 10 bytes more than the size, to show that the stream ends exactly there.
        const std::string bytes = in->ReadString(f->size + 10);
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f->data), f->size));
        EXPECT_EQ(in->Write("x", 1), 0u);
        EXPECT_EQ(in->Failed(), 1);
        EXPECT_FALSE(FindEmbedded(f->path)) << "a path without the prefix is not an embedded name";
    }
    EXPECT_FALSE(FindEmbedded("embedded::"));
}

// A view has no position of its own: what it reads or writes moves the stream below. Closing it
// cuts off the view alone, and its later failure doesn't spread: out->Failed() is still 0 at the
// end.
TEST(StreamView, ReadsAndWritesAtTheStreamPositionAndLeavesItOpen) {
    TempDir dir;
    StreamPtr out = WriteStream(dir.File("v"));
    ASSERT_TRUE(out);
    out->WriteInt(1);
    {
        StreamPtr view = OpenView(out);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->Pos(), 4);
        view->WriteInt(2);
        view->WriteLine("in view");
        view->Close();
        view->WriteInt(99);  // a closed view writes nothing, and says so
        EXPECT_EQ(view->Failed(), 1);
    }
    // The first int, the view's int, and "in view" with CR LF make 17. The 99 written after
    // closing must not count.
    EXPECT_EQ(out->Pos(), 4 + 4 + 9);
    out->WriteInt(3);  // the stream is still open after the view closed
    out->Close();
    EXPECT_EQ(out->Failed(), 0);

    StreamPtr in = ReadStream(dir.File("v"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadInt(), 1);
    StreamPtr view = OpenView(in);
    EXPECT_EQ(view->ReadInt(), 2);
    StreamPtr nested = OpenView(view);
    EXPECT_EQ(nested->ReadLine(), "in view");
    nested->Close();
    view->Close();
    // The closed view gives 0 and moves nothing, so the stream stays at 17, where the last int
    // begins.
    EXPECT_EQ(view->ReadInt(), 0);
    EXPECT_EQ(in->Pos(), 17);
    EXPECT_EQ(in->ReadInt(), 3);
    EXPECT_EQ(in->Eof(), 1);
}

// A negative position is refused, while one past the end is accepted even on an empty stream. The
// write at 3 then fills bytes 0 to 2.
TEST(StreamMemory, SeekPastTheEndThenWriteFillsWithZeros) {
    TMemoryStream s;
    EXPECT_EQ(s.Seek(-1), 0);
    ASSERT_EQ(s.Seek(3), 1);
    EXPECT_EQ(s.Eof(), 1);
    s.WriteByte(9);
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 9}));
}

}  // namespace
}  // namespace kinemo
