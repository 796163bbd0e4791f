// The lines drawn from cached tiles give the frame that drawing them directly gives, at whole and
// fractional camera positions, at the zooms of play and editing, and after every kind of edit
// between two frames.

#include "game/line_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/drawn_line.h"
#include "game/game_state.h"
#include "game/render_scene.h"
#include "physics/kinemo.h"
#include "tests/support/gl_test_context.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;
namespace gfx = kinemo::gfx;

class LineTilesTest : public kinemo::testing::GlTest {
  protected:
    int Width() const override { return 300; }
    int Height() const override { return 200; }

    void SetUp() override {
        GlTest::SetUp();
        if (!context) return;
        TPhysics::Create(800, 600, 0.1f, 0, 2);
        // Strokes of several colours, each line crossing many tile borders at both zooms; the
        // strokes cross each other, so alphas pile up.
        const int colours[][3] = {{0, 0, 0}, {255, 0, 0}, {30, 200, 90}, {40, 60, 250}, {250, 200, 10}};
        uint32_t seed = 7;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int k = 0; k < 25; ++k) {
            std::vector<float> points;
            float x = -500 + 1000 * next(), y = -350 + 700 * next(), heading = 6.28f * next();
            for (int p = 0; p < 30; ++p) {
                points.insert(points.end(), {x, y});
                heading += (next() - 0.5f) * 0.8f;
                x += 12 * std::cos(heading);
                y += 12 * std::sin(heading);
            }
            const int* c = colours[k % 5];
            lines.push_back(CreateDrawnLine(points, c[0], c[1], c[2]));
            if (k % 3 == 0) lines.back()->SetAlpha(0.25f + 0.03f * static_cast<float>(k));
        }
    }

    void TearDown() override {
        lines.clear();
        TPhysics::Free();
        GlTest::TearDown();
    }

    void View(float zoom, float x, float y) {
        TPhysics::SetDrawZoom(zoom);
        TPhysics::SetDrawCoords(x, y);
    }

    // A frame of the lines over a paper-like background as RenderScene draws it.
    std::vector<unsigned char> Frame(bool cached) {
        gfx::Cls(0.93f, 0.9f, 0.8f);
        gfx::SetBlend(gfx::BLEND_ALPHA);
        gfx::SetColor(255, 255, 255);
        gfx::SetLineWidth(4 * kinemo::currentWorld->drawScale);
        if (cached) {
            tiles.Draw(lines);
        } else {
            SnappedView snapped;
            DrawLines();
        }
        return gfx::ReadPixels(0, 0, Width(), Height());
    }

    // Cached and direct frames alike, up to rounding: one step per colour channel. The context's
    // alpha is not shown (and direct alpha blending leaves it below 1). A line edge that passes
    // within a rounding error of a pixel centre may cover the pixel in one frame and not in the
    // other, as the tile and the context map positions to pixels with different float steps:
    // one pixel in five thousand may differ wholly.
    void ExpectCachedFrameIsDirect() {
        const std::vector<unsigned char> direct = Frame(false);
        const std::vector<unsigned char> cached = Frame(true);
        ASSERT_EQ(direct.size(), cached.size());
        int differing = 0, firstAt = -1;
        for (size_t p = 0; p < direct.size(); p += 4) {
            bool differs = false;
            for (size_t c = p; c < p + 3; ++c) differs = differs || std::abs(direct[c] - cached[c]) > 1;
            if (differs && firstAt < 0) firstAt = static_cast<int>(p / 4);
            differing += differs;
        }
        EXPECT_LE(differing, Width() * Height() / 5000)
            << "first at pixel " << firstAt % Width() << ", " << firstAt / Width();
        // The frame does show lines.
        const std::vector<unsigned char> blank =
            (gfx::Cls(0.93f, 0.9f, 0.8f), gfx::ReadPixels(0, 0, Width(), Height()));
        EXPECT_NE(direct, blank);
    }

    LineTiles tiles{64, 48, 0};
};

TEST_F(LineTilesTest, CachedFrameIsTheDirectFrameAtWholeAndFractionalPositions) {
    // The two zooms of the game's modes, and zooms the wheel reaches (0.4 x 1.25^n, down to 0.05).
    for (const float zoom : {0.4f, 0.8f, 0.05f, 0.2048f, 1.2207031f, 2.3841858f}) {
        for (const float x : {0.0f, 10.3f, -77.61f}) {
            for (const float y : {0.0f, 5.55f, 31.125f}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << x << ", " << y);
                View(zoom, x, y);
                ExpectCachedFrameIsDirect();
                // The second frame is drawn from the tiles the first one made.
                const size_t made = tiles.TilesMade();
                ExpectCachedFrameIsDirect();
                EXPECT_EQ(tiles.TilesMade(), made);
            }
        }
    }
}

TEST_F(LineTilesTest, EditsBetweenFramesShowAtOnce) {
    View(0.4f, 3.7f, -1.2f);
    struct Edit {
        const char* what;
        void (*apply)();
    };
    const Edit edits[] = {
        {"point added", [] { lines[3]->VertAddLast(lines[3]->area[0] + 40, lines[3]->area[1] + 90); }},
        {"last point moved", [] { lines[3]->VertPosition(lines[3]->VertCount() - 1, 0, 0); }},
        {"point taken back", [] { lines[3]->VertRemoveLast(); }},
        {"colour", [] { lines[5]->SetColor(200, 0, 200); }},
        {"alpha", [] { lines[6]->SetAlpha(1); }},
        {"new line",
         [] {
             lines.push_back(CreateDrawnLine({-100, -100, 100, 80, 150, -60}, 0, 128, 255));
         }},
        {"line removed", [] { lines.erase(lines.begin() + 2); }},
        {"line replaced",
         [] {
             lines[0] = CreateDrawnLine({-300, 0, 300, 10}, 255, 0, 0);
         }},
        {"solid line in the middle", [] { lines[4]->SetBlend(gfx::BLEND_SOLID); }},
        {"back to alpha", [] { lines[4]->SetBlend(gfx::BLEND_ALPHA); }},
        {"canvas cleared", [] { lines.clear(); }},
        {"canvas opened",
         [] {
             lines.push_back(CreateDrawnLine({-200, -50, 200, 50}, 10, 20, 30));
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        Frame(true);
        edit.apply();
        if (lines.empty()) {
            Frame(true);  // nothing to see, but nothing stale either
            EXPECT_EQ(Frame(true), (gfx::Cls(0.93f, 0.9f, 0.8f), gfx::ReadPixels(0, 0, Width(), Height())));
            continue;
        }
        ExpectCachedFrameIsDirect();
    }
}

TEST_F(LineTilesTest, AnEditRemakesOnlyTheTilesItCrosses) {
    View(0.8f, 0, 0);
    Frame(true);
    const size_t made = tiles.TilesMade();
    ASSERT_GT(made, 6u);
    lines.push_back(CreateDrawnLine({0, 0, 5, 5}, 255, 0, 0));
    ExpectCachedFrameIsDirect();
    EXPECT_GT(tiles.TilesMade(), made);
    EXPECT_LE(tiles.TilesMade(), made + 4);  // a dot touches four tiles at most
}

TEST_F(LineTilesTest, ReleasedContextAndChangedZoomMakeTilesAgain) {
    View(0.8f, 20.5f, 0);
    Frame(true);
    gfx::ReleaseContext();
    context->MakeCurrent();
    ExpectCachedFrameIsDirect();
    View(0.4f, 20.5f, 0);
    ExpectCachedFrameIsDirect();
}

TEST_F(LineTilesTest, AFewSegmentsInViewAreDrawnDirectly) {
    View(0.8f, 0, 0);
    tiles = LineTiles(64, 48, 100000);
    ExpectCachedFrameIsDirect();
    EXPECT_EQ(tiles.TilesMade(), 0u);
}

TEST_F(LineTilesTest, TilesStayWithinTheBudgetAsTheCameraTravels) {
    LineTiles small(128, 3, 0);
    for (int step = 0; step < 40; ++step) {
        View(0.8f, -600 + 30.0f * static_cast<float>(step), 0);
        gfx::SetColor(255, 255, 255);
        gfx::SetBlend(gfx::BLEND_ALPHA);
        small.Draw(lines);
        // The view needs 4 x 3 tiles at most; those out of it go, empty ones too.
        EXPECT_LE(small.TileCount(), 12u);
    }
    tiles = LineTiles(128, 3, 0);
    ExpectCachedFrameIsDirect();
}

}  // namespace
}  // namespace rundel::test
