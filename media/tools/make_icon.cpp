// Draws the game's desktop icon: a sheet of paper with a freehand line on it and the red sled with
// its rider sliding down the line. The picture is laid out on a 256 x 256 grid and rendered at
// each icon size from the same shapes, so every size is drawn, not scaled down from a bitmap.
//
//   make_icon [output-folder]     (default: packaging/icons; writes hicolor/NxN/apps/rundel.png)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "media/tools/raster.h"
#include "media/tools/sled_palette.h"
#include "platform/image.h"

using media::Canvas;
using media::Rgb;
using namespace media::sled_palette;
using media::Shape;

namespace {

constexpr float kGrid = 256;  // the layout's units; one unit is one pixel of the largest icon
constexpr int kSizes[] = {256, 128, 64, 48, 32};

const Rgb kPaper{248, 243, 230};
const Rgb kPaperEdge{196, 184, 160};
const Rgb kShadow{60, 48, 30};
const Rgb kInk{38, 52, 74};

/// The shape drawn in its own frame, turned by `angle` (radians, from +x towards +y) and moved so
/// that its origin lands on (x, y). Turning keeps distances, so the result is still exact.
Shape Placed(Shape local, float x, float y, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return [=](float px, float py) {
        const float dx = px - x, dy = py - y;
        return local(dx * c + dy * s, -dx * s + dy * c);
    };
}

/// A layout shape in the pixels of an icon of `size`.
Shape AtSize(Shape layout, int size) {
    const float k = static_cast<float>(size) / kGrid;
    return [=](float x, float y) { return layout(x / k, y / k) * k; };
}

/// An edge blurred over `width` pixels instead of one, for shadows.
Shape Soft(Shape shape, float width) {
    return [=](float x, float y) { return shape(x, y) / width; };
}

class Icon {
  public:
    explicit Icon(int size) : size(size), scale(static_cast<float>(size) / kGrid), canvas(size, size) {}

    void Fill(const Shape& layout, Rgb colour, float opacity = 1) {
        canvas.Fill(AtSize(layout, size), colour, opacity);
    }
    /// Outlines stay at least half a pixel wide, or they would vanish in the small icons.
    void Outlined(const Shape& layout, Rgb fill, Rgb edge, float width) {
        canvas.Outlined(AtSize(layout, size), fill, edge, std::max(width * scale, 0.5f));
    }
    void Shadow(const Shape& layout, float blur, float opacity) {
        canvas.Fill(Soft(AtSize(layout, size), std::max(blur * scale, 1.0f)), kShadow, opacity);
    }
    kinemo::TPixmap Pixmap() const { return canvas.Pixmap(); }

  private:
    int size;
    float scale;
    Canvas canvas;
};

// The sled and rider in their own frame: x forward along the slope, y down, the runner's lowest
// edge on y = 0 and the sled's middle at x = 0. Proportions follow the game's sled.
void DrawSled(Icon& icon, float x, float y, float angle) {
    using namespace media;
    auto at = [&](Shape local) { return Placed(std::move(local), x, y, angle); };
    const Shape runner =
        Stroke({-50, -7, -46, -3.5f, -38, -3.5f, 38, -3.5f, 46, -6, 51, -13, 49, -20, 43, -22}, 3.5f);
    const Shape struts = Union(Union(Capsule(-28, -16, -28, -4, 2.8f), Capsule(0, -16, 0, -4, 2.8f)),
                               Capsule(28, -16, 28, -4, 2.8f));
    const Shape seat = Union(Box(-42, -22, 38, -13, 3.5f), Box(-48, -42, -39, -13, 3.5f));
    icon.Outlined(at(Union(runner, struts)), kSledRed, kSledDark, 2.2f);
    icon.Outlined(at(seat), kSledRed, kSledDark, 2.2f);
    icon.Fill(at(Capsule(-37, -19.5f, 33, -19.5f, 1.3f)), kSledLight);

    // The rider sits on the seat with his legs stretched out to the front of the sled.
    icon.Outlined(at(Capsule(-18, -30, 22, -30, 8)), kTrousers, kTrousersDark, 2);
    icon.Outlined(at(Union(Box(22, -48, 33, -23, 4), Ellipse(30, -26, 7.5f, 5))), kBoot, kBootDark, 2);
    icon.Outlined(at(Union(Box(-33, -74, -7, -24, 8), Box(-32, -40, -8, -22, 5))), kJacket, kJacketDark, 2);
    icon.Outlined(at(Box(-33, -78, -5, -70, 3.5f)), kHat, kHatDark, 1.8f);
    icon.Outlined(at(Union(Circle(-19, -91, 13), Circle(-6, -89, 3.5f))), kSkin, kSkinEdge, 2);
    icon.Fill(at(Circle(-12, -93, 2)), Rgb{30, 30, 40});
    const Shape hat =
        Union(Intersect(Circle(-19, -91, 14.5f), Box(-40, -120, 2, -94, 0)), Box(-34, -97, -3, -92, 2.5f));
    icon.Outlined(at(hat), kHat, kHatDark, 1.8f);
    icon.Outlined(at(Circle(-28, -107, 4.5f)), kSledRed, kSledDark, 1.5f);
    // The arm reaches forward to hold the front of the sled.
    icon.Outlined(at(Capsule(-20, -62, 8, -46, 6)), kJacket, kJacketDark, 2);
    icon.Outlined(at(Ellipse(12, -43, 7, 6.5f)), kSledRed, kSledDark, 1.8f);
}

kinemo::TPixmap DrawIcon(int size) {
    using namespace media;
    Icon icon(size);
    const Shape paper = Box(18, 22, 238, 236, 20);
    icon.Shadow(Box(22, 30, 242, 244, 20), 6, 0.35f);
    icon.Outlined(paper, kPaper, kPaperEdge, 3);

    // A freehand line: level at the top left, a straight slope in the middle, level again at the
    // bottom right.
    const float slopeX0 = 78, slopeY0 = 126, slopeX1 = 198, slopeY1 = 198;
    icon.Fill(Stroke({26, 112, 52, 114, slopeX0, slopeY0, slopeX1, slopeY1, 220, 206, 232, 207}, 5), kInk);

    // The sled stands on the middle of the slope, on top of the stroke.
    const float angle = std::atan2(slopeY1 - slopeY0, slopeX1 - slopeX0);
    const float lift = 5;  // the stroke's half width
    const float x = (slopeX0 + slopeX1) / 2 + std::sin(angle) * lift;
    const float y = (slopeY0 + slopeY1) / 2 - std::cos(angle) * lift;
    DrawSled(icon, x, y, angle);
    return icon.Pixmap();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "packaging/icons";
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = dir / "hicolor" / name / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = (folder / "rundel.png").string();
        if (error || !kinemo::SaveImage(kinemo::CreateImage(DrawIcon(size)), path, 9)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
