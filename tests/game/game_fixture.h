#pragma once
// A fixture that starts the real game window the way the program does, under the display given
// by the environment (Xvfb in the test run), and closes it again afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <memory>

#include "game/game_state.h"
#include "game/gui_event.h"
#include "game/gui_event_hook.h"
#include "game/init_app.h"
#include "game/qt/qt_host.h"
#include "physics/kinemo.h"

namespace rundel::test {

/// The process's QApplication, made on first use and kept to the end (Qt allows one).
QApplication& Application();

class GameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Application();
        StartUp();
        shell = std::make_unique<qt::QtHost>();
        InitApp(*shell);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->Window()));
    }

    void TearDown() override {
        // Closing must not stop at the question about unsaved lines.
        linesChanged = 0;
        if (!programEnded && shell->Window()) shell->Window()->close();
        kinemo::RemoveHook(guiHookId, GuiEventHook);
        shell.reset();
        ResetGameState();
    }

    /// Lets Qt deliver what is pending (layout, paints) without running the game's main loop.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<qt::QtHost> shell;
};

}  // namespace rundel::test
