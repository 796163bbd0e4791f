// The run as an animated picture: frames drawn offscreen by the game's scene drawing while the run
// is played again, decoded with the same library and compared with what the game itself drew.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/canvas_file.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/render/run_animation.h"
#include "game/render/webp_animation.h"
#include "game/render_scene.h"
#include "game/run_record.h"
#include "game/run_replay.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "platform/gl_context.h"
#include "tests/game/damaged_canvases.h"

namespace rundel::test {
namespace {

namespace gfx = kinemo::gfx;

constexpr int kWidth = 160, kHeight = 120;

// Every mass of the live sled body, as the bits of its floats.
std::vector<std::array<float, 2>> SledMasses() {
    std::vector<std::array<float, 2>> masses;
    kinemo::TAdvBody& body = *sled->ab;
    for (int32_t slot = 0; slot <= body.MassMaxIndex(); ++slot)
        if (body.MassExists(slot)) masses.push_back({body.MassGetX(slot), body.MassGetY(slot)});
    return masses;
}

std::vector<unsigned char> Opaque(std::vector<unsigned char> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

// The largest difference of one colour channel, and the mean one.
void Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int& most,
             double& mean) {
    most = 0;
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        most = d > most ? d : most;
        sum += d;
    }
    mean = a.empty() ? 0 : sum / static_cast<double>(a.size());
}

// The game's world, sled and pictures as the window has them, with the canvas's lines, and an
// offscreen context that stands for the window's canvas.
class RunAnimation : public ::testing::Test {
  protected:
    void SetUp() override {
        StartUp();
        CreateGameWorld();
        LoadPaperImages();
        LoadLogoImage();
        context = std::make_unique<gfx::OffscreenContext>(kWidth, kHeight, 1);
        if (!context->Valid()) GTEST_SKIP() << "no OpenGL context through EGL";
    }
    void TearDown() override {
        context.reset();
        ResetGameState();
        kinemo::TPhysics::Free();
    }

    void Open(const std::string& path) {
        ASSERT_TRUE(ReadCanvas(path, lines));
        for (const kinemo::ZonePtr& line : lines) line->Activate();
    }
    void Open(std::vector<kinemo::ZonePtr> drawn) {
        lines = std::move(drawn);
        for (const kinemo::ZonePtr& line : lines) line->Activate();
    }

    // The sled back at the start with a fresh run, as Return to start leaves them.
    void BackToStart() {
        sled->reset();
        Game().run = RunRecord{};
    }

    // Steps as the playing window does, drawing each frame into the context.
    std::vector<unsigned char> Play(int32_t steps) {
        playing = 1;
        Game().run.started = 1;
        for (int32_t i = 0; i < steps; ++i) StepGame();
        context->MakeCurrent();
        DrawScene();
        return Opaque(gfx::ReadPixels(0, 0, kWidth, kHeight));
    }

    DecodedAnimation Render(AnimationSettings settings) {
        settings.width = kWidth;
        settings.height = kHeight;
        // The window's canvas gives the drawing layer up first, and so does this one.
        context->MakeCurrent();
        gfx::ReleaseContext();
        std::vector<unsigned char> bytes;
        EXPECT_EQ(RenderRunAnimation(settings, bytes), "");
        DecodedAnimation decoded;
        EXPECT_TRUE(DecodeWebpAnimation(bytes, decoded));
        return decoded;
    }

    std::unique_ptr<gfx::OffscreenContext> context;
};

TEST_F(RunAnimation, ExactFramesAreWhatTheGameDrewAndTheGameGoesOnUntouched) {
    Open("levels/long_run.rdc");
    Play(90);
    const auto reference = SledMasses();

    BackToStart();
    const std::vector<unsigned char> drawn = Play(45);
    const float cx = camX, cy = camY;
    AnimationSettings settings;
    settings.steps = 45;
    settings.fps = 20;  // a frame every 3 steps
    settings.lossless = true;
    const DecodedAnimation exact = Render(settings);

    ASSERT_EQ(exact.width, kWidth);
    ASSERT_EQ(exact.height, kHeight);
    ASSERT_EQ(exact.frames.size(), 16u) << "steps 0, 3, ..., 45";
    EXPECT_TRUE(exact.frames.back() == drawn) << "the last frame is the scene the game drew at step 45";
    EXPECT_NE(exact.frames.front(), exact.frames.back());
    EXPECT_EQ(exact.endMs.front(), 50);
    EXPECT_EQ(exact.endMs.back(), 800);

    // The replay borrowed the world: the game's sled, view and mode are as they were, and the
    // run goes on to the very bits it reaches without the replay.
    EXPECT_EQ(camX, cx);
    EXPECT_EQ(camY, cy);
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(Game().run.steps, 45) << "the replayed steps are booked to the live run";
    Play(45);
    EXPECT_TRUE(SledMasses() == reference);

    // The default frames are lossy: the same picture, far smaller.
    settings.lossless = false;
    BackToStart();
    const DecodedAnimation lossy = Render(settings);
    ASSERT_EQ(lossy.frames.size(), exact.frames.size());
    int most = 0;
    double mean = 0;
    Compare(lossy.frames.back(), exact.frames.back(), most, mean);
    EXPECT_LT(mean, 6.0);
}

TEST_F(RunAnimation, ItEndsTwoSecondsAfterTheCrash) {
    // The head is at (-22, -52) with radius 10 when the sled stands at the origin: it strikes the
    // first line at once.
    Open({DrawnLine({-60, -52, 20, -52}), DrawnLine({-150, 40, 150, 40})});
    int32_t crash = 0;
    while (crash < 100 && RiderAttached(*sled)) {
        StepGame();
        ++crash;
    }
    ASSERT_LT(crash, 100);
    BackToStart();

    // A frame for every step; the encoder joins frames that show the same into one longer frame,
    // so the end is read from the time the last frame ends.
    const auto endsAt = [](int32_t lastStep) {
        return static_cast<int>(std::lround((lastStep + 1) * 1000.0 / 60));
    };
    AnimationSettings settings;
    settings.steps = 1000;
    settings.fps = 60;
    EXPECT_EQ(Render(settings).endMs.back(), endsAt(crash + kStepsAfterCrash));
    settings.steps = 10;  // a run paused before the crash was two seconds past
    EXPECT_EQ(Render(settings).endMs.back(), endsAt(10));
}

TEST_F(RunAnimation, SettingsThatMakeNoAnimationAreRefused) {
    std::vector<unsigned char> bytes;
    for (const AnimationSettings& settings :
         {AnimationSettings{kWidth, kHeight, 25, 10, false}, AnimationSettings{kWidth, kHeight, 30, 0, false},
          AnimationSettings{0, kHeight, 30, 10, false}, AnimationSettings{20000, kHeight, 30, 10, false}}) {
        EXPECT_NE(RenderRunAnimation(settings, bytes), "");
        EXPECT_TRUE(bytes.empty());
    }
    const std::vector<unsigned char> notAnimation = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    DecodedAnimation decoded;
    EXPECT_FALSE(DecodeWebpAnimation(notAnimation, decoded));
}

}  // namespace
}  // namespace rundel::test
