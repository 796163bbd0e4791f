// Lines outside the view are skipped when the frame is drawn; the frame must not change.

#include <gtest/gtest.h>

#include <vector>

#include "game/game_state.h"
#include "game/render_scene.h"
#include "physics/kinemo.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/track.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;
namespace gfx = kinemo::gfx;

class DrawLinesTest : public kinemo::testing::GlTest {
  protected:
    int Width() const override { return 320; }
    int Height() const override { return 240; }

    void TearDown() override {
        lines.clear();
        TPhysics::Free();
        GlTest::TearDown();
    }

    std::vector<unsigned char> Frame(bool culled) {
        gfx::Cls(0, 0, 0);
        gfx::SetColor(255, 255, 255);
        gfx::SetLineWidth(4 * zoom);
        if (culled) {
            DrawLines();
        } else {
            for (const auto& line : lines) line->Draw();
        }
        return gfx::ReadPixels(0, 0, Width(), Height());
    }

    // A short red line between two screen points, made in world units.
    void RedLine(float x1, float y1, float x2, float y2) {
        auto line = kinemo::TZone::Create(
            {TPhysics::SimX(x1, y1), TPhysics::SimY(x1, y1), TPhysics::SimX(x2, y2), TPhysics::SimY(x2, y2)},
            kinemo::TZone::LINE, 0, 2, 1);
        line->SetColor(255, 0, 0);
        lines.push_back(line);
    }

    float zoom = 0.8f;
};

TEST_F(DrawLinesTest, SkippingLinesOutsideTheViewLeavesTheFrameAsItWas) {
    struct View {
        float zoom, rotation;
    };
    for (const View view : {View{0.8f, 0}, View{0.8f, 30}, View{0.4f, 90}, View{0.4f, 200}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << view.zoom << " rotation " << view.rotation);
        TPhysics::Create(800, 600, 0.1f, 0, 2);
        zoom = view.zoom;
        TPhysics::SetDrawZoom(zoom);
        TPhysics::SetDrawRotation(view.rotation);
        // A long track that crosses the view, most of it far outside.
        const auto track = kinemo::scenes::DrawnTrack(60, 12);
        lines.assign(track.begin(), track.end());
        const std::vector<float>& middle = lines[20]->area;
        TPhysics::SetDrawCoords(middle[0], middle[1]);

        const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
        // Centred outside the view, but wide enough to cover the centres of the edge pixels.
        const float out = 4 * zoom / 2 - 0.7f;
        RedLine(40, -out, 120, -out);
        RedLine(-out, 60, -out, 200);
        RedLine(w + out, 30, w + out, 90);
        RedLine(100, h + out, 250, h + out);
        // An image hung from its centre beyond the right edge: its left part shows.
        kinemo::TPixmap pixels;
        pixels.width = pixels.height = 40;
        pixels.rgba.assign(40 * 40 * 4, 255);
        auto image = kinemo::CreateImage(pixels, 0);
        kinemo::SetImageHandle(image, 20, 20);
        auto framed = kinemo::TZone::Create({0, 0, 1, 1}, kinemo::TZone::LINE, 0, 2, 1);
        framed->ImageSet(image);
        framed->SetColor(0, 255, 0);
        const float beyond = w + 12.5f * zoom;  // the image is 40 x zoom pixels wide
        framed->Position(TPhysics::SimX(beyond, h / 2), TPhysics::SimY(beyond, h / 2));
        lines.push_back(framed);

        const std::vector<unsigned char> all = Frame(false);
        const std::vector<unsigned char> culled = Frame(true);
        EXPECT_TRUE(all == culled);
        // The scene does reach the edges: red in the top row, green in the right column.
        const auto is = [&all, this](int x, int y, bool red, bool green) {
            const unsigned char* p = &all[static_cast<size_t>(y * Width() + x) * 4];
            return (p[0] > 200) == red && (p[1] > 200) == green && p[2] < 50;
        };
        int redTop = 0, greenRight = 0;
        for (int x = 0; x < Width(); ++x) redTop += is(x, 0, true, false);
        for (int y = 0; y < Height(); ++y) greenRight += is(Width() - 1, y, false, true);
        EXPECT_GT(redTop, 0);
        EXPECT_GT(greenRight, 0);
        lines.clear();
        TPhysics::Free();
    }
}

}  // namespace
}  // namespace rundel::test
