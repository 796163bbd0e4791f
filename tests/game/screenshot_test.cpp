#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game/canvas_hint.h"
#include "game/qt/canvas_widget.h"
#include "game/render_scene.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "game/timeline_strip.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

// Keeps a frame as a PNG for a person to look at, in the folder RUNDEL_SCREENSHOT_DIR names; a
// test run without it writes nothing outside its own folders.
void KeepForALook(const QImage& shot, const char* name) {
    const char* folder = std::getenv("RUNDEL_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QDir().mkpath(folder);
    shot.save(QString(folder) + "/" + name);
}

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

int Difference(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int Wrap(int v, int n) {
    return ((v % n) + n) % n;
}

/// The paper pixel expected at canvas pixel (x, y) with a tile corner at (ox, oy), sampled at
/// the pixel's centre. A centre exactly on a texel edge may show either texel.
std::vector<Rgb> PaperAt(const QImage& tile, float ox, float oy, int x, int y) {
    const float u = x + 0.5f - ox, v = y + 0.5f - oy;
    std::vector<int> us{static_cast<int>(std::floor(u))}, vs{static_cast<int>(std::floor(v))};
    if (u == std::floor(u)) us.push_back(us[0] - 1);
    if (v == std::floor(v)) vs.push_back(vs[0] - 1);
    std::vector<Rgb> out;
    for (int a : us)
        for (int b : vs) out.push_back(PixelAt(tile, Wrap(a, tile.width()), Wrap(b, tile.height())));
    return out;
}

/// The logo drawn at half size over the paper: each screen pixel shows the average of a 2 x 2
/// block of the logo (premultiplied), composited over the paper pixel beneath.
Rgb LogoOver(const QImage& logo, int i, int j, Rgb paper) {
    float r = 0, g = 0, b = 0, a = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const QRgb p = logo.pixel(2 * i + dx, 2 * j + dy);
            const float alpha = qAlpha(p) / 255.0f;
            r += qRed(p) * alpha / 4;
            g += qGreen(p) * alpha / 4;
            b += qBlue(p) * alpha / 4;
            a += alpha / 4;
        }
    return {static_cast<int>(std::lround(r + paper.r * (1 - a))),
            static_cast<int>(std::lround(g + paper.g * (1 - a))),
            static_cast<int>(std::lround(b + paper.b * (1 - a)))};
}

/// True when the logo is flat around block (i, j), so that any filtering gives the same colour.
bool FlatLogoArea(const QImage& logo, int i, int j) {
    int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
    for (int y = 2 * j - 1; y <= 2 * j + 2; ++y)
        for (int x = 2 * i - 1; x <= 2 * i + 2; ++x) {
            if (x < 0 || y < 0 || x >= logo.width() || y >= logo.height()) return false;
            const QRgb p = logo.pixel(x, y);
            const int c[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            for (int k = 0; k < 4; ++k) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
    for (int k = 0; k < 4; ++k)
        if (hi[k] - lo[k] > 6) return false;
    return true;
}

/// The screen rectangle the sled and rider can cover: the box of its masses (with their radii),
/// widened by the overhang of its pictures, at the view's zoom around the world origin (ox, oy).
QRect SledArea(float ox, float oy, float zoom) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    const kinemo::AdvBodyPtr& body = sled->ab;
    for (int32_t i = 0; i <= body->MassMaxIndex(); ++i) {
        if (!body->MassExists(i)) continue;
        const float x = body->MassGetX(i), y = body->MassGetY(i), r = body->MassGetRadius(i);
        minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
        minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
    }
    const float overhang = 80;
    return QRect(QPoint(static_cast<int>(std::floor(ox + (minX - overhang) * zoom)),
                        static_cast<int>(std::floor(oy + (minY - overhang) * zoom))),
                 QPoint(static_cast<int>(std::ceil(ox + (maxX + overhang) * zoom)),
                        static_cast<int>(std::ceil(oy + (maxY + overhang) * zoom))));
}

QRect HintRect(const HintPlate& plate) {
    return QRect(QPoint(static_cast<int>(std::floor(plate.x)), static_cast<int>(std::floor(plate.y))),
                 QPoint(static_cast<int>(std::ceil(plate.x + plate.width)),
                        static_cast<int>(std::ceil(plate.y + plate.height))));
}

struct View {
    const char* name;
    float camX, camY;
    int playing;
    const char* tile;
    float zoom;
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

class Screenshot : public GameWindow, public ::testing::WithParamInterface<View> {};

TEST_P(Screenshot, PaperIsFixedToTheWorldAndTheLogoSitsBottomRight) {
    const View view = GetParam();
    const QImage tile = QImage(view.tile).convertToFormat(QImage::Format_RGB32);
    const QImage logoImage = QImage("media/kinemologo.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(tile.isNull());
    ASSERT_FALSE(logoImage.isNull());

    camX = view.camX;
    camY = view.camY;
    playing = view.playing;
    RenderScene();
    const QImage shot = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const int w = shell->Canvas()->PixelWidth(), h = shell->Canvas()->PixelHeight();
    ASSERT_EQ(shot.width(), w);
    ASSERT_EQ(shot.height(), h);
    if (view.camX == 0 && view.camY == 0 && !view.playing) KeepForALook(shot, "game_screenshot.png");

    // Where the view puts the world origin, worked out from the canvas size alone.
    const float ox = w * 0.5f - view.camX * view.zoom, oy = h * 0.5f - view.camY * view.zoom;
    const QRect logoRect(w - 90, h - 70, 80, 60);
    const QRect sledRect = SledArea(ox, oy, view.zoom);
    // The empty canvas's hint covers the paper outside play.
    const HintPlate plate = CanvasHintPlate(static_cast<float>(w), static_cast<float>(h), 1);
    const QRect hintRect = view.playing ? QRect() : HintRect(plate).adjusted(-2, -2, 2, 2);

    int paperChecked = 0, paperWrong = 0;
    for (int y = 1; y < h; y += 7)
        for (int x = 2; x < w; x += 9) {
            if (logoRect.adjusted(-2, -2, 2, 2).contains(x, y) || sledRect.contains(x, y) ||
                hintRect.contains(x, y))
                continue;
            const Rgb seen = PixelAt(shot, x, y);
            const auto candidates = PaperAt(tile, ox, oy, x, y);
            const bool match = std::any_of(candidates.begin(), candidates.end(),
                                           [&](Rgb c) { return Difference(c, seen) <= 2; });
            ++paperChecked;
            if (!match && ++paperWrong <= 5)
                ADD_FAILURE() << "paper differs at " << x << "," << y << ": " << seen.r << " " << seen.g
                              << " " << seen.b;
        }
    EXPECT_GT(paperChecked, 1000);
    EXPECT_EQ(paperWrong, 0);

    int logoChecked = 0, logoWrong = 0;
    for (int j = 0; j < 60; ++j)
        for (int i = 0; i < 80; ++i) {
            if (!FlatLogoArea(logoImage, i, j)) continue;
            const int x = logoRect.x() + i, y = logoRect.y() + j;
            const Rgb expected = LogoOver(logoImage, i, j, PaperAt(tile, ox, oy, x, y)[0]);
            const Rgb seen = PixelAt(shot, x, y);
            ++logoChecked;
            if (Difference(expected, seen) > 12 && ++logoWrong <= 5)
                ADD_FAILURE() << "logo differs at " << i << "," << j << ": " << seen.r << " " << seen.g << " "
                              << seen.b << " instead of " << expected.r << " " << expected.g << " "
                              << expected.b;
        }
    EXPECT_GT(logoChecked, 1500);
    EXPECT_EQ(logoWrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, Screenshot,
                         ::testing::Values(View{"Editing", 0, 0, 0, "media/canvassmall.png", 0.4f},
                                           View{"EditingPanned", 137, -58, 0, "media/canvassmall.png", 0.4f},
                                           View{"Playing", -41, 23, 1, "media/canvas.png", 0.8f}),
                         [](const ::testing::TestParamInfo<View>& info) {
                             return std::string(info.param.name);
                         });

/// Darkest channel among the pixels of column x from row y0 to y1.
int DarkestInColumn(const QImage& image, int x, int y0, int y1) {
    int darkest = 255;
    for (int y = y0; y <= y1; ++y) {
        const Rgb p = PixelAt(image, x, y);
        darkest = std::min({darkest, p.r, p.g, p.b});
    }
    return darkest;
}

TEST_F(GameWindow, LinesLieOnThePaperAndUnderTheLogo) {
    const int w = shell->Canvas()->PixelWidth(), h = shell->Canvas()->PixelHeight();
    // A black line in world units, running at the logo's middle height from the centre of the
    // canvas to beyond its right edge (editing zoom 0.4, view centred on the origin).
    const float y = (h * 0.5f - 40) / 0.4f;
    const kinemo::ZonePtr line = kinemo::TZone::Create({0, y, w / 0.4f, y}, 0, 0, 2, 1);
    ASSERT_TRUE(line);
    line->SetColor(0, 0, 0);
    lines.push_back(line);
    RenderScene();
    const QImage shot = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);

    EXPECT_LT(DarkestInColumn(shot, w / 2 + 50, h - 43, h - 37), 100);  // on the paper
    EXPECT_GT(DarkestInColumn(shot, w / 2 - 50, h - 43, h - 37), 200);  // before the line starts
    EXPECT_GT(DarkestInColumn(shot, w - 80, h - 43, h - 37), 40);       // the logo covers it
    const Rgb logoPixel = PixelAt(shot, w - 80, h - 40);
    EXPECT_GT(logoPixel.g, logoPixel.r + 40);  // green plate, not the black line
}

TEST_F(GameWindow, AfterPlayTheSledAndRiderAreSeenOnTheDrawnLine) {
    RenderScene();
    DrawLine(-200, -50, 400, 250);
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(90), 90);
    const QImage shot = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    KeepForALook(shot, "game_play_screenshot.png");

    // The sled's red runner and seat, the rider's blue jacket and the black line are all
    // within a rider's height of the sled's first mass, and nothing red or blue is elsewhere.
    const QPointF sledPixel = PixelOf(sled->GetX(), sled->GetY());
    const QRect near(static_cast<int>(sledPixel.x()) - 110, static_cast<int>(sledPixel.y()) - 110, 220, 220);
    ASSERT_TRUE(shot.rect().contains(near));
    auto red = [](Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; };
    auto blue = [](Rgb p) { return p.b > 150 && p.b - p.r > 80 && p.b - p.g > 40; };
    auto grey = [](Rgb p) {
        return std::max({p.r, p.g, p.b}) < 120 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 25;
    };
    int redNear = 0, blueNear = 0, darkNear = 0, colouredElsewhere = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const Rgb p = PixelAt(shot, x, y);
            if (near.contains(x, y)) {
                redNear += red(p);
                blueNear += blue(p);
                darkNear += grey(p);
            } else {
                colouredElsewhere += red(p) || blue(p);
            }
        }
    EXPECT_GT(redNear, 100);
    EXPECT_GT(blueNear, 30);
    EXPECT_GT(darkNear, 100);
    EXPECT_EQ(colouredElsewhere, 0);
}

TEST_F(GameWindow, APausedRunShowsItsStripItsFlagAndTheGhost) {
    ASSERT_TRUE(OpenCanvasFile("levels/boost_hill.rdc"));
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(240), 240);
    ClickItem(ITEM_RETURN_TO_START);  // the first run becomes the ghost
    ClickItem(ITEM_PLAY);
    ASSERT_EQ(RunSteps(200), 200);
    ClickItem(ITEM_PAUSE);
    ClickItem(ITEM_SET_FLAG);
    ASSERT_TRUE(Game().flag);
    SeekTimeline(150);
    const QImage shot = shell->Canvas()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    KeepForALook(shot, "game_shaping_screenshot.png");

    // The strip: its knob, dark, where step 150 of 200 lies, and the flag's red tick at its end.
    const StripBox box =
        TimelineStripBox(static_cast<float>(shot.width()), static_cast<float>(shot.height()));
    const int middle = static_cast<int>(box.y + box.height / 2);
    int dark = 0, red = 0;
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
        const Rgb p = PixelAt(shot, x, middle - 6);
        dark += std::max({p.r, p.g, p.b}) < 80;
        red += p.r > 150 && p.g < 90 && p.b < 90;
    }
    EXPECT_GT(dark, 3) << "the knob";
    EXPECT_GT(red, 0) << "the flag's tick";
    // The flag's pennant above where the sled stood at step 200.
    const QPointF pole = PixelOf(Game().flag->masses[0], Game().flag->masses[1] - 70);
    int pennant = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = 0; dx <= 24; ++dx) {
            const int x = static_cast<int>(pole.x()) + dx, y = static_cast<int>(pole.y()) + dy;
            if (!shot.rect().contains(x, y)) continue;
            const Rgb p = PixelAt(shot, x, y);
            pennant += p.r > 150 && p.g < 90 && p.b < 90;
        }
    EXPECT_GT(pennant, 10);
}

}  // namespace
}  // namespace rundel::test
