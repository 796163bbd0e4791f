// The primitives of the drawing layer over OpenGL: clearing, images, tiles, lines, rectangles,
// ovals and polygons, collected in the layer's batch.

#include "platform/detail/gl_renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

#include "platform/detail/draw_state.h"
#include "platform/detail/gl_batch.h"
#include "platform/detail/gl_render_target.h"
#include "platform/detail/gl_textures.h"
#include "platform/detail/layer_state.h"
#include "platform/detail/triangulate.h"

namespace kinemo::gfx::detail {

namespace {

class OpenGlRenderer final : public TRenderer {
  public:
    void Cls(float r, float g, float b) override;
    void DrawImage(TImage& image, float x, float y, int frame) override;
    void TileImage(TImage& image, float x, float y, int frame, float size) override;
    void DrawLine(float x1, float y1, float x2, float y2, int lastPixel) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawOval(float x, float y, float w, float h) override;
    void DrawPoly(const std::vector<float>& xy) override;
    void Flush() override;
    void EndFrame() override;
    RenderTargetPtr CreateRenderTarget(int width, int height) override {
        return CreateGlRenderTarget(width, height);
    }
    int BeginRenderTarget(TRenderTarget& target) override { return BeginGlRenderTarget(target); }
    void EndRenderTarget() override { EndGlRenderTarget(); }
    void DrawRenderTarget(TRenderTarget& target, float x, float y) override {
        DrawGlRenderTarget(target, x, y);
    }
    // The renderer holds nothing itself: what it keeps between calls is in the layer state.
};

// Scratch for polygons, kept between calls so that drawing them every frame allocates nothing:
// the layer state's `polygons`.
PolygonScratch& Polygons() {
    return Layer().polygons;
}

void SetVertex(Vertex& v, float x, float y, float u, float tv, const uint8_t* rgba) {
    v.x = x;
    v.y = y;
    v.u = u;
    v.v = tv;
    std::memcpy(v.rgba, rgba, 4);
}

// A quad from its four corners in order around it.
void Quad(unsigned texture, bool repeat, const float (&corner)[4][2], const float (&uv)[4][2]) {
    const DrawState& s = State();
    auto room = Batch().Reserve(texture, repeat, 4, 6);
    for (int k = 0; k < 4; ++k)
        SetVertex(room.vertices[k], corner[k][0], corner[k][1], uv[k][0], uv[k][1], s.color);
    static const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) room.indices[k] = room.base + order[k];
}

// A rectangle of local offsets (x0, y0)-(x1, y1) rotated and scaled about the reference point
// (px, py).
void TransformedQuad(unsigned texture, float px, float py, float x0, float y0, float x1, float y1, float u1,
                     float v1) {
    const DrawState& s = State();
    const float local[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    float corner[4][2];
    for (int k = 0; k < 4; ++k) {
        corner[k][0] = px + s.m00 * local[k][0] + s.m01 * local[k][1];
        corner[k][1] = py + s.m10 * local[k][0] + s.m11 * local[k][1];
    }
    const float uv[4][2] = {{0, 0}, {u1, 0}, {u1, v1}, {0, v1}};
    Quad(texture, false, corner, uv);
}

}  // namespace

void OpenGlRenderer::Cls(float r, float g, float b) {
    if (!ContextBound()) return;
    Batch().Flush();
    Batch().ApplyState();
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OpenGlRenderer::DrawImage(TImage& image, float x, float y, int frame) {
    const unsigned texture = ImageTexture(image, frame);
    if (!texture) return;
    const DrawState& s = State();
    const float w = static_cast<float>(image.frames[static_cast<size_t>(frame)].width);
    const float h = static_cast<float>(image.frames[static_cast<size_t>(frame)].height);
    TransformedQuad(texture, x + s.originX, y + s.originY, -image.handleX, -image.handleY, w - image.handleX,
                    h - image.handleY, 1, 1);
}

void OpenGlRenderer::TileImage(TImage& image, float x, float y, int frame, float size) {
    const unsigned texture = ImageTexture(image, frame);
    if (!texture) return;
    const DrawState& s = State();
    const float w = static_cast<float>(image.frames[static_cast<size_t>(frame)].width) * size;
    const float h = static_cast<float>(image.frames[static_cast<size_t>(frame)].height) * size;
    if (s.viewW <= 0 || s.viewH <= 0) return;
    // One quad over the viewport with a repeating texture. Its texture coordinates start at
    // the whole number of tiles between the anchor and the viewport's corner, taken off so that
    // they stay small (and exact in float) however far away the anchor is.
    const float ax = x + s.originX, ay = y + s.originY;
    const float x0 = static_cast<float>(s.viewX), y0 = static_cast<float>(s.viewY);
    const float x1 = x0 + static_cast<float>(s.viewW), y1 = y0 + static_cast<float>(s.viewH);
    const float tx = (x0 - ax) / w, ty = (y0 - ay) / h;
    const float u0 = tx - std::floor(tx), v0 = ty - std::floor(ty);
    const float u1 = u0 + (x1 - x0) / w, v1 = v0 + (y1 - y0) / h;
    const float corner[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(texture, true, corner, uv);
}

void OpenGlRenderer::DrawLine(float x1, float y1, float x2, float y2, int lastPixel) {
    const DrawState& s = State();
    // Whole coordinates name pixels, so the line runs between pixel centres. It is drawn as a
    // quad of the line width (at least one pixel) that starts half a pixel before the first
    // centre, covering the first pixel, and ends half a pixel past the last when that pixel is
    // drawn.
    const float ax = x1 + s.originX + 0.5f, ay = y1 + s.originY + 0.5f;
    const float bx = x2 + s.originX + 0.5f, by = y2 + s.originY + 0.5f;
    float dx = bx - ax, dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        dx /= length;
        dy /= length;
    } else if (lastPixel) {
        dx = 1;  // a point: a square of the line width
        dy = 0;
    } else {
        return;
    }
    const float half = (s.lineWidth > 1 ? s.lineWidth : 1.0f) * 0.5f;
    const float nx = -dy * half, ny = dx * half;
    const float sx = ax - dx * 0.5f, sy = ay - dy * 0.5f;
    const float end = lastPixel ? 0.5f : -0.5f;
    const float ex = bx + dx * end, ey = by + dy * end;

    auto room = Batch().Reserve(0, false, 4, 6);
    SetVertex(room.vertices[0], sx + nx, sy + ny, 0, 0, s.color);
    SetVertex(room.vertices[1], ex + nx, ey + ny, 0, 0, s.color);
    SetVertex(room.vertices[2], ex - nx, ey - ny, 0, 0, s.color);
    SetVertex(room.vertices[3], sx - nx, sy - ny, 0, 0, s.color);
    const uint32_t b = room.base;
    room.indices[0] = b;
    room.indices[1] = b + 1;
    room.indices[2] = b + 2;
    room.indices[3] = b;
    room.indices[4] = b + 2;
    room.indices[5] = b + 3;
}

void OpenGlRenderer::DrawRect(float x, float y, float w, float h) {
    const DrawState& s = State();
    TransformedQuad(0, x + s.originX, y + s.originY, 0, 0, w, h, 0, 0);
}

void OpenGlRenderer::DrawOval(float x, float y, float w, float h) {
    const DrawState& s = State();
    const float rx = w * 0.5f, ry = h * 0.5f;
    // Enough segments that the outline strays less than a quarter pixel from the true ellipse at
    // its drawn size.
    const float radius = std::fmax(std::fabs(rx * s.scaleX), std::fabs(ry * s.scaleY));
    int segments = 12;
    if (radius > 0.25f) {
        const float step = std::acos(1.0f - 0.25f / radius);
        if (step > 0) segments = static_cast<int>(std::ceil(3.14159265f / step));
    }
    segments = segments < 12 ? 12 : (segments > 512 ? 512 : segments);
    const float px = x + s.originX, py = y + s.originY;
    auto room = Batch().Reserve(0, false, segments + 1, segments * 3);
    // Centre, then the rim.
    SetVertex(room.vertices[0], px + s.m00 * rx + s.m01 * ry, py + s.m10 * rx + s.m11 * ry, 0, 0, s.color);
    const float delta = 2 * 3.14159265358979f / static_cast<float>(segments);
    for (int k = 0; k < segments; ++k) {
        const float a = delta * static_cast<float>(k);
        const float lx = rx + rx * std::cos(a), ly = ry + ry * std::sin(a);
        SetVertex(room.vertices[k + 1], px + s.m00 * lx + s.m01 * ly, py + s.m10 * lx + s.m11 * ly, 0, 0,
                  s.color);
        room.indices[3 * k] = room.base;
        room.indices[3 * k + 1] = room.base + 1 + static_cast<uint32_t>(k);
        room.indices[3 * k + 2] = room.base + 1 + static_cast<uint32_t>((k + 1) % segments);
    }
}

void OpenGlRenderer::DrawPoly(const std::vector<float>& xy) {
    const int n = static_cast<int>(xy.size() / 2);
    if (n < 3) return;
    const DrawState& s = State();
    PolygonScratch& scratch = Polygons();
    std::vector<float>& polyPoints = scratch.points;
    std::vector<uint32_t>& polyIndices = scratch.indices;
    polyPoints.resize(static_cast<size_t>(n) * 2);
    for (int k = 0; k < n; ++k) {
        const float lx = xy[2 * k], ly = xy[2 * k + 1];
        polyPoints[2 * k] = s.originX + s.m00 * lx + s.m01 * ly;
        polyPoints[2 * k + 1] = s.originY + s.m10 * lx + s.m11 * ly;
    }
    polyIndices.clear();
    scratch.triangulator.Run(polyPoints.data(), n, polyIndices);
    if (polyIndices.empty()) return;
    auto room = Batch().Reserve(0, false, n, static_cast<int>(polyIndices.size()));
    for (int k = 0; k < n; ++k)
        SetVertex(room.vertices[k], polyPoints[2 * k], polyPoints[2 * k + 1], 0, 0, s.color);
    for (size_t k = 0; k < polyIndices.size(); ++k) room.indices[k] = room.base + polyIndices[k];
}

void OpenGlRenderer::Flush() {
    Batch().Flush();
}

void OpenGlRenderer::EndFrame() {
    if (ContextBound()) glFlush();
}

TRenderer& GlRenderer() {
    // Stateless: only its identity and its functions are needed.
    static OpenGlRenderer renderer;
    return renderer;
}

}  // namespace kinemo::gfx::detail
