// The drawing layer without OpenGL: what reaches the installed renderer, and when it is asked
// to draw what it holds back.
#include "platform/draw_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "tests/support/gl_test_context.h"

namespace kinemo::gfx {
namespace {

// Writes down every call, one word each.
class RecordingRenderer final : public TRenderer {
  public:
    void Cls(float, float, float) override { calls.push_back("Cls"); }
    void DrawImage(TImage&, float, float, int frame) override {
        calls.push_back("DrawImage" + std::to_string(frame));
    }
    void TileImage(TImage&, float, float, int frame, float) override {
        calls.push_back("TileImage" + std::to_string(frame));
    }
    void DrawLine(float, float, float, float, int) override { calls.push_back("DrawLine"); }
    void DrawRect(float, float, float, float) override { calls.push_back("DrawRect"); }
    void DrawOval(float, float, float, float) override { calls.push_back("DrawOval"); }
    void DrawPoly(const std::vector<float>&) override { calls.push_back("DrawPoly"); }
    void Flush() override { calls.push_back("Flush"); }
    void EndFrame() override { calls.push_back("EndFrame"); }

    std::vector<std::string> calls;
};

// Puts the recorder in the place of whatever renderer was installed and gives that one back
// afterwards, so these tests need no OpenGL context and leave later tests in the same program
// undisturbed.
class DrawRenderer : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = InstalledRenderer();
        // The reset comes before the recorder is installed, so calls that it may make to a
        // renderer are not written down and a test starts with an empty list.
        testing::ResetDrawState();
        InstallRenderer(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so it must be uninstalled
        // here. The flip handler goes too, because a test may have given it a pointer into the
        // recorder.
        InstallRenderer(previous);
        SetFlipHandler(nullptr, nullptr);
        testing::ResetDrawState();
    }

    RecordingRenderer recorder;
    TRenderer* previous = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(DrawRenderer, PrimitivesReachTheRendererOnlyWithSomethingToDraw) {
    TPixmap pixels;
    pixels.width = pixels.height = 2;
    pixels.rgba.assign(16, 255);
    const ImagePtr image = CreateImage(pixels, 0);
    DrawImage(image, 1, 2);
    DrawImage(image, 1, 2, 1);  // no such frame
    DrawImage(nullptr, 1, 2);
    TileImage(image, 0, 0);
    TileImage(image, 0, 0, -1);
    DrawLine(0, 0, 5, 5);
    DrawRect(0, 0, 5, 5);
    DrawOval(0, 0, 5, 5);
    DrawPoly({0, 0, 5, 0, 5, 5});
    Cls();
    // Ten calls were made and seven arrive: frames 1 and -1 and the null image are dropped before
    // the renderer sees them.
    EXPECT_EQ(recorder.calls,
              (Calls{"DrawImage0", "TileImage0", "DrawLine", "DrawRect", "DrawOval", "DrawPoly", "Cls"}));

    // With none installed nothing is drawn, and the state works as ever.
    InstallRenderer(nullptr);
    recorder.calls.clear();
    DrawLine(0, 0, 5, 5);
    DrawImage(image, 1, 2);
    SetBlend(BLEND_ALPHA);
    SetColor(300, 10, -4);
    Flip();
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    // 300 is clamped to 255 and -4 to 0, so the sum is 255 + 10 + 0 = 265.
    EXPECT_EQ(r + g + b, 265);
    EXPECT_EQ(GetBlend(), BLEND_ALPHA);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(DrawRenderer, StateChangesThatAlterTheDrawingFlushFirst) {
    SetColor(10, 20, 30);
    SetAlpha(0.5f);
    SetRotation(30);
    SetScale(2, 2);
    SetOrigin(4, 4);
    SetLineWidth(3);
    SetBlend(7);  // acts as solid, as before
    // This is the viewport already in force, so setting it again causes no flush.
    SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
    EXPECT_TRUE(recorder.calls.empty());
    SetBlend(BLEND_ALPHA);
    SetViewport(1, 1, 2, 2);
    EXPECT_EQ(recorder.calls, (Calls{"Flush", "Flush"}));
}

TEST_F(DrawRenderer, FlipFlushesThenPresentsThroughTheShellOrTheRenderer) {
    Flip();
    EXPECT_EQ(recorder.calls, (Calls{"Flush", "EndFrame"}));
    recorder.calls.clear();
    // A lambda without captures converts to a plain function pointer, so the list has to travel
    // through the context argument. With a handler set, it is called in place of EndFrame.
    SetFlipHandler([](void* calls) { static_cast<Calls*>(calls)->push_back("shell"); }, &recorder.calls);
    Flip();
    EXPECT_EQ(recorder.calls, (Calls{"Flush", "shell"}));
}

}  // namespace
}  // namespace kinemo::gfx
