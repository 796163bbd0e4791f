// The embedded artwork: sizes and formats the game relies on, and paper tiles that repeat
// without a seam.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>

namespace {

// Decodes pictures from relative paths, so the working directory matters, and checks their pixels;
// each test loads its own images and shares no state. ColumnStep and RowStep reduce two adjacent
// columns or rows to one number, and the seam test compares that number at the wrap with its
// average inside the tile.
QImage Load(const char* path) {
    return QImage(path);
}

/// Mean difference of neighbouring pixels between columns x and x + 1 (wrapping) of an image.
double ColumnStep(const QImage& image, int x) {
    double sum = 0;
    // The last column pairs with column 0: at width 244, x = 243 gives 0.
    const int next = (x + 1) % image.width();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb a = image.pixel(x, y), b = image.pixel(next, y);
        // Adds the three channel differences without dividing by three, so a step ranges from 0 to
        // 765; alpha is ignored.
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
    return sum / image.height();
}

double RowStep(const QImage& image, int y) {
    double sum = 0;
    const int next = (y + 1) % image.height();
    for (int x = 0; x < image.width(); ++x) {
        const QRgb a = image.pixel(x, y), b = image.pixel(x, next);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
    return sum / image.width();
}

TEST(Media, ImagesHaveTheirSizesAndFormats) {
    struct Case {
        const char* path;
        int width, height;
        bool alpha;
    };
    for (const Case& c :
         {Case{"media/toolbar.png", 456, 24, true}, Case{"media/canvas.png", 244, 206, false},
          Case{"media/canvassmall.png", 122, 103, false}, Case{"media/kinemologo.png", 160, 120, true}}) {
        SCOPED_TRACE(c.path);
        const QImage image = Load(c.path);
        // A failed load leaves a null image; the assertion ends the whole test, so later cases do
        // not run.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    }
}

TEST(Media, PaperTilesRepeatWithoutASeam) {
    for (const char* path : {"media/canvas.png", "media/canvassmall.png"}) {
        SCOPED_TRACE(path);
        const QImage tile = Load(path);
        ASSERT_FALSE(tile.isNull());
        // The step across the wrap must look like any step inside the tile.
        double inside = 0;
        for (int x = 0; x + 1 < tile.width(); ++x) inside += ColumnStep(tile, x);
        // A tile of width w has w - 1 inner pairs; the wrapping pair is left out of the average.
        inside /= tile.width() - 1;
        // With an inner average of 10 the wrap must stay below 15. The comparison is strict, so a
        // completely flat tile would fail with 0 against 0.
        EXPECT_LT(ColumnStep(tile, tile.width() - 1), inside * 1.5);
        inside = 0;
        for (int y = 0; y + 1 < tile.height(); ++y) inside += RowStep(tile, y);
        inside /= tile.height() - 1;
        EXPECT_LT(RowStep(tile, tile.height() - 1), inside * 1.5);
    }
}

TEST(Media, SmallPaperIsTheLargeOneAtHalfSize) {
    const QImage large = Load("media/canvas.png"), small = Load("media/canvassmall.png");
    // Exact doubling keeps 2 * x + 1 and 2 * y + 1 inside the large image in the loops below.
    ASSERT_EQ(small.width() * 2, large.width());
    ASSERT_EQ(small.height() * 2, large.height());
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = large.pixel(2 * x + dx, 2 * y + dy);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                }
            const QRgb s = small.pixel(x, y);
            // Comparing four times the small pixel with the block's sum avoids rounding a mean.
            // The tolerance is one level: a sum of 404 accepts 100 to 102.
            ASSERT_LE(std::abs(qRed(s) * 4 - sum[0]), 4) << x << "," << y;
            ASSERT_LE(std::abs(qGreen(s) * 4 - sum[1]), 4) << x << "," << y;
            ASSERT_LE(std::abs(qBlue(s) * 4 - sum[2]), 4) << x << "," << y;
        }
}

TEST(Media, LogoIsOpaqueInsideAndClearAtTheCorners) {
    // Gives every pixel eight-bit, unpremultiplied alpha and colour, whatever format the PNG
    // decoded to.
    const QImage logo = Load("media/kinemologo.png").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(logo.pixel(80, 60)), 255);
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(logo.pixel(159, 0)), 0);
    // The plate is green.
    const QRgb plate = logo.pixel(20, 60);
    EXPECT_GT(qGreen(plate), qRed(plate) + 40);
    EXPECT_GT(qGreen(plate), qBlue(plate) + 40);
}

}  // namespace
