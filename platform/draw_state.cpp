// The state values of the drawing layer and their getters and setters: plain data, no graphics
// library.

#include "platform/detail/draw_state.h"

#include <cmath>

#include "platform/detail/layer_state.h"
#include "platform/draw.h"

namespace kinemo::gfx {

namespace detail {

// The state lives inside the layer's own state, so the getters, the setters and the batch that
// draws all see the same values.
DrawState& State() {
    return Layer().draw;
}

// Codes outside BLEND_MASK to BLEND_SHADE act as BLEND_SOLID. SetBlend still stores the code it
// was given, so GetBlend returns that and not the mapped one.
int EffectiveBlend(int blend) {
    return blend >= BLEND_MASK && blend <= BLEND_SHADE ? blend : BLEND_SOLID;
}

namespace {

int ClampColor(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The channels must already lie in 0..255 and alpha in 0..1, or the casts would wrap. Alpha is
// rounded: 0.5 gives 127.5, stored as 128.
void PackColor(DrawState& s) {
    s.color[0] = static_cast<uint8_t>(s.red);
    s.color[1] = static_cast<uint8_t>(s.green);
    s.color[2] = static_cast<uint8_t>(s.blue);
    s.color[3] = static_cast<uint8_t>(std::lround(s.alpha * 255.0f));
}

// Scales first, then rotates. At 90 degrees with scale (2, 1) the entries m00, m01, m10, m11 come
// out near 0, -1, 2, 0. Must run after each change of rotation or scale.
void UpdateMatrix(DrawState& s) {
    // Degrees, positive from +x towards +y: clockwise on the screen, whose y grows downwards.
    const float radians = s.rotation * (3.14159265358979f / 180.0f);
    const float c = std::cos(radians);
    const float sn = std::sin(radians);
    s.m00 = c * s.scaleX;
    s.m01 = -sn * s.scaleY;
    s.m10 = sn * s.scaleX;
    s.m11 = c * s.scaleY;
}

}  // namespace

}  // namespace detail

using detail::State;

int GraphicsWidth() {
    return State().width;
}
int GraphicsHeight() {
    return State().height;
}

void SetPointerPosition(float x, float y) {
    State().pointerX = x;
    State().pointerY = y;
}
float PointerX() {
    return State().pointerX;
}
float PointerY() {
    return State().pointerY;
}

void SetViewport(int x, int y, int w, int h) {
    auto& s = State();
    if (x == s.viewX && y == s.viewY && w == s.viewW && h == s.viewH) return;
    // Held-back vertices are clipped by the rectangle in force when they are drawn, so they have
    // to go out before the new one is stored.
    Flush();
    s.viewX = x;
    s.viewY = y;
    s.viewW = w;
    s.viewH = h;
}

void SetColor(int r, int g, int b) {
    auto& s = State();
    s.red = detail::ClampColor(r);
    s.green = detail::ClampColor(g);
    s.blue = detail::ClampColor(b);
    detail::PackColor(s);
}

void GetColor(int& r, int& g, int& b) {
    r = State().red;
    g = State().green;
    b = State().blue;
}

void SetAlpha(float alpha) {
    auto& s = State();
    s.alpha = alpha >= 0 ? (alpha <= 1 ? alpha : 1) : 0;  // NaN becomes 0
    detail::PackColor(s);
}

float GetAlpha() {
    return State().alpha;
}

void SetBlend(int mode) {
    auto& s = State();
    // The renderer may hold primitives back: those must be drawn the old way.
    if (detail::EffectiveBlend(mode) != detail::EffectiveBlend(s.blend)) Flush();
    s.blend = mode;
}

int GetBlend() {
    return State().blend;
}

void SetLineWidth(float width) {
    // Written as a test for >= 0 so that NaN, like a negative width, becomes 0.
    State().lineWidth = width >= 0 ? width : 0;
}
float GetLineWidth() {
    return State().lineWidth;
}

void SetRotation(float degrees) {
    State().rotation = degrees;
    detail::UpdateMatrix(State());
}
float GetRotation() {
    return State().rotation;
}

void SetScale(float x, float y) {
    State().scaleX = x;
    State().scaleY = y;
    detail::UpdateMatrix(State());
}

void GetScale(float& x, float& y) {
    x = State().scaleX;
    y = State().scaleY;
}

void SetOrigin(float x, float y) {
    State().originX = x;
    State().originY = y;
}

void GetOrigin(float& x, float& y) {
    x = State().originX;
    y = State().originY;
}

SavedState SavedState::Current() {
    SavedState state;
    state.blend = GetBlend();
    state.rotation = GetRotation();
    GetColor(state.red, state.green, state.blue);
    state.alpha = GetAlpha();
    GetScale(state.scaleX, state.scaleY);
    return state;
}

// Goes through the setters so that held-back primitives are flushed, the packed colour is
// refreshed and the matrix rebuilt. Viewport, origin and line width are not part of the saved
// state.
void SavedState::Restore() const {
    SetBlend(blend);
    SetColor(red, green, blue);
    SetAlpha(alpha);
    SetScale(scaleX, scaleY);
    SetRotation(rotation);
}

}  // namespace kinemo::gfx
