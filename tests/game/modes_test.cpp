#include <string>
#include <vector>

#include "game/render_scene.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;

// Enabled toolbar items by index, 0 to 18. New, Open, Save, Save As, the blank items, Help, the
// line kinds and the ghost are always enabled; Set flag (17) only during a run.
constexpr const char* kEditing = "1111111101011111101";
constexpr const char* kPlaying = "1111100110111111111";
constexpr const char* kPaused = "1111111111011111111";

class Modes : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        RenderScene();
    }
};

TEST_F(Modes, EachModeEnablesItsItems) {
    struct Step {
        int32_t item;
        const char* enabled;
        int32_t playing;
    };
    EXPECT_EQ(EnabledItems(), kEditing);
    const std::vector<Step> steps = {
        {ITEM_PLAY, kPlaying, 1},
        {ITEM_PAUSE, kPaused, 0},
        {ITEM_PLAY, kPlaying, 1},
        {ITEM_RETURN_TO_START, kEditing, 0},
        {ITEM_PLAY, kPlaying, 1},
        {ITEM_PAUSE, kPaused, 0},
        {ITEM_RETURN_TO_START, kEditing, 0},
        {ITEM_PAUSE, kEditing, 0},  // disabled: ignored
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        ClickItem(steps[i].item);
        EXPECT_EQ(EnabledItems(), steps[i].enabled);
        EXPECT_EQ(playing, steps[i].playing);
    }
}

TEST_F(Modes, PlayStepsTheSledAlongALineAndPauseRedrawsAtOnceAndResumes) {
    DrawLine(-200, -50, 400, 250);  // a slope beneath the sled, falling to the right
    ClickItem(ITEM_PLAY);
    EXPECT_EQ(sled->GetX(), 0);  // the first step comes with a tick, not with Play
    ASSERT_EQ(RunSteps(60), 60);
    const float x = sled->GetX(), y = sled->GetY();
    EXPECT_GT(x, 5);  // slid down the slope, not merely fell
    EXPECT_GT(y, 0);
    EXPECT_EQ(kinemo::currentWorld->drawScale, 0.8f);

    ClickItem(ITEM_PAUSE);
    // Drawn at once, before any event: the editing zoom around the sled's place.
    EXPECT_EQ(kinemo::currentWorld->drawScale, 0.4f);
    EXPECT_EQ(kinemo::currentWorld->centerX, camX);
    QTest::qWait(50);
    EXPECT_EQ(AfterWait(), 0);
    EXPECT_EQ(sled->GetX(), x);

    // Play again continues the same run.
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(1), 1);
    EXPECT_GT(sled->GetX(), x);
    EXPECT_LT(sled->GetX(), x + 5);
}

TEST_F(Modes, ReturnToStartPutsTheRiderBackOnTheSledWithTheViewAtTheOrigin) {
    DrawLine(-200, -60, 200, -60);  // across the rider's head
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(20), 20);
    ASSERT_FALSE(sled->ab->ConExists(16));  // the rider came loose
    const kinemo::MassPtr crashedMass = sled->ab->MassGet(0);
    ASSERT_NE(camY, 0);

    ClickItem(ITEM_RETURN_TO_START);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(EnabledItems(), kEditing);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(crashedMass->aIndex, -1);  // the crashed body left the world
    for (int32_t i = 0; i < 30; ++i) EXPECT_TRUE(sled->ab->ConExists(i)) << i;
    EXPECT_EQ(sled->GetX(), 0);
    EXPECT_EQ(sled->GetY(), 0);
    EXPECT_FLOAT_EQ(sled->ab->MassGetX(11), -22);
    EXPECT_FLOAT_EQ(sled->ab->MassGetY(11), -52);
    // The frame was drawn around the origin, at the editing zoom.
    EXPECT_EQ(camX, 0);
    EXPECT_EQ(camY, 0);
    EXPECT_EQ(kinemo::currentWorld->centerX, 0);
    EXPECT_EQ(kinemo::currentWorld->centerY, 0);
    EXPECT_EQ(kinemo::currentWorld->drawScale, 0.4f);

    // A new run with the same lines crashes the same way.
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(20), 20);
    EXPECT_FALSE(sled->ab->ConExists(16));
}

}  // namespace
}  // namespace rundel::test
