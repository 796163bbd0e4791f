// The hint of an empty canvas: when it shows, what it says, and where the window draws it.

#include "game/canvas_hint.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>

#include "game/drawn_line.h"
#include "game/line_editing.h"
#include "game/run_replay.h"
#include "game/stroke_text.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"
#include "tests/game/ticking_host.h"

namespace rundel::test {
namespace {

TEST(CanvasHint, EveryCharacterOfTheWordsIsDrawnAsWritten) {
    EXPECT_EQ(std::string(kCanvasHint), "Draw a line with the left button, then press Space");
    for (const char c : std::string(kCanvasHint)) {
        SCOPED_TRACE(std::string(1, c));
        EXPECT_EQ(HasStrokeGlyph(c), c != ' ');
    }
    // Small letters have strokes of their own, not the capitals'.
    EXPECT_TRUE(HasStrokeGlyph('a') && HasStrokeGlyph('A'));
    EXPECT_FALSE(HasStrokeGlyph('~'));
}

TEST(CanvasHint, ThePlateIsCentredAndNeverWiderThanTheCanvasAllows) {
    const float textUnits = StrokeTextWidth(kCanvasHint, 1);
    struct Case {
        float width, height, scale, unit;
    };
    for (const Case c : {Case{1280, 900, 1, 2}, Case{2560, 1800, 2, 4},
                         Case{400, 300, 1, 0.9f * 400 / textUnits}, Case{0, 0, 1, 0}}) {
        SCOPED_TRACE(c.width);
        const HintPlate plate = CanvasHintPlate(c.width, c.height, c.scale);
        EXPECT_FLOAT_EQ(plate.unit, c.unit);
        EXPECT_NEAR(plate.x + plate.width / 2, c.width / 2, 1e-3);
        EXPECT_NEAR(plate.y + plate.height / 2, c.height / 4, 1e-3);
        EXPECT_LE(textUnits * plate.unit, std::max(0.9f * c.width, 0.0f) + 1e-3f);
    }
}

TEST_F(CoreGame, TheHintShowsOnlyOnAnEmptyCanvasWithNoRunUnderWay) {
    EXPECT_TRUE(CanvasHintShown());
    lines.push_back(CreateDrawnLine({-200, 60, 400, 260}, 0, 0, 0));
    EXPECT_FALSE(CanvasHintShown());
    Undo();  // a line of two points goes whole
    ASSERT_TRUE(lines.empty());
    EXPECT_TRUE(CanvasHintShown());

    // A run on the empty canvas: the sled falls, and the words would stand in its way.
    Play();
    EXPECT_FALSE(CanvasHintShown());
    ASSERT_EQ(TickSteps(5), 5);
    Pause();
    EXPECT_FALSE(CanvasHintShown()) << "paused, the run is still under way";
    ReturnToStart();
    EXPECT_TRUE(CanvasHintShown());

    // The run's animation replays a run: none of its frames shows the hint.
    int frames = 0, hinted = 0;
    ReplayRun(RunToReplay(), 1, [&](int32_t) {
        ++frames;
        hinted += CanvasHintShown();
        return true;
    });
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(hinted, 0);
    EXPECT_TRUE(CanvasHintShown());
}

TEST_F(GameWindow, TheEmptyCanvasShowsTheHintAcrossItsMiddleUntilALineIsDrawn) {
    RenderScene();
    const QImage empty = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const int w = empty.width(), h = empty.height();
    const HintPlate plate = CanvasHintPlate(static_cast<float>(w), static_cast<float>(h), 1);
    const QRect area(static_cast<int>(plate.x), static_cast<int>(plate.y), static_cast<int>(plate.width),
                     static_cast<int>(plate.height));
    const QRect words = DarkPixels(empty, area);
    ASSERT_FALSE(words.isEmpty()) << "no hint on the empty canvas";
    // The words run across the plate from end to end, as wide as the strokes make them.
    EXPECT_NEAR(words.width(), StrokeTextWidth(kCanvasHint, plate.unit), 4);
    EXPECT_NEAR(words.center().x(), w / 2.0, 3);
    EXPECT_NEAR(words.center().y(), h / 4.0, plate.height / 2);

    // One line anywhere, far from the words, and they are gone.
    DrawLine(-200, 100, 300, 200);
    ASSERT_EQ(lines.size(), 1u);
    const QImage drawn = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(DarkPixels(drawn, area).isEmpty());
}

}  // namespace
}  // namespace rundel::test
