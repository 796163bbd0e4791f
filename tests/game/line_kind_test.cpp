// The kinds of line: what each does to the sled, and that each looks unlike the others whatever
// its colour.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/drawn_line.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/line_kind.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/gl_test_context.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;
namespace gfx = kinemo::gfx;

// The sled dropped onto one flat line of `kind` under the start, drawn from fromX to toX.
class LineUnderTheSled : public ::testing::Test {
  protected:
    void SetUp() override {
        StartUp();
        CreateGameWorld();
    }
    // Tests also call this and SetUp by hand to get a fresh world halfway through, so the two must
    // stay paired: the framework runs TearDown once more after the test body.
    void TearDown() override {
        ResetGameState();
        TPhysics::Free();
    }

    // The order of fromX and toX matters: it is the direction of drawing, which a boost line
    // pushes along. With y growing downwards, 60 lies below the start.
    void Floor(float fromX, float toX, int32_t kind) {
        lines.push_back(CreateDrawnLine({fromX, 60, toX, 60}, 0, 0, 0));
        SetKind(*lines.back(), kind);
    }
    /// Steps `steps` times and gives every mass's position and previous position, as bits.
    static std::vector<uint32_t> Ride(int steps) {
        for (int i = 0; i < steps; ++i) StepGame();
        std::vector<uint32_t> bits;
        for (int32_t k = 0; k < kinemo::massRegistry.Limit(); ++k) {
            // Slots of the registry can be empty and are skipped, so two traces match only if the
            // same masses come in the same order.
            if (const kinemo::TMass* m = kinemo::massRegistry.At(k)) {
                for (const float v : {m->posX, m->posY, m->oldPosX, m->oldPosY}) {
                    uint32_t b;
                    // Comparing bits instead of floats makes the test exact: even a difference in
                    // the last place fails.
                    std::memcpy(&b, &v, sizeof b);
                    bits.push_back(b);
                }
            }
        }
        return bits;
    }
    static float SpeedX() { return sled->ab->MassGetVelocityX(0); }
};

TEST_F(LineUnderTheSled, SceneryIsNeverTouched) {
    // The reference ride has no line at all; the scenery ride must equal it bit for bit from an
    // equally fresh world.
    const std::vector<uint32_t> nothing = Ride(200);
    TearDown();
    SetUp();
    Floor(-400, 400, LINE_SCENERY);
    EXPECT_EQ(KindOf(*lines.back()), LINE_SCENERY);
    EXPECT_EQ(Ride(200), nothing);
    // Guards against an empty match: both rides must really have passed the height of the line,
    // 60.
    EXPECT_GT(sled->GetY(), 100) << "the sled fell through";
}

TEST_F(LineUnderTheSled, BoostSpeedsTheSledTheWayTheLineWasDrawn) {
    Floor(-400, 4000, LINE_NORMAL);
    Ride(150);
    const float normalSpeed = SpeedX();
    EXPECT_LT(sled->GetY(), 60) << "a normal line carries the sled";
    TearDown();

    struct Case {
        float fromX, toX, sign;
    };
    // The sign turns leftward speed positive, so one check serves both directions. If the normal
    // speed were 2, the first case would need more than 3 and the second less than -3.
    for (const Case c : {Case{-400, 4000, 1}, Case{4000, -400, -1}}) {
        SetUp();
        Floor(c.fromX, c.toX, LINE_BOOST);
        EXPECT_EQ(KindOf(*lines.back()), LINE_BOOST);
        Ride(150);
        EXPECT_LT(sled->GetY(), 60) << "a boost line carries the sled too";
        EXPECT_GT(c.sign * SpeedX(), std::abs(normalSpeed) + 1) << "drawn from " << c.fromX;
        TearDown();
    }
    // The loop leaves no world behind, and the fixture's own TearDown still has to find one.
    SetUp();
}

TEST_F(LineUnderTheSled, KindsComeAndGoWithoutLeavingTheirMark) {
    Floor(-400, 400, LINE_BOOST);
    kinemo::TZone& line = *lines.back();
    SetKind(line, LINE_SCENERY);
    EXPECT_EQ(KindOf(line), LINE_SCENERY);
    // Group 0 belongs to scenery; going back to normal must restore both the group and the default
    // response, not just the reported kind.
    EXPECT_EQ(line.colGroup, 0);
    SetKind(line, LINE_NORMAL);
    EXPECT_EQ(KindOf(line), LINE_NORMAL);
    EXPECT_EQ(line.colGroup, kDrawnLineGroup);
    EXPECT_EQ(static_cast<kinemo::TZoneResponse>(line.ColResponse), &kinemo::TZone::ColDefault);
    SetKind(line, 99);  // out of range: normal
    EXPECT_EQ(KindOf(line), LINE_NORMAL);
}

class LineKindLooks : public kinemo::testing::GlTest {
  protected:
    int Width() const override { return 200; }
    int Height() const override { return 80; }
    void TearDown() override {
        TPhysics::Free();
        GlTest::TearDown();
    }

    /// The lit pixels of one line of `kind` across the middle of the frame.
    std::vector<unsigned char> Drawn(int32_t kind) {
        gfx::Cls(0, 0, 0);
        gfx::SetColor(255, 255, 255);
        gfx::SetLineWidth(3.2f);
        kinemo::ZonePtr line = CreateDrawnLine({-100, 0, 100, 0}, 255, 255, 255);
        SetKind(*line, kind);
        line->SetAlpha(1);
        DrawLine(*line);
        // The line never enters the shared list, so it is freed here, before the next kind is
        // drawn.
        line->Free();
        return gfx::ReadPixels(0, 0, Width(), Height());
    }
    static size_t Lit(const std::vector<unsigned char>& rgba) {
        size_t lit = 0;
        // Four bytes per pixel; red alone is enough, as the line is white on black.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) lit += rgba[i] > 128 ? 1 : 0;
        return lit;
    }
};

TEST_F(LineKindLooks, EachKindLooksItsOwnInTheSameColour) {
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    // At this zoom the 200 units of line take 160 of the frame's 200 pixels, so both ends stay in
    // view.
    TPhysics::SetDrawZoom(0.8f);
    TPhysics::SetDrawCoords(0, 0);
    TPhysics::UpdateTransform();
    const size_t normal = Lit(Drawn(LINE_NORMAL));
    const size_t boost = Lit(Drawn(LINE_BOOST));
    const size_t scenery = Lit(Drawn(LINE_SCENERY));
    // Stops here if hardly anything was drawn, since the ratios below would mean little. With 500
    // lit pixels for normal, boost needs more than 520 and scenery from 167 to 399.
    ASSERT_GT(normal, 100u);
    EXPECT_GT(boost, normal + 20) << "arrow heads along a boost line";
    EXPECT_LT(scenery, normal * 4 / 5) << "gaps in a scenery line";
    EXPECT_GT(scenery, normal / 3);
}

}  // namespace
}  // namespace rundel::test
