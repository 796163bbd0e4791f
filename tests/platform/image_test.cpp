/*
 * Checks how a pixmap becomes an image, and how masking, loading and saving treat its pixels. The
 * mask colour is shared by the whole module and read when an image is made, so the fixture sets it
 * to black before and after each test. Alpha bytes serve as the evidence: a masked pixel turns to
 * 0 and its near misses stay at 255. PNG round trips then go through temporary files and memory
 * streams, with masking turned off on reading where the stored alpha itself is compared.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

#include "platform/detail/gl_textures.h"
#include "platform/png_codec.h"
#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A 3 x 2 RGB frame holding black, the colour (10, 20, 30) and near misses of it.
TPixmap Sample() {
    TPixmap f;
    f.width = 3;
    f.height = 2;
    f.channels = 3;
    // Four bytes per pixel, row by row, although channels is 3. The top row is black, (10, 20,
    // 30), (10, 20, 31); the bottom row is (10, 20, 30), (11, 20, 30), (0, 0, 1).
    f.rgba = {0, 0, 0, 255, 10, 20, 30, 255, 10, 20, 31, 255, 10, 20, 30, 255, 11, 20, 30, 255, 0, 0, 1, 255};
    return f;
}

// Resets the module-wide mask colour around each test.
class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override { SetMaskColor(0, 0, 0); }
    void TearDown() override { SetMaskColor(0, 0, 0); }
};

TEST_F(ImageTest, DefaultFlagsMaskBlackExactly) {
    int r, g, b;
    GetMaskColor(r, g, b);
    EXPECT_EQ(r + g + b, 0);
    ImagePtr image = CreateImage(Sample(), IMAGE_DEFAULT);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->flags, IMAGE_MASKED | IMAGE_FILTERED);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_EQ(image->handleX, 0.0f);
    EXPECT_EQ(image->handleY, 0.0f);
    const TPixmap& f = image->frames[0];
    EXPECT_EQ(f.Pixel(0, 0)[3], 0);    // black
    EXPECT_EQ(f.Pixel(2, 1)[3], 255);  // 0, 0, 1 is not black
    EXPECT_EQ(f.Pixel(1, 0)[3], 255);
}

TEST_F(ImageTest, MaskColourInForceAtLoadIsAppliedAndRemembered) {
    SetMaskColor(10, 20, 30);
    ImagePtr masked = CreateImage(Sample(), IMAGE_MASKED | IMAGE_MIPMAPPED);
    // The image made above keeps its own copy of the mask colour, so this change must not show in
    // maskRed, maskGreen or maskBlue below.
    SetMaskColor(300, -4, 7);  // clamped
    int r, g, b;
    GetMaskColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 7);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->flags, 5);
    EXPECT_EQ(masked->maskRed, 10);
    EXPECT_EQ(masked->maskGreen, 20);
    EXPECT_EQ(masked->maskBlue, 30);
    const TPixmap& f = masked->frames[0];
    EXPECT_EQ(f.Pixel(1, 0)[3], 0);
    EXPECT_EQ(f.Pixel(0, 1)[3], 0);
    // (10, 20, 31) and (11, 20, 30) are each off by one in a single channel and stay opaque; so
    // does black, which was not the mask colour when the image was made.
    EXPECT_EQ(f.Pixel(2, 0)[3], 255);
    EXPECT_EQ(f.Pixel(1, 1)[3], 255);
    EXPECT_EQ(f.Pixel(0, 0)[3], 255);
    EXPECT_EQ(f.Pixel(1, 0)[0], 10);  // the colour itself stays

    ImagePtr unmasked = CreateImage(Sample(), IMAGE_FILTERED);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(unmasked->frames[0].Pixel(x, y)[3], 255);
    }
    EXPECT_FALSE(CreateImage(TPixmap{}, 0));
}

TEST_F(ImageTest, LoadFromFileAndFromTheMiddleOfAStream) {
    TempDir dir;
    TMemoryStream png;
    ASSERT_EQ(EncodePng(Sample(), png, 5), 1);
    const std::string bytes(png.Bytes().begin(), png.Bytes().end());
    ASSERT_TRUE(WriteFileBytes(dir.File("s.png"), bytes));

    ImagePtr fromFile = LoadImage(dir.File("s.png"), 0);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->flags, 0);
    EXPECT_EQ(fromFile->frames[0].rgba, Sample().rgba);

    TMemoryStream record;
    record.WriteFloat(100.0f);
    record.WriteString(bytes);
    record.WriteInt(-1);
    // The float takes 4 bytes, so the PNG starts at offset 4. The -1 behind it is readable later
    // only if loading stops exactly at the end of the PNG.
    ASSERT_TRUE(record.Seek(4));
    // 7 includes both bits of the 5 seen above, masking among them, so the black pixel comes back
    // transparent.
    ImagePtr fromStream = LoadImage(record, 7);
    ASSERT_TRUE(fromStream);
    EXPECT_EQ(fromStream->frames[0].Pixel(0, 0)[3], 0);
    EXPECT_EQ(record.ReadInt(), -1);

    EXPECT_FALSE(LoadImage(dir.File("missing.png")));
    EXPECT_FALSE(LoadImage("embedded::media/missing.png"));
    // The last chunk, IEND, takes 12 bytes, so cutting 5 leaves the pixel data whole; the file
    // must be refused all the same.
    ASSERT_TRUE(WriteFileBytes(dir.File("bad.png"), bytes.substr(0, bytes.size() - 5)));
    EXPECT_FALSE(LoadImage(dir.File("bad.png")));
}

TEST_F(ImageTest, SaveWritesTheFirstFrameAndKeepsWhatMaskingMade) {
    TempDir dir;
    ImagePtr image = CreateImage(Sample(), IMAGE_DEFAULT);
    SetImageHandle(image, 1.5f, -2.0f);
    EXPECT_EQ(image->handleX, 1.5f);
    EXPECT_EQ(image->handleY, -2.0f);
    SetImageHandle(nullptr, 1, 1);

    ASSERT_EQ(SaveImage(image, dir.File("out.png"), 5), 1);
    // Flags 0 apply no mask on loading, so the transparent black pixels can only come from the
    // alpha that was saved.
    ImagePtr back = LoadImage(dir.File("out.png"), 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frames[0].rgba, image->frames[0].rgba);

    TMemoryStream s;
    ASSERT_EQ(SaveImage(image, s, 9), 1);
    // Saving leaves the position behind the PNG, so the stream has to be rewound before it is
    // read.
    ASSERT_TRUE(s.Seek(0));
    ImagePtr again = LoadImage(s, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->frames[0].rgba, image->frames[0].rgba);

    // A failed save leaves an existing file alone.
    ASSERT_TRUE(WriteFileBytes(dir.File("keep.png"), "old"));
    EXPECT_EQ(SaveImage(nullptr, dir.File("keep.png"), 5), 0);
    EXPECT_EQ(SaveImage(std::make_shared<TImage>(), dir.File("keep.png"), 5), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("keep.png")), "old");
    EXPECT_EQ(SaveImage(image, dir.File("no/dir/x.png"), 5), 0);
}

TEST_F(ImageTest, NoTextureWithoutAGraphicsContext) {
    ImagePtr image = CreateImage(Sample(), IMAGE_DEFAULT);
    EXPECT_EQ(gfx::detail::ImageTexture(*image, 0), 0u);
    EXPECT_EQ(gfx::detail::ImageTexture(*image, 5), 0u);
    image->textures.reset();
}

}  // namespace
}  // namespace kinemo
