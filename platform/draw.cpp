// The drawing layer's primitives, handed to the installed renderer, and the end of a frame.

#include "platform/draw.h"

#include "platform/draw_renderer.h"

namespace kinemo::gfx {

namespace {

// Module-wide, like the one current context the layer serves.
TRenderer* renderer = nullptr;

// Presenting belongs to the GUI shell.
void (*flipHandler)(void*) = nullptr;
void* flipContext = nullptr;

bool HasFrame(const ImagePtr& image, int frame) {
    return image && frame >= 0 && frame < static_cast<int>(image->frames.size());
}

}  // namespace

void InstallRenderer(TRenderer* r) {
    renderer = r;
}

TRenderer* InstalledRenderer() {
    return renderer;
}

void Cls(float r, float g, float b) {
    if (renderer) renderer->Cls(r, g, b);
}

void DrawImage(const ImagePtr& image, float x, float y, int frame) {
    if (renderer && HasFrame(image, frame)) renderer->DrawImage(*image, x, y, frame);
}

void TileImage(const ImagePtr& image, float x, float y, int frame) {
    if (renderer && HasFrame(image, frame)) renderer->TileImage(*image, x, y, frame);
}

void DrawLine(float x1, float y1, float x2, float y2, int lastPixel) {
    if (renderer) renderer->DrawLine(x1, y1, x2, y2, lastPixel);
}

void DrawRect(float x, float y, float w, float h) {
    if (renderer) renderer->DrawRect(x, y, w, h);
}

void DrawOval(float x, float y, float w, float h) {
    if (renderer) renderer->DrawOval(x, y, w, h);
}

void DrawPoly(const std::vector<float>& xy) {
    if (renderer) renderer->DrawPoly(xy);
}

RenderTargetPtr CreateRenderTarget(int width, int height) {
    if (!renderer || width <= 0 || height <= 0) return nullptr;
    return renderer->CreateRenderTarget(width, height);
}

int BeginRenderTarget(TRenderTarget& target) {
    return renderer && target.Valid() ? renderer->BeginRenderTarget(target) : 0;
}

void EndRenderTarget() {
    if (renderer) renderer->EndRenderTarget();
}

void DrawRenderTarget(TRenderTarget& target, float x, float y) {
    if (renderer && target.Valid()) renderer->DrawRenderTarget(target, x, y);
}

void Flush() {
    if (renderer) renderer->Flush();
}

void Flip() {
    if (renderer) renderer->Flush();
    if (flipHandler) {
        flipHandler(flipContext);
    } else if (renderer) {
        renderer->EndFrame();
    }
}

void SetFlipHandler(void (*handler)(void* context), void* context) {
    flipHandler = handler;
    flipContext = context;
}

}  // namespace kinemo::gfx
