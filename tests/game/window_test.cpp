/*
 * Runs the game in its real window and checks how the shell, the toolbar and the main loop act
 * together. Input goes in through Qt widgets, emitted gadget events or direct calls, and results
 * are read both from the widgets and from the game's globals, such as playing and the current
 * world. Toolbar items are mostly addressed by position, so the play and pause checks depend on
 * the order that the first test lays down. Where time matters, a test lets Qt's event loop run for
 * a while and then compares timer ticks.
 */
#include <QAction>
#include <QEnterEvent>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "game/main_loop.h"
#include "game/qt/canvas_widget.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

TEST_F(GameWindow, OpensWithTitleToolbarAndWorld) {
    EXPECT_EQ(shell->Window()->windowTitle().toStdString(), "Rundel by Orvik - Untitled_1");
    EXPECT_EQ(fileName, "Untitled_1");
    // The counter holds the number for the next untitled canvas, so it stands at 2 once Untitled_1
    // is taken.
    EXPECT_EQ(untitledCount, 2);

    // Empty texts are blank items, which take up an index like the others: Play is item 9 and
    // Pause item 10 with two blanks before them.
    const std::vector<std::string> tips = {
        "New",   "Open", "Save",        "Save As",    "",             "Undo",     "Select color",
        "",      "Return to start",     "Play",       "Pause",        "Help",     "",
        "Normal line", "Boost line",    "Scenery line", "",           "Set flag", "Ghost"};
    const auto& items = shell->ToolbarItems();
    ASSERT_EQ(items.size(), tips.size());
    EXPECT_EQ(shell->Toolbar()->actions().size(), 19);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->text().toStdString(), tips[i]);
        // Before a run there is nothing to return from, pause or flag, so just these three start
        // disabled.
        EXPECT_EQ(items[i]->isEnabled(), i != ITEM_RETURN_TO_START && i != ITEM_PAUSE && i != ITEM_SET_FLAG);
        EXPECT_EQ(items[i]->icon().actualSize(QSize(24, 24)), QSize(24, 24));
    }

    ASSERT_TRUE(kinemo::currentWorld);
    float minX, minY, maxX, maxY;
    kinemo::TPhysics::GetBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(maxX - minX, 800);
    EXPECT_EQ(maxY - minY, 600);
    EXPECT_FLOAT_EQ(kinemo::currentWorld->gravityY, 0.1f);
    EXPECT_EQ(kinemo::currentWorld->i, 2);
    EXPECT_TRUE(paperLarge && paperSmall && logo);
}

TEST_F(GameWindow, CanvasFillsTheClientAreaBelowTheToolbarAndFollowsResizes) {
    QMainWindow* window = shell->Window();
    const QWidget* canvas = shell->Canvas();
    const QToolBar* toolbar = shell->Toolbar();
    for (QSize size : {QSize(800, 600), QSize(640, 480), QSize(1000, 700)}) {
        SCOPED_TRACE(size.width());
        // A maximized window may not take a new size, so it is made normal first.
        window->showNormal();
        window->resize(size);
        Settle();
        EXPECT_EQ(canvas->x(), 0);
        EXPECT_EQ(toolbar->y(), 0);
        EXPECT_EQ(canvas->y(), toolbar->height());
        EXPECT_EQ(canvas->width(), window->width());
        EXPECT_EQ(canvas->height(), window->height() - toolbar->height());
    }
}

TEST_F(GameWindow, PointerIsACrossHairOverTheCanvasOnly) {
    // Enter and leave go to the real widget; where the pointer of the virtual display happens to
    // be plays no part.
    QWidget* canvas = shell->Canvas();
    const QPointF inside(canvas->rect().center());
    QEnterEvent enter(inside, canvas->mapTo(shell->Window(), inside), canvas->mapToGlobal(inside));
    QCoreApplication::sendEvent(canvas, &enter);
    EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);

    // Enter and leave of other gadgets leave the pointer alone.
    EmitGuiEvent(EVENT_MOUSE_LEAVE, toolbar);
    EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(canvas, &leave);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    // Each foreign event comes while the canvas has the shape it could wrongly change: the
    // toolbar's leave under the cross, the window's enter under the arrow.
    EmitGuiEvent(EVENT_MOUSE_ENTER, window);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GameWindow, NothingStepsUntilPlayAndPauseStopsAgain) {
    QTest::qWait(100);
    EXPECT_EQ(shell->TimerTicks(timer), 0);
    EXPECT_EQ(AfterWait(), 0);

    QTest::mouseClick(shell->Toolbar()->widgetForAction(shell->ToolbarItems()[9]), Qt::LeftButton);
    EXPECT_EQ(playing, 1);
    // Covers the first twelve items, up to Help. In play, Undo (5), Select color (6) and Play (9)
    // are off.
    const std::vector<bool> whilePlaying = {true,  true, true, true,  true, false,
                                            false, true, true, false, true, true};
    for (size_t i = 0; i < whilePlaying.size(); ++i)
        EXPECT_EQ(shell->ToolbarItems()[i]->isEnabled(), whilePlaying[i]) << i;
    QTest::qWait(100);
    EXPECT_GE(shell->TimerTicks(timer), 4);

    QTest::mouseClick(shell->Toolbar()->widgetForAction(shell->ToolbarItems()[10]), Qt::LeftButton);
    EXPECT_EQ(playing, 0);
    // Read after the click has stopped the timer, so a single later tick would make the counts
    // differ.
    const int32_t stoppedAt = shell->TimerTicks(timer);
    QTest::qWait(60);
    EXPECT_EQ(shell->TimerTicks(timer), stoppedAt);
    // In a pause only Pause itself is off; Return to start is on, unlike at the start, because
    // there is now a run to leave.
    const std::vector<bool> whilePaused = {true, true, true, true, true,  true,
                                           true, true, true, true, false, true};
    for (size_t i = 0; i < whilePaused.size(); ++i)
        EXPECT_EQ(shell->ToolbarItems()[i]->isEnabled(), whilePaused[i]) << i;
}

TEST_F(GameWindow, ClosingWhilePlayingFreesTheWorldAndEndsWithoutAFurtherStep) {
    Play();
    QTest::qWait(50);
    ASSERT_TRUE(kinemo::currentWorld);
    // close() delivers the close event before it returns, so the checks need no wait. The last
    // turn of the main loop must cope with the freed world, although the test never paused the
    // run.
    shell->Window()->close();
    EXPECT_FALSE(kinemo::currentWorld);
    EXPECT_EQ(programEnded, 1);
    EXPECT_FALSE(shell->Window()->isVisible());
    EXPECT_EQ(AfterWait(), 0);
}

}  // namespace
}  // namespace rundel::test
