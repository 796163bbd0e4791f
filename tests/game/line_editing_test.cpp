#include <QToolBar>
#include <memory>
#include <vector>

#include "game/line_editing.h"
#include "game/render_scene.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scripted_requesters.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;
using kinemo::ZonePtr;

struct Point {
    float x, y;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

/// The world positions of a line's vertices.
std::vector<Point> Vertices(const ZonePtr& line) {
    std::vector<Point> points;
    for (int32_t i = 0; i < line->VertCount(); ++i)
        points.push_back({line->GetX() + line->VertGetX(i), line->GetY() + line->VertGetY(i)});
    return points;
}

/// The editing view with the world origin at the centre of the canvas, as after start-up.
class LineEditing : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        RenderScene();
        origin = PixelOf(0, 0);
    }

    /// Draws a line with the left button through the given pixel offsets from the origin.
    ZonePtr DrawThrough(const std::vector<QPointF>& offsets) {
        Press(Qt::LeftButton, origin + offsets.front());
        for (size_t i = 1; i < offsets.size(); ++i) MoveHolding(Qt::LeftButton, origin + offsets[i]);
        Release(Qt::LeftButton, origin + offsets.back());
        return lines.empty() ? nullptr : lines.back();
    }

    QPointF origin;
};

TEST_F(LineEditing, LeftDragFixesAPointOnlyBeyondTenUnitsAndTheEndFollowsThePointer) {
    // Where the pointer is in the world, worked out as the game does from the last frame's view.
    auto world = [](QPointF p) {
        return Point{TPhysics::SimX(static_cast<float>(p.x()), static_cast<float>(p.y())),
                     TPhysics::SimY(static_cast<float>(p.x()), static_cast<float>(p.y()))};
    };
    // A press point and a pixel whose world point lies exactly 10 units to its right. A pixel is
    // about 2.5 units at the editing zoom, and rounding decides the last bits, so look for a
    // pair where it comes out exact.
    QPointF p0, tenRight;
    bool found = false;
    for (int i = 0; i < 2000 && !found; ++i)
        for (int k = -8; k <= 8 && !found; ++k) {
            p0 = origin + QPointF(i / 8.0, 0);
            tenRight = p0 + QPointF(4 + k / 4096.0, 0);
            found = world(tenRight).x - world(p0).x == 10.0f;
        }
    ASSERT_TRUE(found);
    const Point w0 = world(p0);
    ASSERT_EQ(world(tenRight).y, w0.y);
    const QPointF p2 = p0 + QPointF(4.5, 0), p3 = p2 + QPointF(0, 3), p4 = p2 + QPointF(0, 20),
                  p5 = p4 + QPointF(1.5, 1);

    Press(Qt::LeftButton, p0);
    ASSERT_EQ(lines.size(), 1u);
    const ZonePtr line = lines.back();
    EXPECT_EQ(currentLine, line);
    EXPECT_EQ(drawing, 1);
    EXPECT_EQ(linesChanged, 1);
    EXPECT_EQ(Vertices(line), (std::vector<Point>{w0, w0}));

    MoveHolding(Qt::LeftButton, tenRight);  // exactly 10 units: only the end moves
    EXPECT_EQ(Vertices(line), (std::vector<Point>{w0, world(tenRight)}));
    MoveHolding(Qt::LeftButton, p2);  // 11.25 units: a point is fixed there
    EXPECT_EQ(Vertices(line), (std::vector<Point>{w0, world(p2), world(p2)}));
    MoveHolding(Qt::LeftButton, p3);  // 7.5 units from the fixed point
    EXPECT_EQ(Vertices(line), (std::vector<Point>{w0, world(p2), world(p3)}));
    MoveHolding(Qt::LeftButton, p4);
    MoveHolding(Qt::LeftButton, p5);
    Release(Qt::LeftButton, p5);
    EXPECT_EQ(drawing, 0);
    EXPECT_EQ(Vertices(line), (std::vector<Point>{w0, world(p2), world(p4), world(p5)}));

    // After the release the pointer no longer draws.
    MoveHolding(Qt::NoButton, origin + QPointF(60, 60));
    EXPECT_EQ(line->VertCount(), 4);
    EXPECT_EQ(lines.size(), 1u);

    // The line as every new line is made.
    EXPECT_GE(line->aIndex, 0);
    EXPECT_EQ(line->GetStyle(), kinemo::TZone::LINE);
    EXPECT_EQ(line->GetFriction(), 0);
    EXPECT_EQ(line->GetColGroup(), 2);
    EXPECT_EQ(line->GetQTLevel(), 1);
    EXPECT_FLOAT_EQ(line->GetAlpha(), 0.6f);
    EXPECT_EQ(line->GetBlend(), 3);
}

TEST_F(LineEditing, RightDragMovesTheViewSoTheGrabbedPointStaysUnderThePointer) {
    Press(Qt::RightButton, origin);
    EXPECT_EQ(panning, 1);
    MoveHolding(Qt::RightButton, origin + QPointF(100, 0));
    EXPECT_FLOAT_EQ(camX, -250);
    EXPECT_FLOAT_EQ(camY, 0);
    // The frame was drawn around the new centre: the world origin is under the pointer again,
    // so staying there moves nothing more.
    EXPECT_NEAR(TPhysics::SimX(origin.x() + 100, origin.y()), 0, 1e-3);
    MoveHolding(Qt::RightButton, origin + QPointF(100, 0));
    EXPECT_FLOAT_EQ(camX, -250);
    MoveHolding(Qt::RightButton, origin + QPointF(100, -40));
    EXPECT_FLOAT_EQ(camY, 100);
    Release(Qt::RightButton, origin + QPointF(100, -40));
    EXPECT_EQ(panning, 0);
    MoveHolding(Qt::NoButton, origin);
    EXPECT_FLOAT_EQ(camX, -250);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(linesChanged, 0);
}

TEST_F(LineEditing, UndoTakesBackPointByPointAndFinallyTheLine) {
    ClickItem(ITEM_UNDO);  // on an empty canvas: nothing happens
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(linesChanged, 0);

    const ZonePtr line = DrawThrough({{0, 0}, {20, 0}, {40, 0}, {60, 0}, {60, 0}});
    ASSERT_EQ(line->VertCount(), 5);
    const std::vector<Point> drawn = Vertices(line);
    linesChanged = 0;

    ClickItem(ITEM_UNDO);
    EXPECT_EQ(Vertices(line), std::vector<Point>(drawn.begin(), drawn.begin() + 4));
    EXPECT_EQ(linesChanged, 1);
    ClickItem(ITEM_UNDO);
    ClickItem(ITEM_UNDO);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(line->VertCount(), 2);
    EXPECT_GE(line->aIndex, 0);

    ClickItem(ITEM_UNDO);  // two vertices: the line goes and no longer collides
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(line->aIndex, -1);
}

TEST_F(LineEditing, RedoGivesBackWhatUndoTookInReverseUntilTheNextLineStarts) {
    const ZonePtr first = DrawThrough({{0, 0}, {20, 0}});
    const ZonePtr second = DrawThrough({{-30, 0}, {-30, 0}});
    ASSERT_EQ(first->VertCount(), 3);
    ASSERT_EQ(second->VertCount(), 2);
    const std::vector<Point> firstDrawn = Vertices(first), secondDrawn = Vertices(second);

    for (int i = 0; i < 3; ++i) Undo();  // the second line, a point of the first, the first line
    ASSERT_TRUE(lines.empty());
    linesChanged = 0;

    Redo();
    EXPECT_EQ(lines, std::vector<ZonePtr>{first});
    EXPECT_GE(first->aIndex, 0);
    EXPECT_EQ(first->VertCount(), 2);
    EXPECT_EQ(linesChanged, 1);
    Redo();
    EXPECT_EQ(Vertices(first), firstDrawn);
    Redo();
    EXPECT_EQ(lines, (std::vector<ZonePtr>{first, second}));
    EXPECT_EQ(Vertices(second), secondDrawn);
    EXPECT_GE(second->aIndex, 0);
    Redo();  // nothing left to give back
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(first->VertCount(), 3);

    // Starting a line ends what Redo can give back.
    Undo();
    Undo();
    ASSERT_EQ(lines.size(), 1u);
    const ZonePtr third = DrawThrough({{0, 30}, {0, 30}});
    Redo();
    EXPECT_EQ(lines, (std::vector<ZonePtr>{first, third}));
    EXPECT_EQ(first->VertCount(), 2);

    // So does anything that replaces the lines.
    Undo();
    ClearRedo();
    Redo();
    EXPECT_EQ(lines, std::vector<ZonePtr>{first});
}

TEST_F(LineEditing, AChosenColourAppliesToTheNextLineOnly) {
    auto owned = std::make_unique<ScriptedRequesters>();
    ScriptedRequesters& answer = *owned;
    shell->SetRequesters(std::move(owned));
    const ZonePtr before = DrawThrough({{0, 0}, {20, 0}});

    // Chosen while a line is being drawn: that line keeps the colour it started with.
    Press(Qt::LeftButton, origin + QPointF(0, 20));
    const ZonePtr during = lines.back();
    answer.red = 200, answer.green = 10, answer.blue = 30;
    shell->ToolbarItems()[ITEM_SELECT_COLOR]->trigger();
    EXPECT_EQ(std::vector<int32_t>({answer.offeredRed, answer.offeredGreen, answer.offeredBlue}),
              std::vector<int32_t>({0, 0, 0}));  // black at start
    MoveHolding(Qt::LeftButton, origin + QPointF(20, 20));
    Release(Qt::LeftButton, origin + QPointF(20, 20));
    const ZonePtr after = DrawThrough({{0, 40}, {20, 40}});

    struct Expected {
        ZonePtr line;
        int32_t r, g, b;
    };
    for (const Expected& e :
         {Expected{before, 0, 0, 0}, Expected{during, 0, 0, 0}, Expected{after, 200, 10, 30}}) {
        int32_t r, g, b;
        e.line->GetColor(r, g, b);
        EXPECT_EQ(std::vector<int32_t>({r, g, b}), std::vector<int32_t>({e.r, e.g, e.b}));
    }

    // A cancel offers the current colour and keeps it.
    answer.red = -1;
    ClickItem(ITEM_SELECT_COLOR);
    EXPECT_EQ(std::vector<int32_t>({answer.offeredRed, answer.offeredGreen, answer.offeredBlue}),
              std::vector<int32_t>({200, 10, 30}));
    EXPECT_EQ(std::vector<int32_t>({lineRed, lineGreen, lineBlue}), std::vector<int32_t>({200, 10, 30}));
}

TEST_F(LineEditing, WhilePlayingTheMouseNeitherDrawsNorPansButTheLastPointMoves) {
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(playing, 1);
    const QPointF pixel = origin + QPointF(40, 12);
    const float wx = TPhysics::SimX(pixel.x(), pixel.y()), wy = TPhysics::SimY(pixel.x(), pixel.y());
    Press(Qt::LeftButton, pixel);
    EXPECT_EQ(drawing, 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_FLOAT_EQ(lastX, wx);
    EXPECT_FLOAT_EQ(lastY, wy);
    Release(Qt::LeftButton, pixel);

    Press(Qt::RightButton, origin);
    MoveHolding(Qt::RightButton, origin + QPointF(100, 0));
    Release(Qt::RightButton, origin + QPointF(100, 0));
    EXPECT_EQ(panning, 0);
    EXPECT_EQ(camX, 0);

    // Paused, the mouse draws again.
    ClickItem(ITEM_PAUSE);
    DrawThrough({{0, 0}, {30, 0}});
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace rundel::test
