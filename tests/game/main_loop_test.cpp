#include <chrono>
#include <thread>

#include "game/main_loop.h"
#include "game/tick_counter.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

using namespace std::chrono_literals;

TEST(TickCounter, CountsWholePeriodsAndFreezesWhenStopped) {
    TTickCounter counter;
    const auto t0 = TTickCounter::Clock::now();
    EXPECT_EQ(counter.Ticks(t0), 0);
    EXPECT_EQ(counter.MillisToNextTick(t0), -1);
    counter.Start(60, t0);
    EXPECT_EQ(counter.Ticks(t0), 0);
    EXPECT_EQ(counter.Ticks(t0 + 16ms), 0);
    EXPECT_EQ(counter.Ticks(t0 + 17ms), 1);
    EXPECT_EQ(counter.Ticks(t0 + 100ms), 6);  // a slow frame: several ticks at once
    EXPECT_EQ(counter.MillisToNextTick(t0), 17);
    EXPECT_EQ(counter.MillisToNextTick(t0 + 16ms), 1);
    counter.Stop(t0 + 100ms);
    EXPECT_EQ(counter.Ticks(t0 + 10s), 6);
    EXPECT_EQ(counter.MillisToNextTick(t0 + 10s), -1);
    counter.Start(60, t0 + 10s);  // a new start counts from zero again
    EXPECT_EQ(counter.Ticks(t0 + 10s + 20ms), 1);
}

class MainLoop : public GameWindow {
  protected:
    /// A free mass far from the bounds: its velocity tells how many steps ran.
    void SetUp() override {
        GameWindow::SetUp();
        probe = kinemo::TMass::Create(100, 100, 1, 1, 0, 1);
        probe->AddRef();
    }
    kinemo::MassPtr probe;
};

TEST_F(MainLoop, ManyTicksDuringOneWaitGiveFourStepsAndTheRestIsLetGo) {
    Play();
    // Busy for about six periods: the wait that follows returns at once.
    std::this_thread::sleep_for(100ms);
    shell->WaitEvent();
    const int32_t ticks = shell->TimerTicks(timer);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(AfterWait(), kMaxStepsPerFrame);
    EXPECT_GE(lastTicks, ticks);
    EXPECT_NEAR(probe->posY - probe->oldPosY, 0.1f * kMaxStepsPerFrame, 1e-4f);  // four steps of gravity

    // No new tick: no step, however often the loop looks.
    if (shell->TimerTicks(timer) == lastTicks) {
        EXPECT_EQ(AfterWait(), 0);
        EXPECT_NEAR(probe->posY - probe->oldPosY, 0.1f * kMaxStepsPerFrame, 1e-4f);
    }

    // The next tick ends the next wait and gives the next steps; the ticks let go are not made up.
    int steps = 0;
    while (steps == 0) {
        shell->WaitEvent();
        steps = AfterWait();
    }
    EXPECT_LE(steps, kMaxStepsPerFrame);
    EXPECT_NEAR(probe->posY - probe->oldPosY, 0.1f * static_cast<float>(kMaxStepsPerFrame + steps), 1e-4f);
}

TEST_F(MainLoop, StoppedTimerNeverSteps) {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(AfterWait(), 0);
    }
    EXPECT_EQ(probe->posY, probe->oldPosY);
}

TEST_F(MainLoop, RunsAtTheTimerRate) {
    Play();
    int steps = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 500ms) {
        shell->WaitEvent();
        steps += AfterWait();
    }
    // 30 ticks in half a second: a slow machine may step less often, never more often.
    EXPECT_LE(steps, shell->TimerTicks(timer));
    EXPECT_LE(steps, 32);
    EXPECT_GE(steps, 1);
}

}  // namespace
}  // namespace rundel::test
