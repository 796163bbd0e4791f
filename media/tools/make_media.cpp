// Renders the game's artwork procedurally and writes it as PNG: the toolbar icon strip, the two
// paper tiles and the Kinemo logo. Every shape is a signed-distance function in pixels (negative
// inside); a pixel's coverage is its distance to the edge clamped to one pixel, which gives
// anti-aliased edges without supersampling. The output is fully deterministic, so running the
// program again reproduces the committed files byte for byte.
//
//   make_media [output-folder]     (default: media)

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

struct Vec {
    float x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec a) {
    return sqrtf(Dot(a, a));
}

/// Colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

using Sdf = std::function<float(Vec)>;
using Paint = std::function<Rgba(Vec)>;

// --- distance functions -------------------------------------------------------------------------

Sdf Circle(Vec c, float r) {
    return [=](Vec p) { return Length(p - c) - r; };
}

/// Axis-aligned box from (x0, y0) to (x1, y1) with rounded corners of radius r.
Sdf Box(float x0, float y0, float x1, float y1, float r = 0) {
    const Vec c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    const Vec half{(x1 - x0) * 0.5f - r, (y1 - y0) * 0.5f - r};
    return [=](Vec p) {
        const Vec d{fabsf(p.x - c.x) - half.x, fabsf(p.y - c.y) - half.y};
        const Vec outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
    };
}

float SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h);
}

/// A stroke of width w with round ends.
Sdf Capsule(Vec a, Vec b, float w) {
    return [=](Vec p) { return SegmentDistance(p, a, b) - w * 0.5f; };
}

/// Closed polygon; exact distance with the sign from the crossing number.
Sdf Polygon(std::vector<Vec> pts) {
    return [pts = std::move(pts)](Vec p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
            const Vec a = pts[j], b = pts[i];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

/// Stroke of width w along a circular arc from angle a0 to a1 (radians, screen orientation: a
/// positive angle turns from +x towards +y), with round ends.
Sdf Arc(Vec c, float r, float a0, float a1, float w) {
    const Vec e0 = c + Vec{cosf(a0), sinf(a0)} * r;
    const Vec e1 = c + Vec{cosf(a1), sinf(a1)} * r;
    return [=](Vec p) {
        const Vec d = p - c;
        float a = atan2f(d.y, d.x);
        while (a < a0) a += 2 * kPi;
        float dist;
        if (a <= a1)
            dist = fabsf(Length(d) - r);
        else
            dist = std::min(Length(p - e0), Length(p - e1));
        return dist - w * 0.5f;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}
/// The outline of a shape: a band of width w centred on its edge.
Sdf Outline(Sdf a, float w) {
    return [=](Vec p) { return fabsf(a(p)) - w * 0.5f; };
}
Sdf Shift(Sdf a, Vec by) {
    return [=](Vec p) { return a(p - by); };
}

// --- rasters --------------------------------------------------------------------------------------

struct Raster {
    int width, height;
    std::vector<Rgba> px;
    Raster(int w, int h, Rgba fill = {0, 0, 0, 0})
        : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
    Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

/// Composites src over dst, both with straight alpha.
Rgba Over(Rgba dst, Rgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    const float k = dst.a * (1 - src.a);
    return {(src.r * src.a + dst.r * k) / a, (src.g * src.a + dst.g * k) / a, (src.b * src.a + dst.b * k) / a,
            a};
}

/// Paints the shape, sampled at pixel centres, into the rectangle (ox, oy, w, h) of the raster;
/// shape and paint see coordinates relative to (ox, oy). soft widens the edge (for shadows).
void Fill(Raster& r, const Sdf& shape, const Paint& paint, int ox = 0, int oy = 0, int w = -1, int h = -1,
          float soft = 1) {
    if (w < 0) w = r.width - ox;
    if (h < 0) h = r.height - oy;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec p{x + 0.5f, y + 0.5f};
            const float coverage = std::clamp(0.5f - shape(p) / soft, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Rgba c = paint(p);
            c.a *= coverage;
            Rgba& d = r.At(ox + x, oy + y);
            d = Over(d, c);
        }
}

Paint Solid(Rgba c) {
    return [=](Vec) { return c; };
}
/// Vertical gradient from top colour at y0 to bottom colour at y1.
Paint VGradient(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](Vec p) { return Mix(top, bottom, (p.y - y0) / (y1 - y0)); };
}

int Channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool WritePng(const std::string& path, const Raster& r, bool alpha) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, r.width, r.height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(r.width) * channels);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const Rgba& c = r.At(x, y);
            png_byte* o = &row[static_cast<size_t>(x) * channels];
            // Fully transparent pixels are stored black so that the file compresses well and
            // filtered sampling at an edge never picks up a stray colour.
            const bool clear = alpha && Channel(c.a) == 0;
            o[0] = static_cast<png_byte>(clear ? 0 : Channel(c.r));
            o[1] = static_cast<png_byte>(clear ? 0 : Channel(c.g));
            o[2] = static_cast<png_byte>(clear ? 0 : Channel(c.b));
            if (alpha) o[3] = static_cast<png_byte>(Channel(c.a));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

// --- toolbar icons (24 x 24 each) -----------------------------------------------------------------

const Rgba kInk = Hex(0x4a5560);  // outline of paper-like shapes

/// A sheet of paper with a folded top-right corner, its box from (x0, y0) to (x1, y1).
void Page(Raster& r, int ox, float x0, float y0, float x1, float y1) {
    const float fold = 5;
    const Sdf sheet = Polygon({{x0, y0}, {x1 - fold, y0}, {x1, y0 + fold}, {x1, y1}, {x0, y1}});
    Fill(r, sheet, VGradient(Hex(0xffffff), Hex(0xdfe5ec), y0, y1), ox, 0, 24, 24);
    Fill(r, Outline(sheet, 1), Solid(kInk), ox, 0, 24, 24);
    const Sdf corner = Polygon({{x1 - fold, y0}, {x1 - fold, y0 + fold}, {x1, y0 + fold}});
    Fill(r, corner, Solid(Hex(0xc9d2dc)), ox, 0, 24, 24);
    Fill(r, Outline(corner, 1), Solid(kInk), ox, 0, 24, 24);
}

void IconNew(Raster& r, int ox) {
    Page(r, ox, 5, 2, 19, 22);
}

void IconOpen(Raster& r, int ox) {
    const Rgba dark = Hex(0x9a6a12);
    // The back of the folder with its tab.
    const Sdf back = Union(Box(2, 5, 10, 9, 1.5f), Box(2, 7, 21, 21, 1.5f));
    Fill(r, back, VGradient(Hex(0xe0a93a), Hex(0xc38a1f), 5, 21), ox, 0, 24, 24);
    Fill(r, Outline(back, 1), Solid(dark), ox, 0, 24, 24);
    // A page standing in the folder.
    const Sdf page = Box(6, 3, 18, 16, 0.5f);
    Fill(r, page, Solid(Hex(0xffffff)), ox, 0, 24, 24);
    Fill(r, Outline(page, 1), Solid(kInk), ox, 0, 24, 24);
    for (float y : {6.5f, 9.0f, 11.5f})
        Fill(r, Capsule({8.5f, y}, {15.5f, y}, 1), Solid(Hex(0x8c99a6)), ox, 0, 24, 24);
    // The front flap, leaning back like an open folder.
    const Sdf front = Polygon({{4.5f, 11}, {23, 11}, {20.5f, 21}, {2, 21}});
    Fill(r, front, VGradient(Hex(0xffd66b), Hex(0xe9a92b), 11, 21), ox, 0, 24, 24);
    Fill(r, Outline(front, 1), Solid(dark), ox, 0, 24, 24);
}

/// A blue floppy disk in the box (x0, y0) - (x0 + s, y0 + s).
void Disk(Raster& r, int ox, float x0, float y0, float s) {
    const Sdf body =
        Polygon({{x0, y0}, {x0 + s - 2.5f, y0}, {x0 + s, y0 + 2.5f}, {x0 + s, y0 + s}, {x0, y0 + s}});
    Fill(r, body, VGradient(Hex(0x4d8fe0), Hex(0x2458a8), y0, y0 + s), ox, 0, 24, 24);
    Fill(r, Outline(body, 1), Solid(Hex(0x173e7a)), ox, 0, 24, 24);
    // Metal shutter at the top and a paper label below.
    Fill(r, Box(x0 + 3, y0 + 0.5f, x0 + s - 4, y0 + 4.5f, 0.5f), Solid(Hex(0xd7dde4)), ox, 0, 24, 24);
    Fill(r, Box(x0 + s - 7, y0 + 1.5f, x0 + s - 5.5f, y0 + 3.5f), Solid(Hex(0x2458a8)), ox, 0, 24, 24);
    Fill(r, Box(x0 + 2.5f, y0 + s - 5.5f, x0 + s - 2.5f, y0 + s - 0.5f, 0.5f), Solid(Hex(0xfbfbf7)), ox, 0,
         24, 24);
}

void IconSave(Raster& r, int ox) {
    Page(r, ox, 3, 1, 16, 19);
    Disk(r, ox, 10, 10, 13);
}

void IconSaveAs(Raster& r, int ox) {
    // A text box with two lines of text and a caret, for typing a new name.
    const Sdf box = Box(1.5f, 5.5f, 22.5f, 18.5f, 2);
    Fill(r, box, VGradient(Hex(0xffffff), Hex(0xe8edf2), 5, 19), ox, 0, 24, 24);
    Fill(r, Outline(box, 1), Solid(Hex(0x5b6b7b)), ox, 0, 24, 24);
    Fill(r, Capsule({5, 10}, {13, 10}, 1.6f), Solid(Hex(0x3a4650)), ox, 0, 24, 24);
    Fill(r, Capsule({5, 14}, {10, 14}, 1.6f), Solid(Hex(0x3a4650)), ox, 0, 24, 24);
    const Rgba caret = Hex(0x1f5fbf);
    Fill(r, Capsule({16.5f, 8}, {16.5f, 16}, 1.4f), Solid(caret), ox, 0, 24, 24);
    Fill(r, Capsule({14.5f, 7.5f}, {18.5f, 7.5f}, 1.2f), Solid(caret), ox, 0, 24, 24);
    Fill(r, Capsule({14.5f, 16.5f}, {18.5f, 16.5f}, 1.2f), Solid(caret), ox, 0, 24, 24);
}

void IconUndo(Raster& r, int ox) {
    // A thick arc bending back to the left, ending in an arrow head that points left.
    const Vec c{14, 13};
    const float radius = 6, w = 4;
    const Sdf arc = Arc(c, radius, -kPi * 0.5f, kPi * 0.5f, w);
    const Sdf stem = Capsule({14, 13 - radius}, {9, 13 - radius}, w);
    const Sdf tail = Capsule({14, 13 + radius}, {8, 13 + radius}, w);
    const Sdf head = Polygon({{2, 7}, {10, 1}, {10, 13}});
    const Sdf arrow = Union(Union(Union(arc, stem), tail), head);
    Fill(r, Shift(arrow, {0.8f, 0.8f}), Solid(Hex(0x000000, 0.25f)), ox, 0, 24, 24, 1.5f);
    Fill(r, arrow, VGradient(Hex(0x7fdc5a), Hex(0x2f9a2a), 1, 22), ox, 0, 24, 24);
    Fill(r, Outline(arrow, 1), Solid(Hex(0x1d6b1a)), ox, 0, 24, 24);
}

void IconColors(Raster& r, int ox) {
    const std::array<uint32_t, 9> colours = {0xe53935, 0xfb8c00, 0xfdd835, 0x43a047, 0x00acc1,
                                             0x1e63d6, 0x8e24aa, 0xec5fa4, 0x6d6d6d};
    for (int i = 0; i < 9; ++i) {
        const float x = 2.5f + (i % 3) * 6.5f, y = 2.5f + (i / 3) * 6.5f;
        const Sdf cell = Box(x, y, x + 6, y + 6, 1);
        const Rgba c = Hex(colours[static_cast<size_t>(i)]);
        Fill(r, cell, VGradient(Mix(c, Hex(0xffffff), 0.25f), c, y, y + 6), ox, 0, 24, 24);
        Fill(r, Outline(cell, 1), Solid(Mix(c, Hex(0x000000), 0.45f)), ox, 0, 24, 24);
    }
}

/// The round blue button shared by the three play controls.
void Button(Raster& r, int ox) {
    const Vec c{12, 12};
    Fill(r, Circle({12.6f, 12.8f}, 10.6f), Solid(Hex(0x000000, 0.28f)), ox, 0, 24, 24, 1.6f);
    Fill(r, Circle(c, 10.5f), VGradient(Hex(0x7cc0ff), Hex(0x1a55b8), 1.5f, 22.5f), ox, 0, 24, 24);
    Fill(r, Outline(Circle(c, 10.5f), 1), Solid(Hex(0x123f88)), ox, 0, 24, 24);
    // A soft gloss on the upper half.
    const Sdf gloss = Intersect(Circle({12, 6.5f}, 7.5f), Circle(c, 9));
    Fill(r, gloss, VGradient(Hex(0xffffff, 0.55f), Hex(0xffffff, 0.0f), 2, 12), ox, 0, 24, 24);
}

const Rgba kSymbol = Hex(0xffffff);

void IconReturn(Raster& r, int ox) {
    Button(r, ox);
    Fill(r, Box(6.5f, 7, 9, 17, 0.6f), Solid(kSymbol), ox, 0, 24, 24);
    Fill(r, Polygon({{9.5f, 12}, {17.5f, 7}, {17.5f, 17}}), Solid(kSymbol), ox, 0, 24, 24);
}

void IconPlay(Raster& r, int ox) {
    Button(r, ox);
    // Shifted right of centre so that the triangle looks centred.
    Fill(r, Polygon({{9, 6.5f}, {18, 12}, {9, 17.5f}}), Solid(kSymbol), ox, 0, 24, 24);
}

void IconPause(Raster& r, int ox) {
    Button(r, ox);
    Fill(r, Box(7.5f, 7, 10.5f, 17, 0.6f), Solid(kSymbol), ox, 0, 24, 24);
    Fill(r, Box(13.5f, 7, 16.5f, 17, 0.6f), Solid(kSymbol), ox, 0, 24, 24);
}

void IconHelp(Raster& r, int ox) {
    // A question mark on a pale round plate: a hook over a short stem, and the dot beneath.
    const Rgba ink = Hex(0x1f4f99);
    const Vec c{12, 12};
    Fill(r, Circle({12.6f, 12.8f}, 10.6f), Solid(Hex(0x000000, 0.22f)), ox, 0, 24, 24, 1.6f);
    Fill(r, Circle(c, 10.5f), VGradient(Hex(0xffffff), Hex(0xcfe0f5), 1.5f, 22.5f), ox, 0, 24, 24);
    Fill(r, Outline(Circle(c, 10.5f), 1), Solid(ink), ox, 0, 24, 24);
    const Sdf hook =
        Union(Arc({12, 8.8f}, 3.6f, kPi, 2.5f * kPi, 2.6f), Capsule({12, 12.4f}, {12, 14.2f}, 2.6f));
    Fill(r, hook, Solid(ink), ox, 0, 24, 24);
    Fill(r, Circle({12, 18}, 1.6f), Solid(ink), ox, 0, 24, 24);
}

/// The stroke the three line kinds share: a gentle S from the lower left to the upper right, as
/// capsules between these points.
const std::array<Vec, 5> kStrokePath = {Vec{3, 18}, Vec{8, 15}, Vec{12, 12.5f}, Vec{16, 9.5f}, Vec{21, 6}};

/// The stroke as one shape, `width` wide, between the path's points `from` and `to`.
Sdf StrokeShape(float width, size_t from = 0, size_t to = kStrokePath.size() - 1) {
    Sdf shape = Capsule(kStrokePath[from], kStrokePath[from + 1], width);
    for (size_t i = from + 1; i < to; ++i)
        shape = Union(shape, Capsule(kStrokePath[i], kStrokePath[i + 1], width));
    return shape;
}

void IconNormalLine(Raster& r, int ox) {
    Fill(r, StrokeShape(3), Solid(Hex(0x2b2f36)), ox, 0, 24, 24);
}

void IconBoostLine(Raster& r, int ox) {
    const Rgba red = Hex(0xc8321e);
    Fill(r, StrokeShape(3), Solid(red), ox, 0, 24, 24);
    // Two arrow heads along the stroke, pointing the way it was drawn.
    for (const Vec tip : {Vec{11, 13.2f}, Vec{19, 7.2f}}) {
        const Sdf head =
            Union(Capsule(tip, {tip.x - 5, tip.y - 4}, 2), Capsule(tip, {tip.x - 1.5f, tip.y + 5}, 2));
        Fill(r, head, Solid(red), ox, 0, 24, 24);
    }
}

void IconSceneryLine(Raster& r, int ox) {
    // Dashes: every other piece of the stroke.
    const Rgba green = Hex(0x2e8b3e);
    for (size_t i = 0; i + 1 < kStrokePath.size(); i += 2)
        Fill(r, StrokeShape(3, i, i + 1), Solid(green), ox, 0, 24, 24);
    Fill(r, Circle({6, 6}, 2.6f), Solid(Hex(0xe8b923)), ox, 0, 24, 24);  // a sun: drawn, never met
}

void IconFlag(Raster& r, int ox) {
    Fill(r, Capsule({7, 3}, {7, 21}, 2), Solid(Hex(0x5a4a3a)), ox, 0, 24, 24);
    const Sdf pennant = Polygon({{8, 3.5f}, {20, 8}, {8, 12.5f}});
    Fill(r, pennant, VGradient(Hex(0xf05a45), Hex(0xb8281a), 3, 13), ox, 0, 24, 24);
    Fill(r, Outline(pennant, 1), Solid(Hex(0x7a1a10)), ox, 0, 24, 24);
}

void IconGhost(Raster& r, int ox) {
    // A pale sled, and a solid one a little ahead of it.
    const Sdf runner = Union(Capsule({3, 17}, {14, 17}, 2), Capsule({14, 17}, {16, 14}, 2));
    Fill(r, Shift(runner, {-1, -5}), Solid(Hex(0x8aa2c8, 0.45f)), ox, 0, 24, 24);
    Fill(r, Shift(runner, {6, 2}), Solid(Hex(0xc8321e)), ox, 0, 24, 24);
}

Raster MakeToolbar() {
    Raster r(456, 24);
    IconNew(r, 0);
    IconOpen(r, 24);
    IconSave(r, 48);
    IconSaveAs(r, 72);
    // 96: blank
    IconUndo(r, 120);
    IconColors(r, 144);
    // 168: blank
    IconReturn(r, 192);
    IconPlay(r, 216);
    IconPause(r, 240);
    IconHelp(r, 264);
    // 288: blank
    IconNormalLine(r, 312);
    IconBoostLine(r, 336);
    IconSceneryLine(r, 360);
    // 384: blank
    IconFlag(r, 408);
    IconGhost(r, 432);
    return r;
}

// --- paper ------------------------------------------------------------------------------------------

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}
float HashUnit(uint32_t x, uint32_t y, uint32_t seed) {
    return (Hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

/// Value noise with nx x ny lattice cells stretched over a w x h tile; lattice indices wrap, so
/// the noise repeats exactly every w pixels across and h pixels down. Result in 0..1.
float PeriodicNoise(float x, float y, int w, int h, int nx, int ny, uint32_t seed) {
    const float u = x * nx / w, v = y * ny / h;
    const int i = static_cast<int>(floorf(u)), j = static_cast<int>(floorf(v));
    const float fu = u - i, fv = v - j;
    auto smooth = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    auto at = [&](int a, int b) {
        return HashUnit(static_cast<uint32_t>(((a % nx) + nx) % nx),
                        static_cast<uint32_t>(((b % ny) + ny) % ny), seed);
    };
    const float su = smooth(fu), sv = smooth(fv);
    const float top = at(i, j) + (at(i + 1, j) - at(i, j)) * su;
    const float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * su;
    return top + (bottom - top) * sv;
}

/// Fractal sum of periodic noise: cells of about `cell` pixels, halving per octave.
float PeriodicFractal(float x, float y, int w, int h, float cell, int octaves, uint32_t seed,
                      float stretch = 1) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const int nx = std::max(1, static_cast<int>(std::lround(w / (cell * stretch))));
        const int ny = std::max(1, static_cast<int>(std::lround(h / cell)));
        sum += amp * PeriodicNoise(x, y, w, h, nx, ny, seed + static_cast<uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.55f;
        cell *= 0.5f;
    }
    return sum / norm;
}

Raster MakePaper(int w, int h) {
    Raster r(w, h);
    const Rgba base = Hex(0xf3efe4);  // warm off-white
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Soft clouding of the pulp, a finer mottle and a pixel grain; all wrap at the edges.
            const float cloud = PeriodicFractal(px, py, w, h, 30, 4, 11) - 0.5f;
            const float mottle = PeriodicFractal(px, py, w, h, 5, 2, 23) - 0.5f;
            const float grain = HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 5) - 0.5f;
            const float light = cloud * 0.028f + mottle * 0.025f + grain * 0.016f;
            // Darker places of the pulp are also a touch warmer.
            r.At(x, y) = {base.r + light, base.g + light * 1.02f, base.b + light * 1.15f, 1};
        }
    // Loose fibres: short, slightly bent strands, a little darker or lighter than the pulp. Each
    // is also drawn one tile further in every direction, so that strands crossing an edge go on
    // at the opposite edge.
    for (uint32_t i = 0; i < 70; ++i) {
        const Vec c{HashUnit(i, 1, 91) * w, HashUnit(i, 2, 91) * h};
        const float angle = HashUnit(i, 3, 91) * 2 * kPi;
        const float length = 5 + HashUnit(i, 4, 91) * 14;
        const float bend = (HashUnit(i, 5, 91) - 0.5f) * 0.6f;
        const float width = 0.5f + HashUnit(i, 6, 91) * 0.5f;
        const bool dark = HashUnit(i, 7, 91) < 0.6f;
        const Rgba colour = dark ? Hex(0x8a7a5a, 0.05f + HashUnit(i, 8, 91) * 0.05f)
                                 : Hex(0xffffff, 0.25f + HashUnit(i, 8, 91) * 0.2f);
        // A bent strand is an arc whose radius follows from the bend over its length.
        const float radius = length / std::max(fabsf(bend), 0.05f);
        const Vec normal{-sinf(angle), cosf(angle)};
        const Vec centre = c + normal * (bend >= 0 ? radius : -radius);
        const float mid = atan2f(c.y - centre.y, c.x - centre.x);
        const float half = length * 0.5f / radius;
        const Sdf strand = Arc(centre, radius, mid - half, mid + half, width);
        for (int ty = -1; ty <= 1; ++ty)
            for (int tx = -1; tx <= 1; ++tx) {
                const Vec shift{static_cast<float>(tx * w), static_cast<float>(ty * h)};
                const Vec at = c + shift;
                if (at.x < -length || at.x > w + length || at.y < -length || at.y > h + length) continue;
                Fill(r, Shift(strand, shift), Solid(colour));
            }
    }
    return r;
}

/// Exact 2 x 2 box reduction; the result of a seamless tile of even size is seamless too.
Raster Half(const Raster& src) {
    Raster r(src.width / 2, src.height / 2);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            Rgba s{0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgba& c = src.At(2 * x + dx, 2 * y + dy);
                    s = {s.r + c.r * 0.25f, s.g + c.g * 0.25f, s.b + c.b * 0.25f, s.a + c.a * 0.25f};
                }
            r.At(x, y) = s;
        }
    return r;
}

// --- the logo ---------------------------------------------------------------------------------------

// A small rounded stroke font with just the letters of "Kinemo". Glyphs are drawn in units of
// the x-height on a baseline at y = 0, y growing downwards; each glyph is a union of round-ended
// strokes, so the letters have the same soft look as the icons.
struct Glyph {
    float advance;
    std::function<Sdf(Vec origin, float unit, float stroke)> shape;
};

Sdf Seg(Vec o, float u, float w, Vec a, Vec b) {
    return Capsule(o + a * u, o + b * u, w);
}

const std::vector<std::pair<char, Glyph>>& Font() {
    static const std::vector<std::pair<char, Glyph>> font = {
        {'K',
         {0.92f,
          [](Vec o, float u, float w) {
              return Union(
                  Union(Seg(o, u, w, {0, 0}, {0, -1.42f}), Seg(o, u, w, {0.9f, -1.42f}, {0.04f, -0.58f})),
                  Seg(o, u, w, {0.34f, -0.9f}, {0.94f, 0}));
          }}},
        {'i',
         {0.0f,
          [](Vec o, float u, float w) {
              return Union(Seg(o, u, w, {0, 0}, {0, -1}), Circle(o + Vec{0, -1.42f} * u, w * 0.62f));
          }}},
        {'n',
         {0.9f,
          [](Vec o, float u, float w) {
              const float r = 0.45f;
              return Union(
                  Union(Seg(o, u, w, {0, 0}, {0, -1}), Arc(o + Vec{r, -1 + r} * u, r * u, kPi, 2 * kPi, w)),
                  Seg(o, u, w, {2 * r, -1 + r}, {2 * r, 0}));
          }}},
        {'e',
         {1.0f,
          [](Vec o, float u, float w) {
              const Vec c = o + Vec{0.5f, -0.5f} * u;
              // The ring opens at the lower right, where the stroke of an "e" ends.
              return Union(Arc(c, 0.5f * u, 0.8f, 2 * kPi, w),
                           Capsule(o + Vec{0, -0.5f} * u, o + Vec{1, -0.5f} * u, w));
          }}},
        {'m',
         {1.6f,
          [](Vec o, float u, float w) {
              const float r = 0.4f;
              Sdf s = Seg(o, u, w, {0, 0}, {0, -1});
              for (int k = 0; k < 2; ++k) {
                  const float x = 2 * r * k;
                  s = Union(s, Arc(o + Vec{x + r, -1 + r} * u, r * u, kPi, 2 * kPi, w));
                  s = Union(s, Seg(o, u, w, {x + 2 * r, -1 + r}, {x + 2 * r, 0}));
              }
              return s;
          }}},
        {'o',
         {1.0f,
          [](Vec o, float u, float w) {
              return Outline(Circle(o + Vec{0.5f, -0.5f} * u, 0.5f * u), w);
          }}},
    };
    return font;
}

/// Width in units of a text set with the given gap between glyphs.
float TextWidth(const std::string& text, float gap) {
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        for (const auto& [ch, glyph] : Font())
            if (ch == text[i]) w += glyph.advance;
        if (i + 1 < text.size()) w += gap;
    }
    return w;
}

Sdf Text(const std::string& text, Vec origin, float unit, float stroke, float gap) {
    Sdf s = [](Vec) { return 1e9f; };
    Vec pen = origin;
    for (char c : text)
        for (const auto& [ch, glyph] : Font())
            if (ch == c) {
                s = Union(s, glyph.shape(pen, unit, stroke));
                pen.x += (glyph.advance + gap) * unit;
            }
    return s;
}

Raster MakeLogo() {
    Raster r(160, 120);
    const Sdf plate = Box(4, 6, 156, 114, 18);
    // A soft shadow under the plate, then the plate with a gradient, a dark rim and a light inner
    // edge at the top.
    Fill(r, Shift(plate, {1.5f, 2.5f}), Solid(Hex(0x0b2e12, 0.45f)), 0, 0, -1, -1, 3.5f);
    Fill(r, plate, VGradient(Hex(0x69cf62), Hex(0x23823a), 6, 114));
    Fill(r, Intersect(Outline(Shift(Box(6.5f, 8.5f, 153.5f, 111.5f, 16), {0, 0}), 1.5f), Box(0, 0, 160, 60)),
         VGradient(Hex(0xffffff, 0.5f), Hex(0xffffff, 0), 8, 60));
    Fill(r, Outline(plate, 2.5f), Solid(Hex(0x17612a)));

    // Three masses held by three constraints: a little soft body above the name.
    const Rgba motif = Hex(0xe9fbe4);
    const Vec a{62, 42}, b{98, 42}, c{80, 22};
    const Sdf links = Union(Union(Capsule(a, b, 3), Capsule(b, c, 3)), Capsule(c, a, 3));
    const Sdf masses = Union(Union(Circle(a, 7), Circle(b, 7)), Circle(c, 6));
    const Sdf body = Union(links, masses);
    Fill(r, Shift(body, {1.2f, 1.8f}), Solid(Hex(0x0c3d17, 0.5f)), 0, 0, -1, -1, 1.8f);
    Fill(r, body, Solid(motif));

    const std::string name = "Kinemo";
    const float unit = 18.5f, stroke = 5.6f, gap = 0.36f;
    const float width = (TextWidth(name, gap) * unit) + stroke;
    const Vec origin{80 - width * 0.5f + stroke * 0.5f, 92};
    const Sdf text = Text(name, origin, unit, stroke, gap);
    Fill(r, Shift(text, {1.2f, 1.8f}), Solid(Hex(0x0c3d17, 0.55f)), 0, 0, -1, -1, 1.8f);
    Fill(r, text, Solid(Hex(0xffffff)));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "media";
    const Raster paper = MakePaper(244, 206);
    const bool ok = WritePng(dir + "/toolbar.png", MakeToolbar(), true) &&
                    WritePng(dir + "/canvas.png", paper, false) &&
                    WritePng(dir + "/canvassmall.png", Half(paper), false) &&
                    WritePng(dir + "/kinemologo.png", MakeLogo(), true);
    if (!ok) {
        fprintf(stderr, "make_media: cannot write the images into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
