#pragma once
// A tiny anti-aliased rasteriser for the media generators: shapes are given as signed distance
// functions (negative inside, in pixels), and each pixel takes the shape's coverage, estimated
// from the distance at its centre, as alpha. Paint is composited "over" what is there.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pixmap.h"

namespace media {

struct Rgb {
    float r, g, b;  // 0..255
};

/// Signed distance from a pixel-space point to a shape's edge; negative inside.
using Shape = std::function<float(float x, float y)>;

inline Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

/// A segment from (ax, ay) to (bx, by) thickened to `radius`: a stroke with round ends.
inline Shape Capsule(float ax, float ay, float bx, float by, float radius) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - dx * t, py - dy * t) - radius;
    };
}

/// Axis-aligned box from (x0, y0) to (x1, y1) with corners rounded by `round`.
inline Shape Box(float x0, float y0, float x1, float y1, float round) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - round;
    };
}

/// An ellipse with centre (cx, cy) and radii rx, ry (distance approximated by scaling).
inline Shape Ellipse(float cx, float cy, float rx, float ry) {
    const float k = std::min(rx, ry);
    return [=](float x, float y) {
        const float ux = (x - cx) / rx, uy = (y - cy) / ry;
        return (std::sqrt(ux * ux + uy * uy) - 1.0f) * k;
    };
}

/// A polyline through the points, stroked with round joins: the union of its segments.
inline Shape Stroke(std::vector<float> xy, float radius) {
    return [=](float x, float y) {
        float d = 1e9f;
        for (size_t k = 0; k + 3 < xy.size(); k += 2)
            d = std::min(d, Capsule(xy[k], xy[k + 1], xy[k + 2], xy[k + 3], radius)(x, y));
        return d;
    };
}

inline Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

inline Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

inline Shape Subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

/// The shape grown by `amount` pixels on every side (for outlines drawn below the fill).
inline Shape Grow(Shape a, float amount) {
    return [=](float x, float y) { return a(x, y) - amount; };
}

/// Premultiplied RGBA canvas, transparent at first.
class Canvas {
  public:
    Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0.0f) {}

    /// Paints the shape in the colour with the given opacity.
    void Fill(const Shape& shape, Rgb colour, float opacity = 1.0f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
                if (a <= 0.0f) continue;
                float* p = &px[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = colour.r * a + p[0] * (1 - a);
                p[1] = colour.g * a + p[1] * (1 - a);
                p[2] = colour.b * a + p[2] * (1 - a);
                p[3] = a + p[3] * (1 - a);
            }
    }

    /// The shape with a dark edge of `edge` pixels around it.
    void Outlined(const Shape& shape, Rgb fill, Rgb edge, float width = 1.2f) {
        Fill(Grow(shape, width), edge);
        Fill(shape, fill);
    }

    /// Straight-alpha RGBA pixels. Fully transparent pixels are pure black, which the images'
    /// mask colour turns transparent; visible pixels never are, since no paint is pure black.
    kinemo::TPixmap Pixmap() const {
        kinemo::TPixmap out;
        out.width = width;
        out.height = height;
        out.channels = 4;
        out.rgba.resize(static_cast<size_t>(width) * height * 4);
        for (size_t k = 0; k < out.rgba.size(); k += 4) {
            const float a = px[k + 3];
            const uint8_t alpha = static_cast<uint8_t>(std::lround(a * 255.0f));
            if (alpha == 0) {
                out.rgba[k] = out.rgba[k + 1] = out.rgba[k + 2] = out.rgba[k + 3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const long v = std::lround(px[k + c] / a);
                // Keep at least 1 so that no visible pixel matches the black mask colour.
                out.rgba[k + c] = static_cast<uint8_t>(std::clamp(v, 1L, 255L));
            }
            out.rgba[k + 3] = alpha;
        }
        return out;
    }

  private:
    int width, height;
    std::vector<float> px;
};

}  // namespace media
