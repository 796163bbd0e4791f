// Moving and zooming the view from the keyboard and a touchpad, full screen, the Help item and the
// camera's key, in the real window.

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <cmath>

#include "game/edit_view.h"
#include "game/qt/help_window.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

using kinemo::TPhysics;

// Adds to the window fixture what keyboard and touchpad tests need: a window ready for keys, and
// wheel and pinch events sent straight to the canvas. Positions are canvas pixels; World turns one
// into world units through the view as it stands, so its answer for the same pixel changes when
// the view moves or zooms.
class ViewKeys : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        ActivateForKeys();
    }

    static QPointF World(QPointF pixel) {
        const float x = static_cast<float>(pixel.x()), y = static_cast<float>(pixel.y());
        return {TPhysics::SimX(x, y), TPhysics::SimY(x, y)};
    }

    /// A wheel event at a canvas pixel, as a touchpad (a pixel distance) or a mouse (a turn only)
    /// sends it.
    void Wheel(QPointF pixel, QPoint fingers, QPoint turn, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* canvas = shell->Canvas();
        // Canvas pixels are device pixels, while Qt's events carry logical ones: at a pixel ratio
        // of 2, pixel (300, 200) goes out as (150, 100). sendEvent delivers at once, so the view
        // can be checked as soon as this returns.
        const QPointF local = pixel / canvas->devicePixelRatioF();
        QWheelEvent event(local, canvas->mapToGlobal(local), fingers, turn, Qt::NoButton, modifiers,
                          Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(canvas, &event);
    }

    /// A pinch at a canvas pixel that scales by 1 + value.
    void Pinch(QPointF pixel, double value) {
        QWidget* canvas = shell->Canvas();
        const QPointF local = pixel / canvas->devicePixelRatioF();
        // The 2 is the number of fingers; the local position is passed as the scene position too.
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, local,
                                  local, canvas->mapToGlobal(local), value, QPointF());
        QCoreApplication::sendEvent(canvas, &event);
    }

    float CanvasWidth() const { return static_cast<float>(shell->Canvas()->PixelWidth()); }
    float CanvasHeight() const { return static_cast<float>(shell->Canvas()->PixelHeight()); }
};

// Goes through the four directions in a round, so that the moves cancel out and the view must end
// at the origin. A step is measured in canvas pixels and divided by the zoom: on a canvas 800
// pixels wide at zoom 0.4, one press moves the centre 250 world units.
TEST_F(ViewKeys, ArrowKeysMoveTheViewByAnEighthOfTheCanvasOutsidePlay) {
    struct Case {
        Qt::Key key;
        float right, down;
    };
    for (const Case c : {Case{Qt::Key_Right, 1, 0}, Case{Qt::Key_Down, 0, 1}, Case{Qt::Key_Left, -1, 0},
                         Case{Qt::Key_Up, 0, -1}}) {
        SCOPED_TRACE(c.key);
        const float x = camX, y = camY;
        Key(c.key);
        EXPECT_NEAR(camX - x, c.right * CanvasWidth() / 8 / kEditZoom, 1e-2);
        EXPECT_NEAR(camY - y, c.down * CanvasHeight() / 8 / kEditZoom, 1e-2);
        // The frame was drawn around the new centre.
        const QPointF centre = World({CanvasWidth() / 2, CanvasHeight() / 2});
        EXPECT_NEAR(centre.x(), camX, 0.01);
        EXPECT_NEAR(centre.y(), camY, 0.01);
    }
    EXPECT_NEAR(camX, 0, 1e-2);
    EXPECT_NEAR(camY, 0, 1e-2);

    // An arrow that still worked in play would shift the centre by an eighth of the canvas, far
    // outside the tolerance of 0.01.
    Key(Qt::Key_Space);
    ASSERT_EQ(playing, 1);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_NEAR(camX, 0, 1e-2);
    EXPECT_NEAR(camY, 0, 1e-2);
}

TEST_F(ViewKeys, PlusAndMinusZoomAboutTheMiddleWithinTheWheelsLimits) {
    Key(Qt::Key_Right);  // off the origin, so that a zoom about any other point would move the centre
    const float x = camX, y = camY;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        float zoom;
    };
    // Each press multiplies or divides the zoom by 1.25, so the rows form a chain and depend on
    // their order: 0.5 * 1.25 = 0.625, 0.625 * 1.25 = 0.78125, then back down the same way.
    for (const Case c :
         {Case{Qt::Key_Plus, Qt::NoModifier, 0.5f}, Case{Qt::Key_Equal, Qt::NoModifier, 0.625f},
          Case{Qt::Key_Plus, Qt::KeypadModifier, 0.78125f}, Case{Qt::Key_Minus, Qt::NoModifier, 0.625f},
          Case{Qt::Key_Minus, Qt::KeypadModifier, 0.5f}}) {
        SCOPED_TRACE(c.zoom);
        Key(c.key, c.modifiers);
        EXPECT_FLOAT_EQ(editZoom, c.zoom);
        EXPECT_FLOAT_EQ(kinemo::currentWorld->drawScale, c.zoom);
        EXPECT_NEAR(camX, x, 0.01);
        EXPECT_NEAR(camY, y, 0.01);
    }
    // Unlimited, thirty presses would take the zoom from 0.5 to about 400, so it must stop at the
    // upper limit; sixty the other way then cross the whole range.
    for (int i = 0; i < 30; ++i) Key(Qt::Key_Plus);
    EXPECT_FLOAT_EQ(editZoom, kMaxEditZoom);
    for (int i = 0; i < 60; ++i) Key(Qt::Key_Minus);
    EXPECT_FLOAT_EQ(editZoom, kMinEditZoom);

    // Play starts with the zoom at its lower limit, where a Minus that got through would not show
    // but a Plus would.
    ClickItem(ITEM_PLAY);
    Key(Qt::Key_Plus);
    EXPECT_FLOAT_EQ(editZoom, kMinEditZoom);
}

TEST_F(ViewKeys, TwoFingersMoveThePaperWhileTheWheelCtrlAndAPinchZoom) {
    // A point off the middle of the canvas: a zoom about the middle instead of the pointer would
    // move the world point under it.
    const QPointF at = PixelOf(0, 0) + QPointF(120, -70);

    // A touchpad's fingers carry the paper with them: the world point under them stays there.
    const QPointF grabbed = World(at);
    // The event has both a pixel distance and a turn, and the distance decides: the view moves and
    // the zoom stays. Paper going right means the centre going left, so at zoom 0.4 these 30
    // pixels right and 20 up give camX = -75 and camY = 50.
    Wheel(at, QPoint(30, -20), QPoint(0, -16));
    EXPECT_EQ(editZoom, kEditZoom);
    EXPECT_NEAR(camX, -30 / kEditZoom, 1e-3);
    EXPECT_NEAR(camY, 20 / kEditZoom, 1e-3);
    const QPointF carried = World(at + QPointF(30, -20));
    EXPECT_NEAR(carried.x(), grabbed.x(), 0.01);
    EXPECT_NEAR(carried.y(), grabbed.y(), 0.01);

    struct Case {
        const char* what;
        QPoint fingers, turn;
        Qt::KeyboardModifiers modifiers;
        float zoom;
    };
    // The rows build on each other from zoom 0.4: a turn of 120 is one factor of 1.25, giving 0.5
    // and then 0.625, and -240 is two factors down, 0.625 / 1.5625 = 0.4. Ctrl makes even a
    // touchpad's move zoom.
    for (const Case c :
         {Case{"notched wheel", QPoint(), QPoint(0, 120), Qt::NoModifier, 0.5f},
          Case{"Ctrl and touchpad", QPoint(0, 40), QPoint(0, 120), Qt::ControlModifier, 0.625f},
          Case{"Ctrl and wheel", QPoint(), QPoint(0, -240), Qt::ControlModifier, 0.4f}}) {
        SCOPED_TRACE(c.what);
        const QPointF under = World(at);
        Wheel(at, c.fingers, c.turn, c.modifiers);
        EXPECT_FLOAT_EQ(editZoom, c.zoom);
        EXPECT_NEAR(World(at).x(), under.x(), 0.05);
        EXPECT_NEAR(World(at).y(), under.y(), 0.05);
    }

    // A pinch zooms by its own scale about the pointer, its small steps adding up.
    const QPointF under = World(at);
    Pinch(at, 0.25);
    EXPECT_FLOAT_EQ(editZoom, 0.5f);
    // Ten pinches that each scale by the tenth root of 0.8, about 0.978, multiply to 0.8, and 0.5
    // * 0.8 = 0.4. Were such small steps dropped, the zoom would stay at 0.5.
    for (int i = 0; i < 10; ++i) Pinch(at, std::pow(0.8, 0.1) - 1);
    EXPECT_NEAR(editZoom, 0.4f, 1e-4);
    EXPECT_NEAR(World(at).x(), under.x(), 0.05);
    EXPECT_NEAR(World(at).y(), under.y(), 0.05);

    // While playing the view stays on the sled.
    ClickItem(ITEM_PLAY);
    // Taken after Play has started, so that what starting does to the view is not counted against
    // the wheel and the pinch.
    const float x = camX, zoom = editZoom;
    Wheel(at, QPoint(30, -20), QPoint(0, -16));
    Pinch(at, 0.25);
    EXPECT_EQ(camX, x);
    EXPECT_EQ(editZoom, zoom);
}

TEST_F(ViewKeys, F11SwitchesFullScreenAndEscLeavesIt) {
    QMainWindow* window = shell->Window();
    ASSERT_FALSE(window->isFullScreen());
    Key(Qt::Key_F11);
    EXPECT_TRUE(window->isFullScreen());
    // Full screen is a window state beside maximized in Qt, so leaving it must clear that one flag
    // only; a plain return to the normal state would lose the maximized one.
    Key(Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized)) << "back as it was";

    Key(Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isFullScreen());
    Key(Qt::Key_Escape);  // not full screen: Esc changes nothing
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(ViewKeys, TheHelpItemShowsTheHelpInEveryMode) {
    QAction* help = shell->ToolbarItems().at(ITEM_HELP);
    // Its own icon: a drawn picture, unlike the blank items.
    const QImage icon = help->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    // Counts the pixels that are more than half opaque. A fully transparent picture gives 0, while
    // 24 by 24 pixels allow up to 576.
    int drawn = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) drawn += qAlpha(icon.pixel(x, y)) > 128;
    EXPECT_GT(drawn, 200);

    // The order of the modes matters: Space starts the run in the second round and pauses it in
    // the third.
    for (const char* mode : {"editing", "playing", "paused"}) {
        SCOPED_TRACE(mode);
        if (std::string(mode) != "editing") Key(Qt::Key_Space);
        ASSERT_EQ(playing, std::string(mode) == "playing");
        EXPECT_TRUE(help->isEnabled());
        ClickItem(ITEM_HELP);
        ASSERT_NE(shell->Help(), nullptr);
        EXPECT_TRUE(shell->Help()->isVisible());
        // Hidden again so that the next round's visibility comes from its own click; the game's
        // window is then made active, or the next Space might not reach it.
        shell->Help()->hide();
        ActivateForKeys();
    }
}

// The first press expects 1, so the camera starts out on the sled; the second shows that the key
// goes back and that the new message replaces the earlier one.
TEST_F(ViewKeys, CSwitchesTheCameraAndTheMessageLineSaysWhichItFollows) {
    Key(Qt::Key_C);
    EXPECT_EQ(Game().followRider, 1);
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "The camera follows the rider");
    Key(Qt::Key_C);
    EXPECT_EQ(Game().followRider, 0);
    EXPECT_EQ(shell->Canvas()->Message().toStdString(), "The camera follows the sled");
}

}  // namespace
}  // namespace rundel::test
