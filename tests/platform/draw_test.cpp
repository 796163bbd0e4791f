/*
 * Draws through the public drawing calls into an offscreen OpenGL context and compares the pixels
 * read back with values worked out by hand. The GlTest fixture supplies the context, its size and
 * the pixel helpers; DrawLayer is another name for it, DrawBlend adds a table of cases and
 * DrawCompatibility asks for a different kind of context. Colour, blend mode, transform and
 * viewport are shared state that stays set from one call to the next, so the order of setters and
 * draws matters, and parts of a test set values back before going on. Image tests rely on Gradient
 * and Texel agreeing on the value of each texel.
 */
#include "platform/gl_context.h"

#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <cmath>

#include "platform/detail/gl_textures.h"
#include "platform/image.h"
#include "tests/support/gl_test_context.h"

namespace kinemo::gfx {
namespace {

using testing::GlTest;
using testing::Near;
using testing::Rgba;

// Blended results are compared in all four channels, so the background's alpha of 255 enters the
// expected values too.
const Rgba kBlack{0, 0, 0, 255};  // the fixture clears to opaque black
const Rgba kWhite{255, 255, 255, 255};

// An image whose every texel differs: red = 10 x column, green = 10 x row.
ImagePtr Gradient(int w, int h, int flags = 0) {
    TPixmap f;
    f.width = w;
    f.height = h;
    // The cast comes first so that the multiplication is done in size_t and not in int.
    f.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = f.Pixel(x, y);
            // The value fits a byte up to column 25, where it is 255; column 26 would wrap to 9
            // and no longer match Texel. The same limit holds for rows.
            p[0] = static_cast<uint8_t>(10 * x + 5);
            p[1] = static_cast<uint8_t>(10 * y + 5);
            // A constant blue of 200 keeps every texel different from both kBlack and kWhite.
            p[2] = 200;
            p[3] = 255;
        }
    }
    return CreateImage(f, flags);
}

// Gives the colour that Gradient stores at column x and row y, so the two formulas must change
// together. Tests use it to tell which texel landed on a pixel.
Rgba Texel(int x, int y) {
    return {10 * x + 5, 10 * y + 5, 200, 255};
}

using DrawLayer = GlTest;

TEST_F(DrawLayer, PixelsCountFromTheTopLeft) {
    SetColor(255, 0, 0);
    DrawRect(0, 0, 3, 2);
    EXPECT_EQ(Pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(2, 1), (Rgba{255, 0, 0, 255}));
    // The rectangle is 3 x 2, so exactly 6 pixels are red and the neighbours at column 3 and row 2
    // stay clear.
    EXPECT_EQ(Count({255, 0, 0, 255}), 6);
    EXPECT_EQ(Pixel(3, 0), kBlack);
    EXPECT_EQ(Pixel(0, 2), kBlack);
    EXPECT_EQ(Pixel(0, Height() - 1), kBlack);
    EXPECT_EQ(Count({255, 0, 0, 255}), 6);
    // Outside the context ReadPixels gives zeros.
    const std::vector<unsigned char> edge = ReadPixels(-1, -1, 2, 2);
    ASSERT_EQ(edge.size(), 16u);
    // The block holds (-1, -1), (0, -1), (-1, 0) and (0, 0) at bytes 0, 4, 8 and 12. Only the last
    // pixel lies in the context, and it shows the red rectangle.
    EXPECT_EQ(edge[0] + edge[3] + edge[4] + edge[8], 0);
    EXPECT_EQ(edge[12], 255);
    EXPECT_EQ(GraphicsWidth(), Width());
    EXPECT_EQ(GraphicsHeight(), Height());
}

TEST_F(DrawLayer, StateValuesAreKeptClampedAndReportedAsSet) {
    int r, g, b;
    GetColor(r, g, b);
    // The starting colour is white, which is why many tests below draw in white without setting a
    // colour.
    EXPECT_EQ(r + g + b, 3 * 255);
    SetColor(300, -5, 128);
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    SetAlpha(2.5f);
    EXPECT_EQ(GetAlpha(), 1.0f);
    SetAlpha(-1);
    EXPECT_EQ(GetAlpha(), 0.0f);
    SetBlend(9);
    // An unknown mode is reported as it was set, although it draws as solid; the blend cases below
    // use the same value.
    EXPECT_EQ(GetBlend(), 9);
    SetLineWidth(3.2f);
    EXPECT_EQ(GetLineWidth(), 3.2f);
    SetRotation(-90);
    EXPECT_EQ(GetRotation(), -90.0f);
    float x, y;
    SetScale(0.5f, 2);
    GetScale(x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 2.0f);
    SetOrigin(3, -4);
    GetOrigin(x, y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, -4.0f);
    SetPointerPosition(12.5f, 7);
    EXPECT_EQ(PointerX(), 12.5f);
    EXPECT_EQ(PointerY(), 7.0f);
}

TEST_F(DrawLayer, StateReadAndRestoredAroundAPrimitiveDrawsAsBefore) {
    // What callers do for a single primitive: read a value, change it, draw, set it back.
    SetColor(10, 200, 30);
    SetAlpha(0.75f);
    SetBlend(BLEND_ALPHA);
    SetRotation(90);
    SetScale(2, 1);
    SetOrigin(1, 2);
    int r, g, b;
    GetColor(r, g, b);
    const float alpha = GetAlpha();
    const int blend = GetBlend();
    const float rotation = GetRotation();
    float sx, sy, ox, oy;
    GetScale(sx, sy);
    GetOrigin(ox, oy);

    SetColor(255, 0, 0);
    SetAlpha(1);
    SetBlend(BLEND_LIGHT);
    SetRotation(0);
    SetScale(1, 1);
    SetOrigin(0, 0);
    // Drawn with a neutral transform and full alpha, so it lands on exactly (100, 80) to (103,
    // 83). The values restored afterwards must not reach back to it while it waits to be drawn.
    DrawRect(100, 80, 4, 4);

    SetColor(r, g, b);
    SetAlpha(alpha);
    SetBlend(blend);
    SetRotation(rotation);
    SetScale(sx, sy);
    SetOrigin(ox, oy);
    // A new frame keeps the state: MakeCurrent and Flip change none of it.
    Flip();
    context->MakeCurrent();
    DrawRect(20, 10, 5, 3);  // rotated 90 about (21, 12), 10 x 3 after the scale
    EXPECT_EQ(Pixel(101, 81), (Rgba{255, 0, 0, 255}));
    // 0.75 x (10, 200, 30) over opaque black; alpha 0.75 x 0.75 + 0.25.
    const Rgba blended{7, 150, 22, 207};
    // The turned rectangle covers columns 18 to 20 and rows 12 to 21. The two hits are opposite
    // corners of it, and the two misses lie one pixel beyond.
    EXPECT_TRUE(Near(Pixel(20, 12), blended)) << Pixel(20, 12);
    EXPECT_TRUE(Near(Pixel(18, 21), blended)) << Pixel(18, 21);
    EXPECT_EQ(Pixel(21, 12), kBlack);
    EXPECT_EQ(Pixel(20, 22), kBlack);
}

// Each blend mode over a grey background of 100, drawing colour (200, 50, 0) at the given alpha.
struct BlendCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores only.
    const char* name;
    int mode;
    float alpha;
    Rgba expected;
};

class DrawBlend : public GlTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(DrawBlend, CombinesSourceAndDestinationAsTheModeSays) {
    const BlendCase& c = GetParam();
    // Cls takes fractions from 0 to 1 while SetColor takes 0 to 255, hence the division.
    Cls(100 / 255.0f, 100 / 255.0f, 100 / 255.0f);
    SetBlend(c.mode);
    EXPECT_EQ(GetBlend(), c.mode);
    SetColor(200, 50, 0);
    SetAlpha(c.alpha);
    DrawRect(10, 10, 20, 20);
    const Rgba got = Pixel(15, 15);
    EXPECT_TRUE(Near(got, c.expected)) << got << " expected " << c.expected;
    // A pixel outside the rectangle shows that the mode affects only what is drawn.
    EXPECT_EQ(Pixel(5, 5), (Rgba{100, 100, 100, 255}));
}

// Alpha: 0.5 x (200, 50, 0) + 0.5 x 100 gives (150, 75, 50), with alpha 0.25 + 0.5 = 0.75, or 191.
// Light: half the colour added to 100 gives (200, 125, 100). Shade: 200 x 100 / 255 = 78. Mask
// writes the colour unmixed, with alpha 0.6 x 255 = 153, and the cases at 0.6 and 0.4 lie on
// either side of its cutoff.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawBlend,
    ::testing::Values(BlendCase{"MaskKeepsOpaqueEnough", BLEND_MASK, 0.6f, {200, 50, 0, 153}},
                      BlendCase{"MaskDiscardsBelowHalf", BLEND_MASK, 0.4f, {100, 100, 100, 255}},
                      BlendCase{"SolidIgnoresAlpha", BLEND_SOLID, 0.5f, {200, 50, 0, 128}},
                      BlendCase{"AlphaMixes", BLEND_ALPHA, 0.5f, {150, 75, 50, 191}},
                      BlendCase{"LightAdds", BLEND_LIGHT, 0.5f, {200, 125, 100, 255}},
                      BlendCase{"ShadeMultiplies", BLEND_SHADE, 0.5f, {78, 20, 0, 128}},
                      BlendCase{"UnknownActsAsSolid", 9, 0.5f, {200, 50, 0, 128}},
                      BlendCase{"ZeroActsAsSolid", 0, 0.5f, {200, 50, 0, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawLayer, ColourAndAlphaChangesWithinABatchKeepTheirOwnValues) {
    Cls(0, 0, 0);
    SetBlend(BLEND_ALPHA);
    SetColor(255, 0, 0);
    DrawRect(0, 0, 10, 10);
    SetColor(0, 255, 0);
    SetAlpha(0.5f);
    DrawRect(20, 0, 10, 10);
    SetBlend(BLEND_LIGHT);  // flushes the two rectangles above with alpha blending
    SetAlpha(1);
    SetColor(0, 0, 255);
    // Covers the same pixels as the green rectangle, so the result depends on the green one being
    // drawn first and with its own blend mode.
    DrawRect(20, 0, 10, 10);
    SetBlend(BLEND_SOLID);
    SetColor(255, 255, 0);
    DrawRect(40, 0, 10, 10);
    EXPECT_TRUE(Near(Pixel(5, 5), {255, 0, 0, 255}));
    // Green at half alpha over black gives (0, 128, 0), and adding full blue gives (0, 128, 255).
    EXPECT_TRUE(Near(Pixel(25, 5), {0, 128, 255, 255})) << Pixel(25, 5);
    EXPECT_TRUE(Near(Pixel(45, 5), {255, 255, 0, 255}));
}

TEST_F(DrawLayer, ColourMultipliesImages) {
    ImagePtr image = Gradient(4, 4);
    SetColor(128, 255, 0);
    DrawImage(image, 0, 0);
    const Rgba t = Texel(2, 1);
    // Texel (2, 1) is (25, 15, 200). Multiplied by (128, 255, 0) / 255 it becomes (12, 15, 0).
    EXPECT_TRUE(Near(Pixel(2, 1), {t.r * 128 / 255, t.g, 0, 255})) << Pixel(2, 1);
}

TEST_F(DrawLayer, LinesCoverTheirPixelsWithOrWithoutTheLast) {
    SetColor(255, 255, 255);
    DrawLine(5, 10, 15, 10);
    DrawLine(5, 20, 15, 20, 0);
    DrawLine(40, 5, 40, 12);
    DrawLine(60, 60, 69, 69);
    DrawLine(100, 50, 100, 50);     // a single pixel
    DrawLine(110, 50, 110, 50, 0);  // nothing
    // Both end points belong to the line by default, so columns 5 to 15 are 11 pixels. The second
    // line passes 0 as its last argument and stops at column 14.
    for (int x = 5; x <= 15; ++x) EXPECT_EQ(Pixel(x, 10), kWhite) << x;
    EXPECT_EQ(Pixel(4, 10), kBlack);
    EXPECT_EQ(Pixel(16, 10), kBlack);
    EXPECT_EQ(Pixel(10, 9), kBlack);
    EXPECT_EQ(Pixel(10, 11), kBlack);
    EXPECT_EQ(Pixel(14, 20), kWhite);
    EXPECT_EQ(Pixel(15, 20), kBlack);
    for (int y = 5; y <= 12; ++y) EXPECT_EQ(Pixel(40, y), kWhite) << y;
    EXPECT_EQ(Pixel(41, 8), kBlack);
    for (int k = 0; k <= 9; ++k) EXPECT_EQ(Pixel(60 + k, 60 + k), kWhite) << k;
    // A corner of the diagonal's bounding box, which stays clear because only the line itself is
    // drawn.
    EXPECT_EQ(Pixel(60, 69), kBlack);
    EXPECT_EQ(Pixel(100, 50), kWhite);
    EXPECT_EQ(Pixel(110, 50), kBlack);
}

TEST_F(DrawLayer, ThickLinesAreQuadsOfTheWidthAndFollowTheOrigin) {
    SetLineWidth(5);
    SetOrigin(10, 20);
    DrawLine(0, 0, 20, 0);  // y 20, rows 18..22
    for (int y = 18; y <= 22; ++y) EXPECT_EQ(Pixel(20, y), kWhite) << y;
    EXPECT_EQ(Pixel(20, 17), kBlack);
    EXPECT_EQ(Pixel(20, 23), kBlack);
    // From column 10 to column 30 with the last pixel included is 21 columns, by 5 rows.
    EXPECT_EQ(Count(kWhite), 21 * 5);
    // Rotation and scale do not apply to lines.
    SetRotation(90);
    SetScale(3, 3);
    SetLineWidth(1);
    DrawLine(0, 10, 4, 10);
    // Only the origin moves the line: (0, 10) to (4, 10) becomes (10, 30) to (14, 30). A scale of
    // 3 would carry it past column 15. Row 30 is also clear of the thick line's rows 18 to 22.
    EXPECT_EQ(Pixel(14, 30), kWhite);
    EXPECT_EQ(Pixel(15, 30), kBlack);
}

TEST_F(DrawLayer, RectanglesAreFilledAndRotatedAndScaledAboutTheirCorner) {
    DrawRect(10, 10, 5, 3);
    EXPECT_EQ(Count(kWhite), 15);
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(14, 12), kWhite);
    EXPECT_EQ(Pixel(15, 12), kBlack);

    Cls();
    SetRotation(90);  // clockwise on the screen: +x turns to +y
    // A quarter turn takes an offset (x, y) from the corner to (-y, x), so the 6 x 2 rectangle
    // covers columns 38 and 39 and rows 20 to 25.
    DrawRect(40, 20, 6, 2);
    EXPECT_EQ(Count(kWhite), 12);
    EXPECT_EQ(Pixel(39, 20), kWhite);
    EXPECT_EQ(Pixel(38, 25), kWhite);
    EXPECT_EQ(Pixel(40, 20), kBlack);
    EXPECT_EQ(Pixel(39, 26), kBlack);

    Cls();
    SetRotation(0);
    SetScale(2, 3);
    SetOrigin(1, 1);
    DrawRect(10, 10, 5, 3);
    // The size becomes 10 x 9, which is 90 pixels. The position (10, 10) is not scaled but only
    // moved by the origin to (11, 11), so the last pixel is (20, 19).
    EXPECT_EQ(Count(kWhite), 90);
    EXPECT_EQ(Pixel(11, 11), kWhite);
    EXPECT_EQ(Pixel(20, 19), kWhite);
    EXPECT_EQ(Pixel(21, 19), kBlack);
}

TEST_F(DrawLayer, OvalsFillTheEllipseInsideTheirRectangle) {
    DrawOval(10, 10, 40, 20);
    const int area = Count(kWhite);
    // The area of an ellipse is pi x 20 x 10, about 628. The margin of 12 pixels allows for how
    // its curved edge falls on whole pixels.
    EXPECT_NEAR(area, 3.14159 * 20 * 10, 12);
    EXPECT_EQ(Pixel(30, 20), kWhite);  // centre
    EXPECT_EQ(Pixel(11, 20), kWhite);  // near the left end
    EXPECT_EQ(Pixel(48, 20), kWhite);
    EXPECT_EQ(Pixel(10, 10), kBlack);  // corners stay clear
    EXPECT_EQ(Pixel(49, 29), kBlack);
    EXPECT_EQ(Pixel(30, 9), kBlack);

    Cls();
    SetRotation(90);
    DrawOval(80, 10, 40, 20);  // now 20 wide and 40 tall, left of x = 80
    EXPECT_NEAR(Count(kWhite), area, 12);
    EXPECT_EQ(Pixel(70, 30), kWhite);
    EXPECT_EQ(Pixel(81, 30), kBlack);
}

// A U shape: a 30 x 30 square with a 10 x 20 notch from the bottom.
const std::vector<float> kU = {10, 10, 40, 10, 40, 40, 30, 40, 30, 20, 20, 20, 20, 40, 10, 40};

TEST_F(DrawLayer, ConcavePolygonsFillExactlyTheirInsideInEitherWinding) {
    for (int reversed = 0; reversed < 2; ++reversed) {
        std::vector<float> points = kU;
        if (reversed) {
            points.clear();
            // Walks back from the end two numbers at a time, since each point is an x followed by
            // its y. Reversing single numbers would swap the coordinates as well as the winding.
            for (size_t k = kU.size(); k >= 2; k -= 2) {
                points.push_back(kU[k - 2]);
                points.push_back(kU[k - 1]);
            }
        }
        Cls();
        DrawPoly(points);
        // The square less its notch is 900 - 200 = 700 pixels. An exact count catches a filled
        // notch as well as gaps or spill along the edges.
        EXPECT_EQ(Count(kWhite), 30 * 30 - 10 * 20) << "reversed " << reversed;
        EXPECT_EQ(Pixel(25, 30), kBlack);  // inside the notch
        EXPECT_EQ(Pixel(15, 35), kWhite);
        EXPECT_EQ(Pixel(35, 35), kWhite);
        EXPECT_EQ(Pixel(25, 15), kWhite);
    }
}

TEST_F(DrawLayer, PolygonPointsAreScaledRotatedThenMovedByTheOrigin) {
    SetScale(2, 1);
    SetRotation(90);
    SetOrigin(100, 0);
    // (x, y) -> scaled (2x, y) -> rotated (-y, 2x) -> (100 - y, 2x).
    DrawPoly({0, 0, 10, 0, 10, 5, 0, 5});
    // The shape becomes 5 wide and 20 tall, on columns 95 to 99 and rows 0 to 19. Scaling after
    // the turn would stretch it sideways instead.
    EXPECT_EQ(Count(kWhite), 100);
    EXPECT_EQ(Pixel(96, 10), kWhite);
    EXPECT_EQ(Pixel(96, 19), kWhite);
    EXPECT_EQ(Pixel(94, 10), kBlack);
    EXPECT_EQ(Pixel(100, 10), kBlack);
    EXPECT_EQ(Pixel(96, 20), kBlack);
}

TEST_F(DrawLayer, DegenerateAndSelfCrossingPolygonsDoNotBreakDrawing) {
    DrawPoly({});
    DrawPoly({1, 2, 3, 4});
    DrawPoly({0, 0, 10, 10, 20, 20});                          // no area
    DrawPoly({0, 0, 10, 0, 10, 0, 10, 10, 10, 10, 0, 10, 0});  // duplicates and an odd count
    DrawPoly({50, 10, 90, 50, 90, 10, 50, 50});                // a bow tie
    DrawPoly({0, 0, NAN, 5, 5, 5});
    std::vector<float> star;
    for (int k = 0; k < 200; ++k) {
        // Each step is 7/200 of a turn, so the outline goes round seven times before it closes and
        // crosses itself many times. As 7 and 200 share no factor, no point comes up twice.
        const float a = 2 * 3.14159265f * static_cast<float>(k) * 7 / 200;
        star.push_back(64 + 40 * std::cos(a));
        star.push_back(48 + 40 * std::sin(a));
    }
    DrawPoly(star);
    // Draws whatever is still held back from the shapes above, so that trouble with them shows
    // before the checks that follow.
    Flush();
    EXPECT_EQ(Pixel(5, 5), kWhite);  // the square with duplicate points is whole
    EXPECT_EQ(Pixel(11, 5), kBlack);
    SetColor(255, 0, 0);
    // Lies beyond all the shapes above, so its colour depends only on drawing still working.
    DrawRect(120, 90, 2, 2);  // drawing goes on normally afterwards
    EXPECT_EQ(Pixel(121, 91), (Rgba{255, 0, 0, 255}));
}

TEST_F(DrawLayer, ImagesArePlacedByTheirHandleRotatedAndScaledAboutIt) {
    ImagePtr image = Gradient(4, 2);
    SetImageHandle(image, 1, 1);
    DrawImage(image, 10, 10);
    // With the handle at (1, 1), texel (1, 1) lands on (10, 10), so the image covers columns 9 to
    // 12 and rows 9 and 10.
    EXPECT_EQ(Pixel(9, 9), Texel(0, 0));
    EXPECT_EQ(Pixel(12, 10), Texel(3, 1));
    EXPECT_EQ(Pixel(8, 9), kBlack);
    EXPECT_EQ(Pixel(13, 10), kBlack);

    Cls();
    SetImageHandle(image, 0, 0);
    SetRotation(90);
    DrawImage(image, 30, 20);  // texel (i, j) lands on pixel (29 - j, 20 + i)
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(29 - j, 20 + i), Texel(i, j)) << i << "," << j;
    }
    Cls();
    SetRotation(0);
    SetScale(2, 3);
    SetOrigin(5, 5);
    DrawImage(image, 50, 50);
    // The origin moves the corner to (55, 55) and the scale makes the image 8 x 6. Each texel
    // covers 2 x 3 pixels, and texel (3, 1) ends at (62, 60).
    EXPECT_EQ(Pixel(55, 55), Texel(0, 0));
    EXPECT_EQ(Pixel(62, 60), Texel(3, 1));
    EXPECT_EQ(Count(Texel(3, 1)), 6);
    DrawImage(image, 0, 0, 1);  // a frame it does not have: nothing
    DrawImage(nullptr, 0, 0);
    // With the origin at (5, 5), this is where the corner of either refused image would have
    // landed.
    EXPECT_EQ(Pixel(5, 5), kBlack);
}

TEST_F(DrawLayer, MaskedImagesAreTransparentWhereTheMaskColourWas) {
    TPixmap f;
    f.width = 2;
    f.height = 1;
    // One black and one red pixel, both opaque. Black is the mask colour here, so only the first
    // turns transparent and lets the blue background through.
    f.rgba = {0, 0, 0, 255, 255, 0, 0, 255};
    ImagePtr image = CreateImage(f, IMAGE_MASKED);
    Cls(0, 0, 1);
    SetBlend(BLEND_MASK);
    DrawImage(image, 0, 0);
    EXPECT_EQ(Pixel(0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(1, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(DrawLayer, TilesRepeatOverTheViewportFromTheirAnchorIgnoringRotationAndScale) {
    ImagePtr image = Gradient(5, 3);
    SetRotation(30);
    SetScale(2, 2);
    SetOrigin(-100, 4);
    TileImage(image, 101, -2000);  // anchor (1, -1996): a whole number of tiles above (1, 2)
    // The remainder takes the sign of its left side, so adding the tile size and reducing again
    // keeps the index at 0 or above. At x = 0, -1 % 5 is -1, which becomes column 4.
    auto expected = [](int x, int y) { return Texel(((x - 1) % 5 + 5) % 5, ((y - 2) % 3 + 3) % 3); };
    const std::vector<unsigned char> all = ReadPixels(0, 0, Width(), Height());
    int wrong = 0;
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            // The whole context is read once, row by row from the top at four bytes per pixel, and
            // then indexed, which saves a separate read for each pixel.
            const unsigned char* p = &all[(static_cast<size_t>(y) * Width() + x) * 4];
            const Rgba want = expected(x, y);
            // The counter goes up only on a mismatch. Every wrong pixel is counted, but only the
            // first three are reported, so that a shifted tile does not flood the log.
            if (!(Rgba{p[0], p[1], p[2], p[3]} == want) && wrong++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << Rgba{p[0], p[1], p[2], p[3]};
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // Only the viewport is covered.
    Cls();
    SetViewport(10, 20, 30, 15);
    TileImage(image, 0, 0);
    // The full viewport is set back before the checks, but the tiles must keep the clipping that
    // was in force when they were drawn.
    SetViewport(0, 0, Width(), Height());
    EXPECT_EQ(Pixel(9, 25), kBlack);
    EXPECT_EQ(Pixel(10, 20), Texel((10 + 100) % 5, (20 - 4) % 3));  // the anchor is the origin
    // The origin is still (-100, 4), so the column is 139 % 5 = 4. The added 300 is a multiple of
    // 3 and leaves the row unchanged at 30 % 3 = 0.
    EXPECT_EQ(Pixel(39, 34), Texel((39 + 100) % 5, (34 - 4 + 300) % 3));
    EXPECT_EQ(Pixel(40, 34), kBlack);
    EXPECT_EQ(Pixel(39, 35), kBlack);
}

TEST_F(DrawLayer, TilesOfAGivenSizeRepeatAtThatSize) {
    ImagePtr image = Gradient(5, 3);
    // Twice the pixel size: each texel covers 2 x 2 pixels and a copy repeats every 10 x 6.
    TileImage(image, 3, 1, 0, 2);
    // A copy starts at row 1 and repeats every 6 rows, so another starts at row -5. Counting from
    // there keeps the sum at 0 or above: row 0 gives 5 / 2 = 2, the last texel row. Columns left
    // of 3 would go negative and are left out of the loop.
    auto expected = [](int x, int y) { return Texel((x - 3) / 2 % 5, (y + 5) / 2 % 3); };  // x from 3 on
    const std::vector<unsigned char> all = ReadPixels(0, 0, Width(), Height());
    int wrong = 0;
    for (int y = 0; y < Height(); ++y) {
        for (int x = 3; x < Width(); ++x) {
            const unsigned char* p = &all[(static_cast<size_t>(y) * Width() + x) * 4];
            const Rgba want = expected(x, y);
            if (!(Rgba{p[0], p[1], p[2], p[3]} == want) && wrong++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << Rgba{p[0], p[1], p[2], p[3]};
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // A size that is not above 0 draws nothing.
    for (const float size : {0.0f, -1.0f, NAN}) {
        Cls();
        TileImage(image, 0, 0, 0, size);
        EXPECT_EQ(Pixel(4, 4), kBlack);
    }
}

TEST_F(DrawLayer, TheViewportClipsDrawingAndClearing) {
    SetViewport(10, 10, 20, 5);
    DrawRect(0, 0, 100, 100);
    Cls(0, 1, 0);
    SetViewport(0, 0, Width(), Height());
    // Green replaces the white rectangle inside the viewport, and everything outside keeps its
    // black, so both the drawing and the clearing were clipped.
    EXPECT_EQ(Pixel(10, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(29, 14), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(30, 14), kBlack);
    EXPECT_EQ(Pixel(29, 15), kBlack);
    EXPECT_EQ(Pixel(9, 10), kBlack);
    SetViewport(10, 10, 20, 5);
    // A usable viewport is set just before this one. If the negative width were ignored, the
    // earlier viewport would stay in force and the rectangle would leave white pixels.
    SetViewport(10, 10, -5, 5);  // nothing is drawn into an empty viewport
    DrawRect(0, 0, 100, 100);
    SetViewport(0, 0, Width(), Height());
    EXPECT_EQ(Count(kWhite), 0);
}

TEST_F(DrawLayer, ManyPrimitivesSpanSeveralBatches) {
    // 70,000 one-pixel lines exceed one batch's vertex budget several times over.
    for (int k = 0; k < 70000; ++k) {
        // The colour differs from one line to the next, so each line has to carry its own through
        // the batches.
        SetColor(k % 256, 255, 0);
        const float x = static_cast<float>(k % Width()), y = static_cast<float>((k / Width()) % Height());
        DrawLine(x, y, x, y);
    }
    const int last = 69999;
    // The last line drawn is the one on top at its pixel, with red 69999 % 256 = 111. This shows
    // that the final, partly filled batch was drawn as well.
    EXPECT_EQ(Pixel(last % Width(), (last / Width()) % Height()), (Rgba{last % 256, 255, 0, 255}));
    // The lines visit the pixels in order and start over when they reach the end, so none stays
    // black as long as the context has at most 70,000 pixels.
    EXPECT_EQ(Count(kBlack), 0);
}

TEST_F(DrawLayer, FlipDrawsEverythingAndCallsTheShell) {
    static int flips = 0;
    static int step = 1;
    // The handler cannot capture, so it reaches the static counter directly and gets the step
    // through the context pointer. The count becomes 1 only if that pointer is handed back
    // unchanged.
    SetFlipHandler([](void* context) { flips += *static_cast<int*>(context); }, &step);
    DrawRect(0, 0, 1, 1);
    Flip();
    EXPECT_EQ(flips, 1);
    SetFlipHandler(nullptr, nullptr);
    // With the handler removed, a flip still works and the counter stays at 1.
    Flip();
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(Pixel(0, 0), kWhite);
}

TEST_F(DrawLayer, ImagesOutliveTheirContextAndDrawInTheNextOne) {
    ImagePtr image = Gradient(3, 3, IMAGE_FILTERED | IMAGE_MIPMAPPED);
    DrawImage(image, 0, 0);
    // Drawing the image is what gives it a texture; 0 stands for having none.
    EXPECT_NE(detail::ImageTexture(*image, 0), 0u);
    EXPECT_EQ(Pixel(1, 1), Texel(1, 1));
    ImagePtr doomed = Gradient(2, 2);
    DrawImage(doomed, 10, 10);
    Flush();
    doomed.reset();  // its texture goes at the next flush, while the context is current

    context.reset();  // releases every texture with the context
    EXPECT_EQ(detail::ImageTexture(*image, 0), 0u);
    context = std::make_unique<OffscreenContext>(Width(), Height());
    ASSERT_TRUE(context->Valid());
    DrawImage(image, 5, 5);
    // The first texture went with its context, so this draw needs a new one made from the image
    // itself. Placed at (5, 5), texel (1, 1) falls on (6, 6).
    EXPECT_EQ(Pixel(6, 6), Texel(1, 1));
}

class DrawCompatibility : public GlTest {
  protected:
    int Compatibility() const override { return 1; }
};

TEST_F(DrawLayer, TestsDrawInACoreProfile) {
    // The strictest GL the layer may meet: no fixed function, no default vertex array.
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT) << "profile mask " << profile;
}

TEST_F(DrawCompatibility, AToolkitStyleContextDrawsTheSame) {
    GLint profile = 0;
    // The profile mask can be queried only from OpenGL 3.2 on. For an older context the value
    // stays 0, which passes the check below.
    if (epoxy_gl_version() >= 32) glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_FALSE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    // Toolkits change GL state between frames; MakeCurrent tells the layer to set it again.
    glEnable(GL_BLEND);
    // With both factors at zero, everything drawn would come out black if the layer trusted its
    // own record of the state and did not set blending again.
    glBlendFunc(GL_ZERO, GL_ZERO);
    glDisable(GL_SCISSOR_TEST);
    context->MakeCurrent();
    ImagePtr image = Gradient(4, 4);
    SetBlend(BLEND_SOLID);
    DrawImage(image, 2, 2);
    DrawPoly(kU);
    SetLineWidth(3);
    DrawLine(50, 50, 60, 50);
    EXPECT_EQ(Pixel(3, 3), Texel(1, 1));
    EXPECT_EQ(Pixel(15, 35), kWhite);
    EXPECT_EQ(Pixel(25, 30), kBlack);
    EXPECT_EQ(Pixel(55, 51), kWhite);
}

}  // namespace
}  // namespace kinemo::gfx
