// Zooming the editing view with the wheel and fitting the lines in the window, in the real window.

#include "game/edit_view.h"

#include <QImage>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/drawn_line.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;

class EditView : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        RenderScene();
    }

    /// Turns the wheel on the canvas by `notches` (positive away from the user) at a canvas pixel.
    void Wheel(QPointF pixel, int notches) {
        QWidget* canvas = shell->Canvas();
        const QPointF local = pixel / canvas->devicePixelRatioF();
        QWheelEvent event(local, canvas->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &event);
    }

    static QPointF World(QPointF pixel) {
        const float x = static_cast<float>(pixel.x()), y = static_cast<float>(pixel.y());
        return {TPhysics::SimX(x, y), TPhysics::SimY(x, y)};
    }
};

TEST_F(EditView, TheWheelZoomsAboutThePointerWithinItsLimits) {
    EXPECT_EQ(editZoom, kEditZoom);
    const QPointF pixel = PixelOf(0, 0) + QPointF(230, -140);
    const QPointF grabbed = World(pixel);
    struct Turn {
        int notches;
        float zoom;
    };
    for (const Turn turn : {Turn{1, 0.5f}, Turn{2, 0.78125f}, Turn{-3, 0.4f}, Turn{40, kMaxEditZoom},
                            Turn{1, kMaxEditZoom}, Turn{-80, kMinEditZoom}, Turn{-1, kMinEditZoom}}) {
        SCOPED_TRACE(turn.notches);
        Wheel(pixel, turn.notches);
        EXPECT_FLOAT_EQ(editZoom, turn.zoom);
        // The frame was drawn at the new zoom with the same world point under the pointer.
        EXPECT_FLOAT_EQ(kinemo::currentWorld->drawScale, turn.zoom);
        const QPointF now = World(pixel);
        EXPECT_NEAR(now.x(), grabbed.x(), 0.02 / turn.zoom);
        EXPECT_NEAR(now.y(), grabbed.y(), 0.02 / turn.zoom);
    }

    // While playing the view follows the sled at its own zoom; the wheel does nothing.
    ClickItem(ITEM_PLAY);
    const float before = editZoom;
    Wheel(pixel, 3);
    EXPECT_EQ(editZoom, before);
}

TEST_F(EditView, DrawingFixesPointsTenWorldUnitsApartAtEveryZoom) {
    for (const int notches : {-12, 0, 10}) {
        SCOPED_TRACE(notches);
        Wheel(PixelOf(0, 0), notches);
        const float zoom = editZoom;
        // One-pixel moves: a point is fixed at the first pixel more than 10 units on.
        const QPointF start = PixelOf(0, 0);
        Press(Qt::LeftButton, start);
        const int pixels = static_cast<int>(std::ceil(45 * zoom)) + 1;
        for (int i = 1; i <= pixels; ++i) MoveHolding(Qt::LeftButton, start + QPointF(i, 0));
        Release(Qt::LeftButton, start + QPointF(pixels, 0));
        const kinemo::ZonePtr line = lines.back();
        const int32_t fixed = line->VertCount() - 1;  // the last vertex follows the pointer
        ASSERT_GE(fixed, 2);
        for (int32_t i = 1; i < fixed; ++i) {
            const float gap = line->VertGetX(i) - line->VertGetX(i - 1);
            EXPECT_GT(gap, 10);
            EXPECT_LE(gap, 10 + std::max(1 / zoom, 0.01f));
        }
        Wheel(PixelOf(0, 0), -notches);
    }
}

TEST_F(EditView, PauseComesBackToTheEditingZoomAndPlayShowsTheSledAtItsOwn) {
    Wheel(PixelOf(0, 0), 3);
    const float zoom = editZoom;
    ASSERT_NE(zoom, kEditZoom);
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(1), 1);
    EXPECT_EQ(kinemo::currentWorld->drawScale, kPlayZoom);
    ClickItem(ITEM_PAUSE);
    EXPECT_EQ(kinemo::currentWorld->drawScale, zoom);
    // Return to start (Home) still brings a fresh sled and the view to the origin, at the same zoom.
    ClickItem(ITEM_RETURN_TO_START);
    EXPECT_EQ(camX, 0);
    EXPECT_EQ(camY, 0);
    EXPECT_EQ(kinemo::currentWorld->drawScale, zoom);
}

TEST_F(EditView, FShowsEveryLineInTheWindow) {
    ActivateForKeys();
    Key(Qt::Key_F);  // no lines: nothing to fit
    EXPECT_EQ(editZoom, kEditZoom);
    EXPECT_EQ(camX, 0);

    lines.push_back(CreateDrawnLine({-3000, 500, -2800, 650}, 0, 0, 0));
    lines.push_back(CreateDrawnLine({4000, -800, 4100, -700, 4200, -750}, 0, 0, 0));
    Key(Qt::Key_F);
    const float w = static_cast<float>(shell->Canvas()->PixelWidth()),
                h = static_cast<float>(shell->Canvas()->PixelHeight());
    float minX = w, maxX = 0, minY = h, maxY = 0;
    for (const kinemo::ZonePtr& line : lines)
        for (int32_t i = 0; i < line->VertCount(); ++i) {
            const float vx = line->GetX() + line->VertGetX(i), vy = line->GetY() + line->VertGetY(i);
            const float x = TPhysics::ScreenX(vx, vy), y = TPhysics::ScreenY(vx, vy);
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
    EXPECT_GE(minX, 0);
    EXPECT_LE(maxX, w);
    EXPECT_GE(minY, 0);
    EXPECT_LE(maxY, h);
    // Filling the window, not merely inside it: the wider side of the box takes most of the canvas.
    EXPECT_GT(std::max((maxX - minX) / w, (maxY - minY) / h), 0.85f);
    EXPECT_FLOAT_EQ(camX, 600);
    EXPECT_FLOAT_EQ(camY, -75);

    // While playing the view stays on the sled.
    ClickItem(ITEM_PLAY);
    const float zoom = editZoom;
    editZoom = 1;
    Key(Qt::Key_F);
    EXPECT_EQ(editZoom, 1);
    editZoom = zoom;
}

TEST_F(EditView, ThePaperStaysFixedToTheWorldAtAnyZoom) {
    // One tile covers 305 world units across: at zoom z the paper repeats every 305 z pixels. At
    // these zooms that is no whole number of either tile's own width (244 and 122 pixels), so a
    // tile drawn at its own size would not repeat so.
    const int row = 3;  // the top row: no line, no sled, no logo
    for (const float zoom : {0.2f, 1.0f}) {
        SCOPED_TRACE(zoom);
        editZoom = zoom;
        RenderScene();
        const QImage frame = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const int period = static_cast<int>(std::lround(305 * zoom));
        ASSERT_GT(frame.width(), 2 * period);
        // How far the row differs from itself shifted by `shift` pixels, on average.
        const auto difference = [&frame, row, period](int shift) {
            double sum = 0;
            for (int x = 0; x + period < frame.width(); ++x) {
                const QRgb a = frame.pixel(x, row), b = frame.pixel(x + shift, row);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b));
            }
            return sum / (frame.width() - period);
        };
        const double other =
            std::min({difference(period / 3), difference(period / 2), difference(period * 2 / 3)});
        EXPECT_GT(other, 1);  // the paper has a grain to compare
        EXPECT_LT(difference(period), other / 4);
    }
}

}  // namespace
}  // namespace rundel::test
