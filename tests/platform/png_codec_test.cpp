/*
 * Checks the PNG decoder against files written directly with libpng, and the encoder by decoding
 * its output again. One formula, Sample, drives both sides of the decoding tests: MakePng packs
 * its values into rows, and Expected converts the same values to the RGBA8 pixel the decoder must
 * give. Further tests place PNGs in the middle of a stream, damage them byte by byte or bit by
 * bit, and build headers by hand whose size does not fit the data. The encoding tests compare
 * pixels, the reported channel count, compression levels and refused input.
 */
#include "platform/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace kinemo {
namespace {

// --- PNGs made directly with libpng, in every colour type and bit depth ------------------------

struct PngCase {
    const char* name;
    int width, height;
    int colorType, bitDepth;
    bool interlaced;
    bool transparency;  // a tRNS chunk
    // A palette counts as 3 channels, and a tRNS chunk adds one for alpha: Grey4Trns reports 2,
    // Rgb8Trns and Palette4Trns report 4.
    int channels;       // what the decoder reports
};

// Counts the samples stored per pixel in the file, which can differ from the decoder's count: a
// palette pixel is a single index but decodes to 3 or 4 channels.
int SourceChannels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// The sample of channel c at (x, y), in the case's bit depth.
unsigned Sample(const PngCase& c, int x, int y, int ch) {
    const unsigned v = static_cast<unsigned>(x * 7919 + y * 104729 + ch * 4099);
    // The first modulo keeps the index within the bit depth, the second within the five colours.
    // At (1, 0) v is 7919: with 4 bits that gives 15, then 0; with 8 bits 239, then 4. With 1 bit
    // only 0 and 1 occur.
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) return v % (1u << c.bitDepth) % 5;  // palette of 5
    return v & ((1u << c.bitDepth) - 1);
}

const uint8_t kPalette[5][3] = {{0, 0, 0}, {255, 0, 0}, {10, 200, 30}, {90, 91, 92}, {255, 255, 255}};
const uint8_t kPaletteAlpha[2] = {0, 128};  // tRNS of a palette: the first two entries

// The RGBA8 pixel a decoder must produce for (x, y).
void Expected(const PngCase& c, int x, int y, uint8_t out[4]) {
    const int n = SourceChannels(c.colorType);
    unsigned s[4];
    for (int ch = 0; ch < n; ++ch) s[ch] = Sample(c, x, y, ch);
    auto to8 = [&](unsigned v) -> uint8_t {
        // Only the high byte of a 16-bit sample counts: 7919 is 0x1EEF and becomes 0x1E, without
        // rounding.
        if (c.bitDepth == 16) return static_cast<uint8_t>(v >> 8);
        // The factor is exact for each smaller depth: 255, 85, 17 and 1 for 1, 2, 4 and 8 bits. A
        // 4-bit 7 becomes 119 and 15 becomes 255.
        return static_cast<uint8_t>(v * (255u / ((1u << c.bitDepth) - 1)));
    };
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        std::memcpy(out, kPalette[s[0]], 3);
        // Palette entries beyond the end of the tRNS list are opaque, so only indexes 0 and 1 look
        // up an alpha.
        out[3] = c.transparency && s[0] < 2 ? kPaletteAlpha[s[0]] : 255;
        return;
    }
    const bool grey = !(c.colorType & PNG_COLOR_MASK_COLOR);
    // Grey has one colour sample, which is repeated for red, green and blue.
    for (int i = 0; i < 3; ++i) out[i] = to8(s[grey ? 0 : i]);
    if (c.colorType & PNG_COLOR_MASK_ALPHA) {
        // Alpha is the last sample of the pixel: index 1 for grey with alpha, 3 for RGBA.
        out[3] = to8(s[n - 1]);
    } else {
        // The tRNS colour is the sample at (1, 0): pixels equal to it are transparent.
        bool same = c.transparency;
        // The comparison uses the samples at their full depth. After reduction to 8 bits, two
        // different 16-bit samples with the same high byte would look equal and both turn
        // transparent. Without a tRNS chunk the loop does not run and the pixel is opaque.
        for (int ch = 0; ch < n && same; ++ch) same = s[ch] == Sample(c, 1, 0, ch);
        out[3] = same ? 0 : 255;
    }
}

// Called by libpng for each piece of output; the io pointer is the string that MakePng registers
// with png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

std::string MakePng(const PngCase& c) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int n = SourceChannels(c.colorType);
    // Samples are packed without gaps and each row is rounded up to whole bytes: 13 grey pixels of
    // 1 bit are 13 bits, which need (13 + 7) / 8 = 2 bytes.
    const size_t rowBytes = (static_cast<size_t>(c.width) * n * c.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(c.height, std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < c.height; ++y) {
        size_t bit = 0;
        for (int x = 0; x < c.width; ++x) {
            for (int ch = 0; ch < n; ++ch, bit += c.bitDepth) {
                const unsigned v = Sample(c, x, y, ch);
                if (c.bitDepth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    rows[y][bit / 8] = static_cast<png_byte>(v >> 8);
                    rows[y][bit / 8 + 1] = static_cast<png_byte>(v);
                } else {
                    // Smaller samples fill a byte from its high bits down. With 4 bits the first
                    // pixel is shifted by 8 - 4 - 0 = 4 and the second by 8 - 4 - 4 = 0. The OR
                    // relies on the rows starting out as zeros.
                    rows[y][bit / 8] |= static_cast<png_byte>(v << (8 - c.bitDepth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    // libpng reports an error by jumping back here, and the empty string then tells the test that
    // no PNG was made. The string and the row vectors are built before this point, so the jump
    // does not skip the destructor of a C++ object in this function.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &bytes, AppendBytes, nullptr);
    png_set_IHDR(png, info, c.width, c.height, c.bitDepth, c.colorType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[5];
    for (int i = 0; i < 5; ++i) palette[i] = {kPalette[i][0], kPalette[i][1], kPalette[i][2]};
    // A 1-bit index can address only two entries, so the palette is cut to what the depth allows.
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, c.bitDepth == 1 ? 2 : 5);
    if (c.transparency) {
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, kPaletteAlpha, 2, nullptr);
        } else {
            png_color_16 key{};
            // The transparent colour is the sample at (1, 0), the same one Expected compares with.
            // Both the grey and the RGB fields are filled, and libpng writes those that fit the
            // colour type.
            key.gray = static_cast<png_uint_16>(Sample(c, 1, 0, 0));
            key.red = key.gray;
            key.green = static_cast<png_uint_16>(Sample(c, 1, 0, 1));
            key.blue = static_cast<png_uint_16>(Sample(c, 1, 0, 2));
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    // The header, palette and transparency must be set by now, since this call writes the chunks
    // that precede the image data. png_write_image then takes whole rows and makes the interlace
    // passes itself.
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TMemoryStream StreamOf(const std::string& bytes) {
    return TMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

class PngDecodeFormats : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngDecodeFormats, EveryColourTypeAndDepthBecomesRgba8) {
    const PngCase& c = GetParam();
    const std::string bytes = MakePng(c);
    ASSERT_FALSE(bytes.empty());
    TMemoryStream stream = StreamOf(bytes);
    std::optional<TPixmap> frame = DecodePng(stream);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, c.width);
    EXPECT_EQ(frame->height, c.height);
    EXPECT_EQ(frame->channels, c.channels);
    ASSERT_EQ(frame->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            uint8_t want[4];
            Expected(c, x, y, want);
            // The counter rises for each wrong pixel, but only the first three are printed, so a
            // broken format does not flood the log.
            if (std::memcmp(frame->Pixel(x, y), want, 4) != 0 && wrong++ < 3) {
                const uint8_t* got = frame->Pixel(x, y);
                // The unary plus turns each uint8_t into an int; otherwise the stream would print
                // it as a character.
                ADD_FAILURE() << "pixel " << x << "," << y << ": got " << +got[0] << " " << +got[1] << " "
                              << +got[2] << " " << +got[3] << ", want " << +want[0] << " " << +want[1] << " "
                              << +want[2] << " " << +want[3];
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The decoder must consume the closing chunk up to its last byte, so that whatever follows in
    // the stream can be read next.
    EXPECT_EQ(stream.Pos(), static_cast<int64_t>(bytes.size()));
}

// Many widths leave the last byte of a row partly filled, such as 13 pixels of 1 bit or 9 of 4
// bits, which exercises the unpacking of row ends. The lambda turns the name field into the test
// name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngDecodeFormats,
    ::testing::Values(PngCase{"Grey1", 13, 5, PNG_COLOR_TYPE_GRAY, 1, false, false, 1},
                      PngCase{"Grey2Interlaced", 11, 9, PNG_COLOR_TYPE_GRAY, 2, true, false, 1},
                      PngCase{"Grey4Trns", 9, 4, PNG_COLOR_TYPE_GRAY, 4, false, true, 2},
                      PngCase{"Grey8", 7, 3, PNG_COLOR_TYPE_GRAY, 8, false, false, 1},
                      PngCase{"Grey16Trns", 6, 6, PNG_COLOR_TYPE_GRAY, 16, false, true, 2},
                      PngCase{"GreyAlpha8", 5, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 2},
                      PngCase{"GreyAlpha16", 5, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, 2},
                      PngCase{"Rgb8Interlaced", 17, 11, PNG_COLOR_TYPE_RGB, 8, true, false, 3},
                      PngCase{"Rgb8Trns", 8, 8, PNG_COLOR_TYPE_RGB, 8, false, true, 4},
                      PngCase{"Rgb16", 4, 7, PNG_COLOR_TYPE_RGB, 16, false, false, 3},
                      PngCase{"Rgba8", 9, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 4},
                      PngCase{"Rgba16Interlaced", 10, 10, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, 4},
                      PngCase{"Palette1", 12, 3, PNG_COLOR_TYPE_PALETTE, 1, false, false, 3},
                      PngCase{"Palette4Trns", 12, 5, PNG_COLOR_TYPE_PALETTE, 4, false, true, 4},
                      PngCase{"Palette8", 7, 7, PNG_COLOR_TYPE_PALETTE, 8, false, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- reading from the middle of a stream ---------------------------------------------------------

TEST(PngDecode, ReadsExactlyOneDatastreamAndStopsAfterIend) {
    const std::string a = MakePng({"", 9, 4, PNG_COLOR_TYPE_RGB, 8, false, false, 3});
    const std::string b = MakePng({"", 3, 2, PNG_COLOR_TYPE_GRAY, 8, false, false, 1});
    TMemoryStream stream;
    stream.WriteInt(1234);
    // WriteString adds no length of its own, so the two PNGs lie back to back, right after the 4
    // bytes of the int.
    stream.WriteString(a);
    stream.WriteString(b);
    stream.WriteInt(-1);
    stream.WriteLine("after");
    ASSERT_TRUE(stream.Seek(0));
    EXPECT_EQ(stream.ReadInt(), 1234);
    std::optional<TPixmap> first = DecodePng(stream);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 9);
    // A decoder that read ahead for its own buffer would stop further on than this, and the second
    // picture would then be missed.
    EXPECT_EQ(stream.Pos(), static_cast<int64_t>(4 + a.size()));
    std::optional<TPixmap> second = DecodePng(stream);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 3);
    EXPECT_EQ(stream.ReadInt(), -1);
    EXPECT_EQ(stream.ReadLine(), "after");
}

TEST(PngDecode, ReadingThroughAViewAdvancesTheStream) {
    const std::string a = MakePng({"", 2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 4});
    auto stream = std::make_shared<TMemoryStream>();
    stream->WriteString(a);
    stream->WriteByte(77);
    ASSERT_TRUE(stream->Seek(0));
    StreamPtr view = OpenView(stream);
    ASSERT_TRUE(DecodePng(*view));
    view->Close();
    // Closing the view leaves the stream beneath it open and standing right behind the PNG.
    EXPECT_EQ(stream->ReadByte(), 77);
}

// --- damaged input -------------------------------------------------------------------------------

TEST(PngDecode, EveryTruncationIsRefused) {
    const std::string bytes = MakePng({"", 23, 19, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, 4});
    // The cuts fall in each possible place: the signature, chunk lengths and types, the compressed
    // rows, and the final CRC. Length 0 is an empty stream.
    for (size_t len = 0; len < bytes.size(); ++len) {
        TMemoryStream stream = StreamOf(bytes.substr(0, len));
        EXPECT_FALSE(DecodePng(stream)) << "cut at " << len;
        EXPECT_LE(stream.Pos(), static_cast<int64_t>(len));
    }
}

TEST(PngDecode, EverySingleBitFlipIsRefused) {
    // Every byte of a datastream is covered by the signature or by a chunk's CRC, so no flipped
    // bit may produce a picture.
    const std::string bytes = MakePng({"", 6, 5, PNG_COLOR_TYPE_PALETTE, 4, false, true, 4});
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            TMemoryStream stream = StreamOf(damaged);
            EXPECT_FALSE(DecodePng(stream)) << "byte " << i << " bit " << bit;
        }
    }
}

// A datastream with a hand-made header: signature, IHDR, one small IDAT and IEND.
std::string Chunk(const char* type, const std::string& data) {
    std::string chunk;
    const uint32_t len = static_cast<uint32_t>(data.size());
    // PNG integers are big-endian. The length counts the data alone, without the type or the CRC.
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(len >> shift);
    // The CRC covers the type and the data but not the length, so those two are joined before it
    // is computed.
    const std::string body = std::string(type, 4) + data;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    chunk += body;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(crc >> shift);
    return chunk;
}

std::string PngWithHeader(uint32_t width, uint32_t height) {
    std::string ihdr;
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>(v >> shift);
    }
    // The explicit length 5 is needed because the literal contains zero bytes; without it the
    // string would end after the second byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    // A few rows' worth of zero bytes, compressed: far less than the header promises.
    std::string raw(4096, '\0');
    // compressBound gives the worst case for the buffer; compress then stores the real size in
    // packedSize, and the resize below drops the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", packed) +
           Chunk("IEND", "");
}

TEST(PngDecode, AbsurdOrMissingDimensionsAreRefused) {
    // Each header has a valid CRC, so the refusal must come from the dimensions or from the lack
    // of rows. Even 4000 x 4000 needs 4000 * (1 + 16000) bytes, about 64 million, where the data
    // unpacks to 4096.
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{100000, 1},
                        {1, 100000},
                        {16000, 16000},
                        {0, 5},
                        {0x7fffffff, 0x7fffffff},
                        {4000, 4000}}) {
        const std::string bytes = PngWithHeader(w, h);
        TMemoryStream stream = StreamOf(bytes);
        EXPECT_FALSE(DecodePng(stream)) << w << " x " << h;
    }
    // The same hand-made datastream with a size its data really covers decodes.
    const std::string fits = PngWithHeader(31, 33);  // 33 rows of 1 + 31 * 4 bytes = 4125 > 4096
    TMemoryStream tooShort = StreamOf(fits);
    EXPECT_FALSE(DecodePng(tooShort));
    const std::string exact = PngWithHeader(31, 32);  // 32 * 125 = 4000 bytes of 4096
    // The 96 bytes left over after the last row do not make the decoder refuse the picture.
    TMemoryStream ok = StreamOf(exact);
    std::optional<TPixmap> frame = DecodePng(ok);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->height, 32);
    // A row starts with its filter byte, and 0 means no filter, so the all-zero data gives zero
    // samples.
    EXPECT_EQ(frame->rgba[0], 0);
}

TEST(PngDecode, NotAPngIsRefusedAfterTheSignature) {
    TMemoryStream text = StreamOf("B111\r\nBody\r\n and more text");
    EXPECT_FALSE(DecodePng(text));
    TMemoryStream empty;
    EXPECT_FALSE(DecodePng(empty));
}

// --- encoding ------------------------------------------------------------------------------------

TPixmap Frame(int w, int h, int channels, uint8_t alpha = 255, bool grey = false) {
    TPixmap f;
    f.width = w;
    f.height = h;
    // This is only the declared count; the pixels may hold more than it says, as in Frame(6, 2,
    // 1), which has coloured pixels.
    f.channels = channels;
    f.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = f.Pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 20 + y);
            p[1] = grey ? p[0] : static_cast<uint8_t>(y * 30);
            p[2] = grey ? p[0] : static_cast<uint8_t>(x ^ y);
            // Only each third diagonal, starting with (0, 0), gets the given alpha, so a frame
            // mixes it with opaque pixels.
            p[3] = (x + y) % 3 == 0 ? alpha : 255;
        }
    }
    return f;
}

struct EncodeCase {
    const char* name;
    TPixmap frame;
    int decodedChannels;  // also tells which colour type was written
};

class PngEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PngEncode, RoundTripsExactlyInTheNarrowestFaithfulType) {
    const EncodeCase& c = GetParam();
    TMemoryStream stream;
    // The byte in front makes the PNG start at offset 1, and the byte behind it shows whether
    // decoding runs past the end.
    stream.WriteByte(9);
    ASSERT_EQ(EncodePng(c.frame, stream, 5), 1);
    const int64_t end = stream.Pos();
    stream.WriteByte(10);
    ASSERT_TRUE(stream.Seek(1));
    std::optional<TPixmap> back = DecodePng(stream);
    ASSERT_TRUE(back);
    EXPECT_EQ(stream.Pos(), end);
    EXPECT_EQ(back->channels, c.decodedChannels);
    EXPECT_EQ(back->width, c.frame.width);
    EXPECT_EQ(back->height, c.frame.height);
    EXPECT_EQ(back->rgba, c.frame.rgba);
}

// The declared channels set the least type, and the pixels can widen it. An opaque RGBA frame
// stays at 4. A frame declared grey comes back as 4 if a pixel is transparent, and as 3 if it is
// opaque but coloured: pixel (1, 0) of Frame(6, 2, 1) is (20, 0, 1).
INSTANTIATE_TEST_SUITE_P(Types, PngEncode,
                         ::testing::Values(EncodeCase{"Grey", Frame(7, 5, 1, 255, true), 1},
                                           EncodeCase{"Rgb", Frame(7, 5, 3), 3},
                                           EncodeCase{"Rgba", Frame(7, 5, 4, 40), 4},
                                           EncodeCase{"OpaqueRgbaStaysRgba", Frame(3, 3, 4), 4},
                                           EncodeCase{"GreyAlphaAsRgba", Frame(4, 4, 2, 0, true), 4},
                                           // Pixels that carry more than the source channels widen the type.
                                           EncodeCase{"MaskedGreyKeepsAlpha", Frame(6, 2, 1, 0, true), 4},
                                           EncodeCase{"MaskedRgbKeepsAlpha", Frame(6, 2, 3, 0), 4},
                                           EncodeCase{"ColouredGreyKeepsColour", Frame(6, 2, 1), 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngEncodeLevel, LevelIsClampedAndChangesTheSize) {
    const TPixmap frame = Frame(64, 64, 3);
    auto encode = [&](int level) {
        TMemoryStream s;
        EXPECT_EQ(EncodePng(frame, s, level), 1);
        return s.Bytes();
    };
    // Level 0 stores the data uncompressed, so its output must be larger than that of level 9.
    EXPECT_GT(encode(0).size(), encode(9).size());
    EXPECT_EQ(encode(-4), encode(0));
    EXPECT_EQ(encode(42), encode(9));
}

TEST(PngEncodeLevel, BadFramesAndRefusingStreamsFail) {
    TMemoryStream s;
    TPixmap empty;
    EXPECT_EQ(EncodePng(empty, s, 5), 0);
    TPixmap wrongSize = Frame(4, 4, 4);
    // 4 x 4 pixels need 64 bytes; with 63 the frame is refused before anything reaches the stream.
    wrongSize.rgba.pop_back();
    EXPECT_EQ(EncodePng(wrongSize, s, 5), 0);
    EXPECT_EQ(s.Size(), 0);

    auto base = std::make_shared<TMemoryStream>();
    StreamPtr closedView = OpenView(base);
    closedView->Close();
    // The closed view accepts no bytes, so encoding must report 0 and the stream beneath stays
    // empty.
    EXPECT_EQ(EncodePng(Frame(4, 4, 4), *closedView, 5), 0);
    EXPECT_EQ(base->Size(), 0);
}

}  // namespace
}  // namespace kinemo
