/*
 * Maps between the world's coordinates and the screen for the current world, and draws through
 * that mapping. The setters store centre, zoom or rotation and call UpdateTransform, which derives
 * the matrix and offsets that ScreenX, ScreenY, SimX and SimY read; changing a setting without
 * that call leaves them out of step. Without a current world, coordinates pass through unchanged
 * and the drawing calls draw nothing. Drawing calls that alter the graphics state put it back
 * before returning.
 */
#include <cmath>
#include <numbers>

#include "physics/core/physics.h"
#include "platform/draw.h"

namespace kinemo {

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
}

int TPhysics::SetDrawCoords(float x, float y) {
    if (TPhysics* w = currentWorld.get()) {
        w->centerX = x;
        w->centerY = y;
        UpdateTransform();
    }
    return 0;
}

int TPhysics::SetDrawZoom(float zoom) {
    if (TPhysics* w = currentWorld.get()) {
        w->drawScale = zoom;
        UpdateTransform();
    }
    return 0;
}

int TPhysics::SetDrawRotation(float degrees) {
    if (TPhysics* w = currentWorld.get()) {
        w->drawRot = degrees;
        UpdateTransform();
    }
    return 0;
}

int TPhysics::UpdateTransform() {
    TPhysics* w = currentWorld.get();
    if (!w) return 0;
    const float rad = w->drawRot * kRadiansPerDegree;
    const float c = std::cos(rad), s = std::sin(rad);
    w->drawIX = c * w->drawScale;
    w->drawIY = -s * w->drawScale;
    w->drawJX = s * w->drawScale;
    w->drawJY = c * w->drawScale;
    // The context's size is read every time, so the centre stays in the middle after a resize.
    const float width = static_cast<float>(gfx::GraphicsWidth());
    const float height = static_cast<float>(gfx::GraphicsHeight());
    // The offsets are solved so that the centre lands mid-screen. With centre (100, 50), zoom 2,
    // no rotation and an 800 x 600 context both are 200, and the centre maps to (400, 300).
    w->drawOffsetX = -w->centerX * w->drawIX - w->centerY * w->drawIY + width * 0.5f;
    w->drawOffsetY = -w->centerX * w->drawJX - w->centerY * w->drawJY + height * 0.5f;
    return 0;
}

float TPhysics::ScreenX(float x, float y) {
    const TPhysics* w = currentWorld.get();
    return w ? w->drawOffsetX + x * w->drawIX + y * w->drawIY : x;
}

float TPhysics::ScreenY(float x, float y) {
    const TPhysics* w = currentWorld.get();
    return w ? w->drawOffsetY + x * w->drawJX + y * w->drawJY : y;
}

// The matrix is a rotation times the zoom, so its inverse is the transpose over the zoom squared.
float TPhysics::SimX(float sx, float sy) {
    const TPhysics* w = currentWorld.get();
    if (!w) return sx;
    const float s = w->drawScale;
    // drawIY is -drawJX, hence the minus sign where the transpose would have drawJX. With offset
    // 200, zoom 2 and no rotation, sx 400 gives 200 * 2 / 4 = 100. The zoom must not be 0.
    return ((sx - w->drawOffsetX) * w->drawIX - (sy - w->drawOffsetY) * w->drawIY) / (s * s);
}

float TPhysics::SimY(float sx, float sy) {
    const TPhysics* w = currentWorld.get();
    if (!w) return sy;
    const float s = w->drawScale;
    return ((sy - w->drawOffsetY) * w->drawJY - (sx - w->drawOffsetX) * w->drawJX) / (s * s);
}

float TPhysics::MouseX() { return SimX(gfx::PointerX(), gfx::PointerY()); }
float TPhysics::MouseY() { return SimY(gfx::PointerX(), gfx::PointerY()); }

int TPhysics::DrawImage(const ImagePtr& image, float x, float y, int32_t frame) {
    const TPhysics* w = currentWorld.get();
    if (!w) return 0;
    float sx, sy;
    gfx::GetScale(sx, sy);
    const float r = gfx::GetRotation();
    // The zoom multiplies the caller's scale and the rotation adds to the caller's, so an image
    // already scaled by 3 is drawn at 6 under zoom 2.
    gfx::SetScale(w->drawScale * sx, w->drawScale * sy);
    gfx::SetRotation(r + w->drawRot);
    gfx::DrawImage(image, ScreenX(x, y), ScreenY(x, y), frame);
    gfx::SetScale(sx, sy);
    gfx::SetRotation(r);
    return 0;
}

int TPhysics::DrawPoly(const std::vector<float>& points, float x, float y) {
    const TPhysics* w = currentWorld.get();
    if (!w) return 0;
    float sx, sy, ox, oy;
    gfx::GetScale(sx, sy);
    gfx::SetScale(w->drawScale, w->drawScale);  // replaces the current scale on purpose
    gfx::GetOrigin(ox, oy);
    // The points are relative to (x, y), so the origin moves to that place on the screen, on top
    // of the caller's origin, and zoom and rotation are left to the graphics state.
    gfx::SetOrigin(ScreenX(x, y) + ox, ScreenY(x, y) + oy);
    const float r = gfx::GetRotation();
    gfx::SetRotation(r + w->drawRot);
    gfx::DrawPoly(points);
    gfx::SetOrigin(ox, oy);
    gfx::SetRotation(r);
    gfx::SetScale(sx, sy);
    return 0;
}

int TPhysics::DrawLine(float x1, float y1, float x2, float y2) {
    if (!currentWorld) return 0;
    // Both ends go through the whole transform, so the view's rotation and zoom are already in the
    // coordinates and must not be set in the graphics state as well.
    gfx::DrawLine(ScreenX(x1, y1), ScreenY(x1, y1), ScreenX(x2, y2), ScreenY(x2, y2), 1);
    return 0;
}

namespace {

// Ovals and rectangles: turned by the view's rotation about their corner, sized by its zoom.
int DrawShape(void (*shape)(float, float, float, float), float x, float y, float w, float h) {
    const TPhysics* world = currentWorld.get();
    if (!world) return 0;
    const float r = gfx::GetRotation();
    gfx::SetRotation(r + world->drawRot);
    // The zoom goes into the width and height here, so the graphics scale is left alone; setting
    // it too would apply the zoom twice.
    shape(TPhysics::ScreenX(x, y), TPhysics::ScreenY(x, y), w * world->drawScale, h * world->drawScale);
    gfx::SetRotation(r);
    return 0;
}

}  // namespace

int TPhysics::DrawOval(float x, float y, float w, float h) { return DrawShape(gfx::DrawOval, x, y, w, h); }
int TPhysics::DrawRect(float x, float y, float w, float h) { return DrawShape(gfx::DrawRect, x, y, w, h); }

}  // namespace kinemo
