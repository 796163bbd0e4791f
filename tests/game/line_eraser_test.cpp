// Removing one line whole: the eraser (Ctrl or E held) highlights the line under the pointer and a
// click removes it; Undo puts the very same line back in its old place, so a run over the canvas
// is bit for bit what it was, and Redo removes it again.

#include "game/line_eraser.h"

#include <gtest/gtest.h>

#include <QImage>
#include <bit>
#include <cstdint>
#include <vector>

#include "game/drawn_line.h"
#include "game/edit_view.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/line_editing.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/detail/library_state.h"
#include "game/toolbar_commands.h"
#include "physics/kinemo.h"
#include "tests/game/game_fixture.h"
#include "tests/support/track.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;
using kinemo::ZonePtr;

// The canvas pixel of the middle vertex of a line, through the editing view.
void MiddleOf(const ZonePtr& line, float& x, float& y) {
    SetView();
    const int32_t middle = line->VertCount() / 2;
    const float wx = line->GetX() + line->VertGetX(middle), wy = line->GetY() + line->VertGetY(middle);
    x = TPhysics::ScreenX(wx, wy);
    y = TPhysics::ScreenY(wx, wy);
}

// Every mass's position after each of `steps` steps, as bits.
std::vector<uint32_t> Ride(int steps) {
    std::vector<uint32_t> trace;
    for (int n = 0; n < steps; ++n) {
        StepGame();
        for (int32_t k = 0; k < kinemo::massRegistry.Limit(); ++k) {
            if (const kinemo::TMass* m = kinemo::massRegistry.At(k)) {
                trace.push_back(std::bit_cast<uint32_t>(m->posX));
                trace.push_back(std::bit_cast<uint32_t>(m->posY));
            }
        }
    }
    return trace;
}

// A run over a long track, with or without removing two of its strokes (and drawing and taking
// back a line in between) and putting them back with Undo before Play.
std::vector<uint32_t> RideTheTrack(bool removeAndUndo, float& endX) {
    CreateGameWorld();
    const auto track = kinemo::scenes::DrawnTrack(30, 12);
    lines.assign(track.begin(), track.end());
    if (removeAndUndo) {
        const std::vector<ZonePtr> before = lines;
        std::vector<int32_t> slots;
        for (const ZonePtr& line : lines) slots.push_back(line->aIndex);
        const ZonePtr third = lines[3], seventh = lines[7];
        float x, y;
        MiddleOf(third, x, y);
        EXPECT_EQ(EraseLineAt(x, y), 1);
        MiddleOf(seventh, x, y);
        EXPECT_EQ(EraseLineAt(x, y), 1);
        EXPECT_EQ(lines.size(), before.size() - 2);
        EXPECT_EQ(third->aIndex, -1);
        EXPECT_EQ(seventh->aIndex, -1);

        // A line drawn after the removals is taken back first, point by point.
        SetView();
        MouseDown(1, 0, 0);
        MouseMove(40, 0, HELD_LEFT);
        MouseMove(80, 0, HELD_LEFT);
        MouseUp(1);
        const ZonePtr drawn = lines.back();
        EXPECT_EQ(drawn->VertCount(), 4);
        Undo();
        Undo();
        EXPECT_EQ(drawn->VertCount(), 2);
        EXPECT_EQ(lines.back(), drawn);
        Undo();
        EXPECT_EQ(lines.size(), before.size() - 2);

        Undo();  // the seventh stroke
        Undo();  // the third
        EXPECT_TRUE(lines == before);
        // Redo removes it again, and Undo puts it back once more.
        Redo();
        EXPECT_EQ(lines.size(), before.size() - 1);
        EXPECT_EQ(third->aIndex, -1);
        Undo();
        EXPECT_TRUE(lines == before);
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->aIndex, slots[i]) << "line " << i;
    }
    std::vector<uint32_t> trace = Ride(1500);
    endX = sled->GetX();
    ResetGameState();
    TPhysics::Free();
    return trace;
}

TEST(LineEraser, UndoPutsTheLineBackSoTheRunIsBitForBitTheSame) {
    StartUp();
    float untouchedX = 0, editedX = 0;
    const std::vector<uint32_t> untouched = RideTheTrack(false, untouchedX);
    const std::vector<uint32_t> edited = RideTheTrack(true, editedX);
    EXPECT_GT(untouchedX, 1000);  // a real ride along the strokes
    EXPECT_EQ(editedX, untouchedX);
    EXPECT_TRUE(untouched == edited);
}

TEST(LineEraser, TakesTheNearestLineWithinReachAndTheNewestOnATie) {
    StartUp();
    CreateGameWorld();
    editZoom = kEditZoom;
    SetView();
    const ZonePtr low = CreateDrawnLine({-100, 0, 100, 0}, 0, 0, 0);
    const ZonePtr high = CreateDrawnLine({-100, -20, 100, -20}, 0, 0, 0);
    const ZonePtr same = CreateDrawnLine({-100, -20, 100, -20}, 0, 0, 0);
    lines = {low, high, same};
    const auto at = [](float wx, float wy) {
        return LineAt(TPhysics::ScreenX(wx, wy), TPhysics::ScreenY(wx, wy));
    };
    EXPECT_EQ(at(0, -2), 0);
    EXPECT_EQ(at(0, -19), 2);  // two lines alike: the one drawn over the other
    EXPECT_EQ(at(0, -10.5f), 2);
    EXPECT_EQ(at(150, 0), -1);  // beyond the end: out of reach (17 units at zoom 0.4)
    EXPECT_EQ(at(0, 30), -1);
    // The reach is in pixels: zoomed in, the same world distance is out of reach.
    EXPECT_EQ(at(0, 15), 0);
    editZoom = 4;
    SetView();
    EXPECT_EQ(at(0, 15), -1);
    ResetGameState();
    TPhysics::Free();
}

class LineEraserWindow : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        RenderScene();
    }
    // A mouse event with keyboard modifiers, which the fixture's events do not carry.
    void Mouse(QEvent::Type type, QPointF pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QWidget* canvas = shell->Canvas();
        const QPointF local = pixel / canvas->devicePixelRatioF();
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, canvas->mapToGlobal(local), button, held, modifiers);
        QCoreApplication::sendEvent(canvas, &event);
    }
    void Click(QPointF pixel, Qt::KeyboardModifiers modifiers) {
        Mouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, modifiers);
    }
    // Whether the canvas shows the highlight's red at a pixel.
    bool RedAt(QPointF pixel) {
        const QImage frame = shell->Canvas()->grabFramebuffer();
        const QRgb p = frame.pixel(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
        return qRed(p) > qGreen(p) + 80;
    }
};

TEST_F(LineEraserWindow, CtrlOrEHighlightsTheLineUnderThePointerAndAClickRemovesIt) {
    DrawLine(-100, 60, 100, 60);
    const ZonePtr a = lines.back();
    DrawLine(-100, -60, 100, -60);
    const ZonePtr b = lines.back();
    const QPointF onA = PixelOf(0, 60), onB = PixelOf(0, -60), paper = PixelOf(0, 0);
    EXPECT_FALSE(RedAt(onA));

    // Ctrl held: the line under the pointer is highlighted, and only that one.
    Mouse(QEvent::MouseMove, onA, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(eraser, 1);
    EXPECT_EQ(Game().eraserLine, a);
    EXPECT_TRUE(RedAt(onA));
    EXPECT_FALSE(RedAt(onB));
    Mouse(QEvent::MouseMove, paper, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(Game().eraserLine, nullptr);
    EXPECT_FALSE(RedAt(onA));

    // Ctrl+click on paper draws nothing; on a line removes it whole.
    Click(paper, Qt::ControlModifier);
    EXPECT_EQ(lines, (std::vector<ZonePtr>{a, b}));
    Click(onA, Qt::ControlModifier);
    EXPECT_EQ(lines, std::vector<ZonePtr>{b});
    EXPECT_EQ(a->aIndex, -1);
    EXPECT_EQ(linesChanged, 1);

    // Without Ctrl the mouse no longer erases; E held does.
    Mouse(QEvent::MouseMove, onB, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(eraser, 0);
    EXPECT_FALSE(RedAt(onB));
    QTest::keyPress(shell->Canvas(), Qt::Key_E);
    EXPECT_EQ(eraser, 1);
    EXPECT_TRUE(RedAt(onB));
    Click(onB, Qt::NoModifier);
    EXPECT_TRUE(lines.empty());
    QTest::keyRelease(shell->Canvas(), Qt::Key_E);
    EXPECT_EQ(eraser, 0);

    // Undo puts them back in their old places, newest removal first; Redo removes again.
    ClickItem(ITEM_UNDO);
    EXPECT_EQ(lines, std::vector<ZonePtr>{b});
    ClickItem(ITEM_UNDO);
    EXPECT_EQ(lines, (std::vector<ZonePtr>{a, b}));
    EXPECT_GE(a->aIndex, 0);
    Redo();
    EXPECT_EQ(lines, std::vector<ZonePtr>{b});

    // While playing the eraser neither highlights nor removes.
    ClickItem(ITEM_PLAY);
    Mouse(QEvent::MouseMove, onB, Qt::NoButton, Qt::ControlModifier);
    Click(onB, Qt::ControlModifier);
    EXPECT_EQ(lines, std::vector<ZonePtr>{b});
    EXPECT_EQ(Game().eraserLine, nullptr);
}

}  // namespace
}  // namespace rundel::test
