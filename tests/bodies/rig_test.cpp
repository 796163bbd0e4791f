// Rigs: their settings, and drawing into a real GL context.

#include "tests/bodies/body_fixture.h"
#include "tests/support/gl_test_context.h"

namespace kinemo::testing {
namespace {

using RigTest = BodyTest;

TEST_F(RigTest, CreateAndSettersFollowTheirClamps) {
    auto mass = TMass::Create(1, 2, 1, 1, 0, 1);
    auto image = SolidImage(2, 2, 9, 9, 9);
    auto rig = TRig::Create(image, mass, nullptr, 30);
    EXPECT_EQ(rig->GetName(), "Rig");
    EXPECT_EQ(rig->GetImage(), image);
    EXPECT_EQ(rig->GetMass(), mass);
    EXPECT_EQ(rig->GetConstraint(), nullptr);
    EXPECT_FLOAT_EQ(rig->GetAngle(), 30);
    EXPECT_EQ(rig->GetBlend(), 1);
    EXPECT_FLOAT_EQ(rig->GetAlpha(), 1);
    float sx = 0, sy = 0;
    rig->GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 1);
    EXPECT_FLOAT_EQ(sy, 1);
    EXPECT_EQ(rig->GetIndex(), -1);
    EXPECT_EQ(rig->GetAdvBody(), nullptr);

    int32_t r, g, b;
    rig->SetColor(300, -5, 128);
    rig->GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    for (int32_t v = 0; v <= 255; ++v) {
        rig->SetColor(v, v, v);
        rig->GetColor(r, g, b);
        ASSERT_EQ(r, v);
    }
    rig->SetAlpha(2.5f);
    EXPECT_FLOAT_EQ(rig->GetAlpha(), 1);
    rig->SetAlpha(-1);
    EXPECT_FLOAT_EQ(rig->GetAlpha(), 0);
    rig->SetBlend(7);
    EXPECT_EQ(rig->GetBlend(), 7);
}

// A 64 x 64 offscreen context showing world (0, 0) .. (64, 64) at zoom 1, cleared to grey, with
// a world of its own.
class RigDrawTest : public GlTest {
  protected:
    int Width() const override { return 64; }
    int Height() const override { return 64; }
    void SetUp() override {
        GlTest::SetUp();
        if (!context) return;
        TPhysics::Create(64, 64, 0, 0, 1);
        TPhysics::SetDrawZoom(1);
        TPhysics::SetDrawCoords(32, 32);
        gfx::Cls(0.2f, 0.2f, 0.2f);
    }
    void TearDown() override {
        if (body) body->Free();
        TPhysics::Free();
        GlTest::TearDown();
    }
    AdvBodyPtr body;
};

TEST_F(RigDrawTest, DrawModulatesColourAndRestoresTheDrawingState) {
    auto mass = TMass::Create(32, 32, 1, 1, 0, 1);
    auto image = SolidImage(8, 8, 255, 255, 255);
    SetImageHandle(image, 4, 4);
    auto rig = TRig::Create(image, mass, nullptr, 0);
    rig->SetColor(255, 0, 255);
    rig->SetBlend(gfx::BLEND_SOLID);
    rig->SetAlpha(0.5f);

    gfx::SetColor(128, 128, 128);
    gfx::SetAlpha(0.75f);
    gfx::SetBlend(gfx::BLEND_ALPHA);
    gfx::SetRotation(0);
    gfx::SetScale(3, 3);
    rig->Draw();

    const Rgba grey{51, 51, 51, 255};
    // Solid blending stores the drawn alpha: 0.75 x 0.5 of 255.
    EXPECT_PRED3(Near, Pixel(32, 32), (Rgba{128, 0, 128, 96}), 2);
    // The rig's scale (1) replaced the current scale 3: 8 pixels wide, not 24.
    EXPECT_PRED3(Near, Pixel(32 + 7, 32), grey, 2);
    EXPECT_PRED3(Near, Pixel(32 - 7, 32), grey, 2);

    int r, g, b;
    gfx::GetColor(r, g, b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 128);
    EXPECT_FLOAT_EQ(gfx::GetAlpha(), 0.75f);
    EXPECT_EQ(gfx::GetBlend(), gfx::BLEND_ALPHA);
    EXPECT_FLOAT_EQ(gfx::GetRotation(), 0);
    float sx, sy;
    gfx::GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 3);
    EXPECT_FLOAT_EQ(sy, 3);
}

TEST_F(RigDrawTest, RotationFollowsTheConstraintPlusTheAngle) {
    // A 20 x 4 bar whose handle is its left end: it points along the rig's rotation.
    auto image = SolidImage(20, 4, 255, 255, 255);
    SetImageHandle(image, 0, 2);
    auto top = TMass::Create(20, 20, 1, 1, 0, 1);
    auto below = TMass::Create(20, 50, 1, 1, 0, 1);
    auto con = TConstraint::Create(top, below, -1, 1);  // points straight down: 90 degrees
    auto rig = TRig::Create(image, top, con, 0);
    rig->SetBlend(gfx::BLEND_SOLID);
    gfx::SetRotation(5);
    rig->Draw();
    EXPECT_GT(Pixel(20, 35).r, 200);  // below the mass
    EXPECT_LT(Pixel(35, 20).r, 60);   // not to its right
    EXPECT_FLOAT_EQ(gfx::GetRotation(), 5);

    // Without a constraint only the angle turns it, whatever the masses do.
    gfx::Cls(0.2f, 0.2f, 0.2f);
    rig->SetConstraint(nullptr);
    rig->SetAngle(0);
    rig->SetMass(below);
    gfx::SetRotation(0);
    rig->Draw();
    EXPECT_GT(Pixel(35, 50).r, 200);
    EXPECT_LT(Pixel(20, 58).r, 60);
}

TEST_F(RigDrawTest, BodyDrawShowsEveryRigAndSkipsRemovedOnes) {
    body = TAdvBody::New();
    body->MassAdd(16, 16, 1, 1, 0, 1);
    body->MassAdd(48, 48, 1, 1, 0, 1);
    auto image = SolidImage(6, 6, 255, 255, 255);
    SetImageHandle(image, 3, 3);
    const int32_t i = body->ImageAdd(image);
    body->RigSetBlend(body->RigAdd(i, 0, -1, 0), gfx::BLEND_SOLID);
    body->RigSetBlend(body->RigAdd(i, 1, -1, 0), gfx::BLEND_SOLID);
    body->RigRemove(0);
    body->Draw();
    EXPECT_LT(Pixel(16, 16).r, 60);
    EXPECT_GT(Pixel(48, 48).r, 200);
}

}  // namespace
}  // namespace kinemo::testing
