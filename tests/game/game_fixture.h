#pragma once
// A fixture that starts the real game window the way the program does, under the display given
// by the environment (Xvfb in the test run), and closes it again afterwards.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <string>

#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_event.h"
#include "game/gui_event_hook.h"
#include "game/init_app.h"
#include "game/main_loop.h"
#include "game/render_scene.h"
#include "game/qt/canvas_widget.h"
#include "game/qt/qt_host.h"
#include "physics/kinemo.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {

/// The process's QApplication, made on first use and kept to the end (Qt allows one).
QApplication& Application();

/// The box around the pixels of `frame` inside `area` darker than the paper, lines at alpha 0.6
/// and the logo are: the game's written words and solid strokes.
inline QRect DarkPixels(const QImage& frame, const QRect& area) {
    QRect box;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), frame.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), frame.width() - 1); ++x) {
            const QRgb p = frame.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 110) box |= QRect(x, y, 1, 1);
        }
    return box;
}

class GameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Application();
        StartUp();
        shell = std::make_unique<qt::QtHost>();
        InitApp(*shell);
        // Whatever a test saves stays in its own folder, and the canvas is named as it would be
        // with an empty canvas folder.
        canvasFolder = canvasDir.Path() + "/";
        untitledCount = 1;
        NameUntitled();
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

    /// The canvas pixel where the last frame drew world point (x, y).
    static QPointF PixelOf(float x, float y) {
        return {kinemo::TPhysics::ScreenX(x, y), kinemo::TPhysics::ScreenY(x, y)};
    }

    /// Sends one mouse event to the canvas at a canvas pixel, as the window system would. Qt's
    /// own mouse simulation is unreliable for moves with a button held on a GL widget.
    void SendMouse(QEvent::Type type, QPointF pixel, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* canvas = shell->Canvas();
        const QPointF local = pixel / canvas->devicePixelRatioF();
        QMouseEvent event(type, local, canvas->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    }
    void Press(Qt::MouseButton button, QPointF pixel) {
        SendMouse(QEvent::MouseButtonPress, pixel, button, button);
    }
    void MoveHolding(Qt::MouseButtons held, QPointF pixel) {
        SendMouse(QEvent::MouseMove, pixel, Qt::NoButton, held);
    }
    void Release(Qt::MouseButton button, QPointF pixel) {
        SendMouse(QEvent::MouseButtonRelease, pixel, button, Qt::NoButton);
    }

    /// Draws a straight line from world point a to world point b with the left button.
    void DrawLine(float ax, float ay, float bx, float by) {
        Press(Qt::LeftButton, PixelOf(ax, ay));
        MoveHolding(Qt::LeftButton, PixelOf(bx, by));
        Release(Qt::LeftButton, PixelOf(bx, by));
    }

    /// Makes the window the active one, which keyboard shortcuts go to, and draws a frame.
    void ActivateForKeys() {
        shell->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell->Window()));
        RenderScene();
    }
    /// Presses and releases a key on the canvas, as a person would.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(shell->Canvas(), key, modifiers);
    }

    /// Runs turns of the main loop until `steps` world steps ran or time ran out; returns the
    /// steps that ran. Each turn takes one step, as the loop does while frames keep up with the
    /// clock: ticks that passed while this slower test build drew are taken as seen.
    static int RunSteps(int steps) {
        int done = 0;
        for (int turns = 0; done < steps && turns < 50 * steps; ++turns) {
            QTest::qWait(5);
            const int32_t ticks = host ? host->TimerTicks(timer) : lastTicks;
            if (ticks > lastTicks + 1) lastTicks = ticks - 1;
            done += AfterWait();
        }
        return done;
    }

    /// Clicks a toolbar item with the mouse, as a person would; a disabled item ignores it.
    void ClickItem(int32_t index) {
        QTest::mouseClick(
            shell->Toolbar()->widgetForAction(shell->ToolbarItems()[static_cast<size_t>(index)]),
            Qt::LeftButton);
    }

    /// Which toolbar items are enabled, as a string of 0 and 1 by index.
    std::string EnabledItems() const {
        std::string enabled;
        for (const QAction* item : shell->ToolbarItems()) enabled += item->isEnabled() ? '1' : '0';
        return enabled;
    }

    kinemo::testing::TempDir canvasDir;
    std::unique_ptr<qt::QtHost> shell;
};

}  // namespace rundel::test
