// Render targets: what is drawn into one and composited gives what drawing directly gives; a
// target dies with its context's resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/draw.h"
#include "tests/support/gl_test_context.h"

namespace kinemo::gfx {
namespace {

class RenderTarget : public testing::GlTest {
  protected:
    // Overlapping lines of several colours and alphas, some alpha-blended and some not.
    static void Scene(float dx, float dy) {
        SetBlend(BLEND_ALPHA);
        SetLineWidth(5);
        const int colours[][4] = {{255, 0, 0, 153}, {0, 200, 40, 100}, {20, 20, 250, 230}, {0, 0, 0, 153}};
        for (int k = 0; k < 12; ++k) {
            const int* c = colours[k % 4];
            SetColor(c[0], c[1], c[2]);
            SetAlpha(static_cast<float>(c[3]) / 255.0f);
            DrawLine(dx + 3 + 9.0f * k, dy + 2, dx + 100 - 7.0f * k, dy + 90);
        }
        SetAlpha(1);
        SetColor(255, 255, 255);
    }
};

TEST_F(RenderTarget, CompositedTargetIsTheDirectDrawing) {
    Cls(0.9f, 0.8f, 0.6f);
    Scene(10, 3);
    const std::vector<unsigned char> direct = ReadPixels(0, 0, Width(), Height());

    RenderTargetPtr target = CreateRenderTarget(64, 128);
    ASSERT_TRUE(target);
    ASSERT_EQ(BeginRenderTarget(*target), 1);
    EXPECT_EQ(GraphicsWidth(), 64);
    EXPECT_EQ(GraphicsHeight(), 128);
    EXPECT_EQ(BeginRenderTarget(*target), 0);  // one at a time
    Scene(-54, 3);  // the right part of the scene: it starts 64 pixels to the right
    EndRenderTarget();
    RenderTargetPtr left = CreateRenderTarget(64, 128);
    ASSERT_EQ(BeginRenderTarget(*left), 1);
    Scene(10, 3);
    EndRenderTarget();
    EXPECT_EQ(GraphicsWidth(), Width());

    Cls(0.9f, 0.8f, 0.6f);
    SetBlend(BLEND_SOLID);  // blend, colour and alpha play no part
    SetAlpha(0.3f);
    DrawRenderTarget(*left, 0, 0);
    DrawRenderTarget(*target, 64, 0);
    SetAlpha(1);
    const std::vector<unsigned char> composited = ReadPixels(0, 0, Width(), Height());
    // Colour only: the context's alpha is not shown, and direct alpha blending leaves it below 1.
    int worst = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
        if (i % 4 != 3) worst = std::max(worst, std::abs(direct[i] - composited[i]));
    }
    EXPECT_LE(worst, 1);
    EXPECT_NE(Pixel(50, 40), (testing::Rgba{230, 204, 153, 255}));  // the lines show
}

TEST_F(RenderTarget, TargetIsLostWithItsContextsResources) {
    RenderTargetPtr target = CreateRenderTarget(16, 16);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Valid(), 1);
    ReleaseContext();
    EXPECT_EQ(target->Valid(), 0);
    context->MakeCurrent();
    EXPECT_EQ(BeginRenderTarget(*target), 0);
    DrawRenderTarget(*target, 0, 0);  // draws nothing
    EXPECT_EQ(Pixel(3, 3), (testing::Rgba{0, 0, 0, 255}));
    EXPECT_FALSE(CreateRenderTarget(0, 16));
}

}  // namespace
}  // namespace kinemo::gfx
