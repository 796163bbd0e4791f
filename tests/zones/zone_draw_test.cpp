/*
 * Draws zones into a 64 x 64 offscreen context and judges them by the pixels read back. The
 * fixture creates the context, then the world, then sets a known drawing state; each test draws,
 * takes a Frame and samples it with At for one pixel or Near for thin lines. Tests that draw more
 * than once clear the screen in between. Without a usable GL context the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gl_context.h"
#include "tests/zones/zone_fixture.h"

namespace kinemo {
namespace {

constexpr int kSize = 64;

struct Rgb {
    int r, g, b;
};

// Zones drawn into a real offscreen GL context and read back. The world is made after the
// context, so the view maps world units one to one onto pixels.
class ZoneDrawing : public ::testing::Test {
  protected:
    // The skip returns from SetUp at once and leaves world null, but TearDown still runs.
    void SetUp() override {
        context = std::make_unique<gfx::OffscreenContext>(kSize, kSize);
        if (!context->Valid()) GTEST_SKIP() << "no GL context";
        world = TPhysics::Create(kSize, kSize, 0, 0, 1);
        gfx::SetViewport(0, 0, kSize, kSize);
        // White at alpha 1 leaves a zone's own colour unchanged when the two are multiplied. The
        // restore checks also compare against these values.
        gfx::SetColor(255, 255, 255);
        gfx::SetAlpha(1);
        gfx::SetBlend(gfx::BLEND_SOLID);
        gfx::SetRotation(0);
        gfx::SetScale(1, 1);
        gfx::SetLineWidth(1);
        gfx::Cls(0, 0, 0);
    }
    // The world goes first, while the context still exists. After a skip the context object is
    // there but not valid, hence the second condition.
    void TearDown() override {
        TPhysics::Free();
        if (context && context->Valid()) gfx::ReleaseContext();
        context.reset();
    }

    // Pending drawing has to be flushed before the read, or the frame could miss it.
    std::vector<unsigned char> Frame() {
        gfx::Flush();
        return gfx::ReadPixels(0, 0, kSize, kSize);
    }
    static Rgb At(const std::vector<unsigned char>& px, int x, int y) {
        // Four bytes per pixel, rows from the top: (13, 33) starts at byte (33 * 64 + 13) * 4 =
        // 8500.
        const unsigned char* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Brightest pixel of the 3 x 3 block around (x, y), so that a one pixel line is found
    // whichever way the rasteriser rounds.
    static Rgb Near(const std::vector<unsigned char>& px, int x, int y) {
        // Both coordinates must lie within 1 to 62, because the block reaches one pixel further on
        // every side and At does not check its range.
        Rgb best{0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb c = At(px, x + dx, y + dy);
                if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
            }
        return best;
    }
    static bool Dark(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }

    std::unique_ptr<gfx::OffscreenContext> context;
    std::shared_ptr<TPhysics> world;
};

TEST_F(ZoneDrawing, ColourAndAlphaModulateTheCurrentStateWhichIsRestored) {
    auto zone = TZone::Create({8, 32, 56, 32}, TZone::LINE, 0, 2, 1);
    zone->SetColor(255, 0, 0);
    zone->SetAlpha(0.5f);
    zone->SetBlend(gfx::BLEND_ALPHA);
    // Rotation and scale are set to odd values to show that Draw does not apply them to the line
    // and puts them back afterwards.
    gfx::SetRotation(30);
    gfx::SetScale(2, 3);
    zone->Draw();
    const auto px = Frame();
    const Rgb c = Near(px, 32, 32);
    // 255 * 0.5 is 127.5, so the tolerance covers rounding either way.
    EXPECT_NEAR(c.r, 128, 3) << "red at alpha 0.5 over black";
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_TRUE(Dark(Near(px, 32, 20)));

    int r, g, b;
    gfx::GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(gfx::GetAlpha(), 1.0f);
    EXPECT_EQ(gfx::GetBlend(), gfx::BLEND_SOLID);
    EXPECT_EQ(gfx::GetRotation(), 30.0f);
    float sx, sy;
    gfx::GetScale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);

    // A grey current colour scales the zone's own colour.
    gfx::Cls(0, 0, 0);
    gfx::SetColor(128, 128, 128);
    zone->SetAlpha(1);
    zone->SetBlend(gfx::BLEND_SOLID);
    zone->Draw();
    const Rgb grey = Near(Frame(), 32, 32);
    // 255 * 128 / 255 = 128; the zone's green and blue of 0 stay 0.
    EXPECT_EQ(grey.r, 128);
    EXPECT_EQ(grey.g, 0);
    EXPECT_EQ(grey.b, 0);
}

// Only the closed styles draw the closing edge and only FILL paints the inside. An unknown style
// such as 7 draws nothing.
TEST_F(ZoneDrawing, EachStyleDrawsItsShapeAtTheZonePosition) {
    // A triangle placed at (8, 8): its closing edge runs from (8, 48) back to (8, 8).
    const std::vector<float> triangle = {0, 0, 40, 0, 0, 40};
    struct {
        int32_t style;
        bool closingEdge, inside;
    } cases[] = {{TZone::LINE, false, false},
                 {TZone::LOOP, true, false},
                 {TZone::HOLE, true, false},
                 {TZone::FILL, true, true},
                 {7, false, false}};
    for (const auto& c : cases) {
        gfx::Cls(0, 0, 0);
        auto zone = TZone::Create(triangle, c.style, 0, 2, 1);
        zone->Position(8, 8);
        zone->Draw();
        const auto px = Frame();
        // Halfway along the edge from (8, 8) to (48, 8).
        EXPECT_EQ(!Dark(Near(px, 28, 8)), c.style != 7) << "first edge, style " << c.style;
        EXPECT_EQ(!Dark(Near(px, 8, 28)), c.closingEdge) << "closing edge, style " << c.style;
        // Pixel (18, 18) is (10, 10) in the triangle, inside since 10 + 10 < 40. It is 10 away
        // from both straight edges, so an outline cannot light it.
        EXPECT_EQ(!Dark(At(px, 18, 18)), c.inside) << "inside, style " << c.style;
        EXPECT_TRUE(Dark(At(px, 50, 50))) << "outside, style " << c.style;
        zone->Free();
    }
}

TEST_F(ZoneDrawing, AZoneWithAnImageDrawsOnlyTheImage) {
    TPixmap frame;
    frame.width = frame.height = 8;
    frame.rgba.assign(8 * 8 * 4, 0);
    // Sets blue and alpha of every pixel to 255; red and green keep the 0 from assign.
    for (size_t k = 0; k < frame.rgba.size(); k += 4) frame.rgba[k + 2] = frame.rgba[k + 3] = 255;  // blue
    auto image = CreateImage(frame, 0);
    for (int32_t style : {TZone::LINE, TZone::FILL}) {
        gfx::Cls(0, 0, 0);
        auto zone = TZone::Create({0, 0, 40, 0}, style, 0, 2, 1);
        zone->Position(10, 30);
        zone->ImageSet(image);
        zone->Draw();
        const auto px = Frame();
        // The 8 x 8 image covers 10 to 17 across and 30 to 37 down.
        const Rgb c = At(px, 13, 33);
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.b, 255) << "image at the zone position, style " << style;
        // Lies on the zone's edge from (10, 30) to (50, 30) but clear of the image, so light here
        // would come from an outline.
        EXPECT_TRUE(Dark(Near(px, 40, 30))) << "no outline, style " << style;
        zone->Free();
    }
}

// The cell is the line's box widened by 1 on each side: 40 + 2 = 42, so it spans 10 to 52 with its
// middle at 31.
TEST_F(ZoneDrawing, QuadTreeCellsAsOutlinesWithDiagonalsOrFilled) {
    // Level 1 over a line from (11, 11) to (51, 51): one cell (10, 10, 42, 42).
    auto zone = TZone::Create({11, 11, 51, 51}, TZone::LINE, 0, 2, 1);
    zone->DrawQuadTree(0);
    auto px = Frame();
    EXPECT_FALSE(Dark(Near(px, 31, 10))) << "top side";
    EXPECT_FALSE(Dark(Near(px, 10, 31))) << "left side";
    EXPECT_FALSE(Dark(Near(px, 31, 31))) << "diagonals cross in the middle";
    // The second diagonal runs from (10, 52) to (52, 10), where x + y = 62.
    EXPECT_FALSE(Dark(Near(px, 20, 42))) << "the other diagonal";
    EXPECT_TRUE(Dark(At(px, 31, 20))) << "between the lines";
    EXPECT_TRUE(Dark(At(px, 5, 5))) << "outside the cell";

    gfx::Cls(0, 0, 0);
    zone->DrawQuadTree(1);
    px = Frame();
    // This pixel was dark in outline mode, so it tells the filled mode apart.
    EXPECT_FALSE(Dark(At(px, 31, 20)));
    EXPECT_TRUE(Dark(At(px, 5, 5)));
}

}  // namespace
}  // namespace kinemo
