#pragma once
// A host without a window, for driving the game's core alone: its timer ticks when the test says
// so, it remembers which toolbar items are enabled, and it has no canvas to draw on (so frames are
// skipped). Every requester is cancelled. CoreGame is a fixture of the game's world and sled on
// such a host.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/init_app.h"
#include "game/main_loop.h"
#include "game/requesters.h"
#include "game/simulation.h"
#include "physics/core/physics.h"

namespace rundel::test {

class CancellingRequesters : public TRequesters {
  public:
    std::string RequestOpenFile(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::string RequestSaveFile(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    int RequestColor(int32_t&, int32_t&, int32_t&) override { return 0; }
    void Notify(const std::string&) override {}
    int32_t AskSaveChanges(const std::string&) override { return ANSWER_CANCEL; }
    int32_t AskReplace(const std::string&) override { return 0; }
};

class TickingHost : public TGuiHost {
  public:
    int32_t ticks = 0;  ///< the running timer's count; Tick() moves it on
    bool timerRunning = false;
    std::map<int32_t, int32_t> enabled;  ///< toolbar item -> enabled, as last set
    std::map<int32_t, int32_t> checked;  ///< toolbar item -> checked, as last set

    /// One tick of the timer, when it runs.
    void Tick() {
        if (timerRunning) ++ticks;
    }
    /// The items switched by the modes, in index order, as a string of 0 and 1.
    std::string EnabledModeItems(const std::vector<int32_t>& items) const {
        std::string out;
        for (const int32_t item : items) out += enabled.count(item) && enabled.at(item) ? '1' : '0';
        return out;
    }

    void SetAppTitle(const std::string&) override {}
    int32_t CreateMainWindow(const std::string&, int32_t, int32_t) override { return 1; }
    void SetWindowText(int32_t, const std::string& text) override { windowText = text; }
    std::string GetWindowText(int32_t) override { return windowText; }
    void ActivateWindow(int32_t) override {}
    void MaximizeWindow(int32_t) override {}
    int32_t CreateToolbar(int32_t, const std::string&, const std::vector<std::string>&) override { return 2; }
    void EnableToolbarItem(int32_t, int32_t index, int32_t on) override { enabled[index] = on; }
    void CheckToolbarItem(int32_t, int32_t index, int32_t on) override { checked[index] = on; }
    int32_t CreateCanvas(int32_t) override { return 3; }
    int MakeCanvasCurrent(int32_t) override { return 0; }
    void RedrawCanvas(int32_t) override {}
    void ReleaseGraphics(int32_t) override {}
    void SetPointer(int32_t) override {}
    int32_t CreateTimer(float) override {
        ticks = 0;
        timerRunning = true;
        return 4;
    }
    void StopTimer(int32_t) override { timerRunning = false; }
    int32_t TimerTicks(int32_t) override { return ticks; }
    void WaitEvent() override {}
    void EndProgram() override {}
    void ShowHelp(const std::string&, const std::vector<HelpRow>&, const std::string&) override {}
    TRequesters& Requesters() override { return requesters; }
    // No window to show an export in: a run cannot be saved as an animation here.
    std::string StartRunAnimation(RunAnimationJob) override { return "no window to show the export in"; }
    bool RaiseRunAnimation() override { return false; }
    float CanvasPixelRatio(int32_t) override { return 1; }
    void ShowStatus(const std::string& text, int32_t) override { status = text; }

    std::string windowText;  ///< the window's text, as last set
    std::string status;      ///< the last message shown, "" for none

  private:
    CancellingRequesters requesters;
};

/// The game's world and sled, with no lines, on a TickingHost; nothing of Qt.
class CoreGame : public ::testing::Test {
  protected:
    void SetUp() override { StartGame(); }
    void TearDown() override { EndGame(); }

    void StartGame() {
        StartUp();
        CreateGameWorld();
        host = &ticking;
    }
    void EndGame() {
        ResetGameState();
        kinemo::TPhysics::Free();
    }

    /// Ticks the timer, turning the main loop once per tick, until `steps` steps ran or 10 ticks
    /// per step went by; returns the steps that ran.
    int TickSteps(int steps) {
        int done = 0;
        for (int tick = 0; done < steps && tick < 10 * steps; ++tick) {
            ticking.Tick();
            done += AfterWait();
        }
        return done;
    }

    TickingHost ticking;
};

}  // namespace rundel::test
