// The canvas on a display of twice the density: the real window in a child process of this test
// program, started with QT_SCALE_FACTOR=2 (Qt reads it once, when the application starts), draws
// the world, the lines, the read-out and the logo as large in logical pixels as at scale 1.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/stroke_text.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

constexpr const char* kChildVariable = "RUNDEL_HIGH_DPI_CHILD";

// The window of the child process; elsewhere its tests are skipped before any window opens.
class HighDpiChild : public GameWindow {
  protected:
    void SetUp() override {
        const char* child = std::getenv(kChildVariable);
        if (!child || std::string(child) != "1") GTEST_SKIP() << "runs in the child of HighDpi only";
        GameWindow::SetUp();
    }
    void TearDown() override {
        if (shell) GameWindow::TearDown();
    }
};

TEST_F(HighDpiChild, DrawsAtTheCanvasScale) {
    qt::CanvasWidget* canvas = shell->Canvas();
    ASSERT_EQ(canvas->devicePixelRatioF(), 2);
    const int w = canvas->PixelWidth(), h = canvas->PixelHeight();
    ASSERT_EQ(w, 2 * canvas->width());
    RenderScene();
    EXPECT_EQ(Game().canvasScale, 2);
    EXPECT_FLOAT_EQ(kinemo::currentWorld->drawScale, 2 * 0.4f);

    // A world point lands where it would at scale 1, counted in logical pixels.
    for (const QPointF world : {QPointF(100, 50), QPointF(-340, 210)}) {
        const QPointF logical = PixelOf(static_cast<float>(world.x()), static_cast<float>(world.y())) / 2;
        EXPECT_NEAR(logical.x(), canvas->width() / 2.0 + world.x() * 0.4, 0.5);
        EXPECT_NEAR(logical.y(), canvas->height() / 2.0 + world.y() * 0.4, 0.5);
    }
    // The pointer agrees: a line drawn with the mouse starts and ends at the world points meant.
    DrawLine(-300, 150, 200, 150);
    ASSERT_EQ(lines.size(), 1u);
    const kinemo::ZonePtr drawn = lines[0];
    EXPECT_NEAR(drawn->GetX() + drawn->VertGetX(0), -300, 1.5);
    EXPECT_NEAR(drawn->GetY() + drawn->VertGetY(0), 150, 1.5);
    const int32_t end = drawn->VertCount() - 1;
    EXPECT_NEAR(drawn->GetX() + drawn->VertGetX(end), 200, 1.5);

    // A black line is 4 x zoom = 1.6 logical pixels wide, so 3.2 device pixels.
    lines.clear();
    const float y = 300;
    const kinemo::ZonePtr line = kinemo::TZone::Create({-1000, y, 1000, y}, 0, 0, 2, 1);
    ASSERT_TRUE(line);
    line->SetColor(0, 0, 0);
    lines.push_back(line);
    Game().sweptContacts = 1;  // a read-out of one line: "SWEPT CONTACTS"
    RenderScene();
    const QImage frame = canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.width(), w);
    // Kept for a person to look at when RUNDEL_SCREENSHOT_DIR names a folder.
    if (const char* folder = std::getenv("RUNDEL_SCREENSHOT_DIR"); folder && *folder)
        frame.save(QString(folder) + "/game_high_dpi_screenshot.png");
    const int column = w / 2 + 200;
    const int lineRow = static_cast<int>(PixelOf(0, y).y());
    const QRect across = DarkPixels(frame, QRect(column, lineRow - 10, 1, 21));
    EXPECT_GE(across.height(), 3);
    EXPECT_LE(across.height(), 5);

    // The read-out's words: 2 logical pixels a grid unit, so 4 device pixels.
    const QRect words = DarkPixels(frame, QRect(0, 0, w / 2, 150));
    EXPECT_NEAR(words.width(), StrokeTextWidth("SWEPT CONTACTS", 4), 6);
    EXPECT_NEAR(words.height(), kGlyphHeight * 4, 5);
    EXPECT_NEAR(words.left(), 2 * (8 + 6), 3);

    // The logo: 80 x 60 logical pixels, 10 from the right and bottom edges. Its green plate
    // reaches where a logo of 80 x 60 device pixels would leave paper.
    const QRgb plate = frame.pixel(w - 160, h - 80);
    EXPECT_GT(qGreen(plate), qRed(plate) + 40);
    EXPECT_GT(qGreen(plate), qBlue(plate) + 40);
}

TEST(HighDpi, AtTwiceTheDensityTheCanvasLooksAsLargeInLogicalPixels) {
    Application();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert(kChildVariable, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The program runs itself again, with its arguments as a list: no shell takes part.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    child.start(QString::fromStdString(self), {"--gtest_filter=HighDpiChild.*"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
}  // namespace rundel::test
