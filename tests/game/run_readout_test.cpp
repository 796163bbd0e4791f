// The run's read-out in the real window: drawn in the top-left corner while a run goes on and
// after it, changing with the figures, and gone for a new canvas.

#include <QImage>
#include <algorithm>

#include "game/render_scene.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

// Where the read-out's plate lies: its top-left corner is 8 pixels in, and six short lines of
// 8 x 12 pixel characters fit in this box.
const QRect kReadoutArea(0, 0, 260, 130);

class Readout : public GameWindow {
  protected:
    QImage Shot() {
        RenderScene();
        return shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32).copy(kReadoutArea);
    }
    /// Pixels of the read-out's dark strokes: far darker than the paper.
    static int Ink(const QImage& area) {
        int ink = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QRgb p = area.pixel(x, y);
                ink += std::max({qRed(p), qGreen(p), qBlue(p)}) < 110;
            }
        return ink;
    }
};

TEST_F(Readout, ShowsDuringAndAfterARunAndNotForANewCanvas) {
    EXPECT_EQ(Ink(Shot()), 0);  // nothing to tell at the start

    DrawLine(-200, -50, 400, 250);
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(20), 20);
    const QImage early = Shot();
    ASSERT_EQ(RunSteps(40), 40);
    const QImage later = Shot();
    EXPECT_GT(Ink(early), 200);  // four lines of figures
    EXPECT_NE(early, later);     // the figures move on

    ClickItem(ITEM_PAUSE);
    EXPECT_GT(Ink(Shot()), 200);  // paused: still there, at the editing zoom

    ClickItem(ITEM_RETURN_TO_START);
    const int lastAndBest = Ink(Shot());
    EXPECT_GT(lastAndBest, 100);
    EXPECT_LT(lastAndBest, Ink(later));  // two lines instead of four

    linesChanged = 0;  // no question about saving
    NewCanvas();
    EXPECT_EQ(Ink(Shot()), 0);
}

}  // namespace
}  // namespace rundel::test
