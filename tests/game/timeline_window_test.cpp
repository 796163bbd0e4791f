// The timeline in the real window: dragging along the strip at the bottom of the canvas goes to
// that moment of the run, a press on it while playing pauses, and , and . step back and forward.

#include "game/line_kind.h"
#include "game/sled.h"
#include "game/timeline_strip.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

class TimelineWindow : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        Settle();
        RenderScene();
        DrawLine(-300, 60, 3000, 700);
        ClickItem(ITEM_PLAY);
        ASSERT_GE(RunSteps(120), 120);
    }
    /// The canvas pixel at `along` (0 the left end, 1 the right end) of the strip's middle line.
    QPointF OnStrip(float along) const {
        const StripBox box = TimelineStripBox(static_cast<float>(shell->Canvas()->PixelWidth()),
                                              static_cast<float>(shell->Canvas()->PixelHeight()));
        return {box.x + along * box.width, box.y + box.height / 2};
    }
};

TEST_F(TimelineWindow, DraggingAlongTheStripGoesToThatMomentAndPlayGoesOnFromThere) {
    ClickItem(ITEM_PAUSE);
    const int32_t last = Game().timeline.LastStep();
    ASSERT_TRUE(TimelineShown());

    Press(Qt::LeftButton, OnStrip(0));
    EXPECT_EQ(Game().run.steps, 0);
    EXPECT_EQ(sled->GetX(), 0);
    int32_t before = 0;
    for (const float along : {0.2f, 0.4f, 0.6f}) {
        MoveHolding(Qt::LeftButton, OnStrip(along));
        EXPECT_GT(Game().run.steps, before) << along;
        before = Game().run.steps;
    }
    MoveHolding(Qt::LeftButton, OnStrip(1));
    EXPECT_EQ(Game().run.steps, last);
    MoveHolding(Qt::LeftButton, OnStrip(0.3f));
    Release(Qt::LeftButton, OnStrip(0.3f));
    const int32_t chosen = Game().run.steps;
    EXPECT_GT(chosen, 0);
    EXPECT_LT(chosen, last);
    // The drag is over: moves do nothing to the run, and no line was drawn.
    MoveHolding(Qt::NoButton, OnStrip(0.9f));
    EXPECT_EQ(Game().run.steps, chosen);
    EXPECT_EQ(lines.size(), 1u);

    ClickItem(ITEM_PLAY);
    ASSERT_GE(RunSteps(10), 10);
    EXPECT_GE(Game().run.steps, chosen + 10);
    EXPECT_LT(Game().run.steps, chosen + 20);
}

TEST_F(TimelineWindow, APressOnTheStripWhilePlayingPauses) {
    ASSERT_EQ(playing, 1);
    Press(Qt::LeftButton, OnStrip(0.5f));
    Release(Qt::LeftButton, OnStrip(0.5f));
    EXPECT_EQ(playing, 0);
    EXPECT_GT(Game().run.steps, 0);
    EXPECT_LT(Game().run.steps, Game().timeline.LastStep());
}

TEST_F(TimelineWindow, CommaAndPeriodStepBackAndForth) {
    ClickItem(ITEM_PAUSE);
    ActivateForKeys();
    const int32_t at = Game().run.steps;
    Key(Qt::Key_Comma);
    EXPECT_EQ(Game().run.steps, at - 1);
    Key(Qt::Key_Comma, Qt::ShiftModifier);
    EXPECT_EQ(Game().run.steps, at - 1 - kStepsPerSecondKey);
    Key(Qt::Key_Period, Qt::ShiftModifier);
    EXPECT_EQ(Game().run.steps, at - 1);
    Key(Qt::Key_Period);
    EXPECT_EQ(Game().run.steps, at);
}

TEST_F(TimelineWindow, TheToolbarChoosesKindsSetsTheFlagAndShowsTheGhost) {
    const auto checked = [this](int32_t index) {
        return shell->ToolbarItems()[static_cast<size_t>(index)]->isChecked();
    };
    EXPECT_TRUE(checked(ITEM_NORMAL_LINE));
    EXPECT_TRUE(checked(ITEM_GHOST));
    ClickItem(ITEM_PAUSE);
    ClickItem(ITEM_BOOST_LINE);
    EXPECT_FALSE(checked(ITEM_NORMAL_LINE));
    EXPECT_TRUE(checked(ITEM_BOOST_LINE));
    ClickItem(ITEM_BOOST_LINE);  // choosing it again keeps it
    EXPECT_TRUE(checked(ITEM_BOOST_LINE));
    DrawLine(2000, 300, 2400, 300);
    EXPECT_EQ(KindOf(*lines.back()), LINE_BOOST);

    // The flag, at the moment the paused run stands at; Play after Home starts there.
    const int32_t at = Game().run.steps;
    ClickItem(ITEM_SET_FLAG);
    ASSERT_TRUE(Game().flag);
    ClickItem(ITEM_RETURN_TO_START);
    EXPECT_FALSE(shell->ToolbarItems()[ITEM_SET_FLAG]->isEnabled()) << "no run to set a flag in";
    ClickItem(ITEM_PLAY);
    EXPECT_EQ(Game().run.steps, at);
    EXPECT_TRUE(shell->ToolbarItems()[ITEM_SET_FLAG]->isEnabled());

    ClickItem(ITEM_GHOST);
    EXPECT_FALSE(checked(ITEM_GHOST));
    EXPECT_EQ(Game().ghostShown, 0);
}

}  // namespace
}  // namespace rundel::test
