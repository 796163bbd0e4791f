// The drawing layer's primitives, handed to the installed renderer, and the end of a frame.

#include "platform/draw.h"

#include <cmath>

#include "platform/detail/layer_state.h"
#include "platform/draw_renderer.h"

namespace kinemo::gfx {

namespace {

// The installed renderer and the shell's flip handler: the layer state's `presenter`.
detail::Presenter& Presenting() {
    // Returned by reference, so what InstallRenderer and SetFlipHandler write is what the next
    // primitive or Flip reads.
    return detail::Layer().presenter;
}

bool HasFrame(const ImagePtr& image, int frame) {
    // The null test must come first, as the size is read through the image. With 3 frames, 0 to 2
    // pass; an image without frames refuses every index.
    return image && frame >= 0 && frame < static_cast<int>(image->frames.size());
}

}  // namespace

void InstallRenderer(TRenderer* r) {
    // Only the pointer is kept and nothing here deletes it, so the renderer must outlive its
    // installation; null turns the primitives off.
    Presenting().renderer = r;
}

TRenderer* InstalledRenderer() {
    return Presenting().renderer;
}

void Cls(float r, float g, float b) {
    TRenderer* renderer = Presenting().renderer;
    if (renderer) renderer->Cls(r, g, b);
}

void DrawImage(const ImagePtr& image, float x, float y, int frame) {
    TRenderer* renderer = Presenting().renderer;
    if (renderer && HasFrame(image, frame)) renderer->DrawImage(*image, x, y, frame);
}

void TileImage(const ImagePtr& image, float x, float y, int frame, float size) {
    TRenderer* renderer = Presenting().renderer;
    // The negated comparison also refuses NaN, which compares false with everything; isfinite is
    // then left to stop infinity.
    if (!(size > 0) || !std::isfinite(size)) return;
    if (renderer && HasFrame(image, frame)) renderer->TileImage(*image, x, y, frame, size);
}

void DrawLine(float x1, float y1, float x2, float y2, int lastPixel) {
    TRenderer* renderer = Presenting().renderer;
    if (renderer) renderer->DrawLine(x1, y1, x2, y2, lastPixel);
}

void DrawRect(float x, float y, float w, float h) {
    TRenderer* renderer = Presenting().renderer;
    if (renderer) renderer->DrawRect(x, y, w, h);
}

void DrawOval(float x, float y, float w, float h) {
    TRenderer* renderer = Presenting().renderer;
    if (renderer) renderer->DrawOval(x, y, w, h);
}

void DrawPoly(const std::vector<float>& xy) {
    TRenderer* renderer = Presenting().renderer;
    // The list is passed on unchecked, so short or odd-length lists are left to the renderer.
    if (renderer) renderer->DrawPoly(xy);
}

RenderTargetPtr CreateRenderTarget(int width, int height) {
    TRenderer* renderer = Presenting().renderer;
    if (!renderer || width <= 0 || height <= 0) return nullptr;
    return renderer->CreateRenderTarget(width, height);
}

int BeginRenderTarget(TRenderTarget& target) {
    TRenderer* renderer = Presenting().renderer;
    // Without a renderer, or once the target has lost its pixels, this yields 0 and the renderer
    // is not called.
    return renderer && target.Valid() ? renderer->BeginRenderTarget(target) : 0;
}

void EndRenderTarget() {
    TRenderer* renderer = Presenting().renderer;
    if (renderer) renderer->EndRenderTarget();
}

void DrawRenderTarget(TRenderTarget& target, float x, float y) {
    TRenderer* renderer = Presenting().renderer;
    if (renderer && target.Valid()) renderer->DrawRenderTarget(target, x, y);
}

void Flush() {
    TRenderer* renderer = Presenting().renderer;
    if (renderer) renderer->Flush();
}

void Flip() {
    const detail::Presenter& presenter = Presenting();
    TRenderer* renderer = presenter.renderer;
    // Flushing comes before the handler, which may swap buffers: primitives still held back would
    // otherwise miss this frame. EndFrame runs only when no handler is set.
    if (renderer) renderer->Flush();
    if (presenter.flipHandler) {
        presenter.flipHandler(presenter.flipContext);
    } else if (renderer) {
        renderer->EndFrame();
    }
}

void SetFlipHandler(void (*handler)(void* context), void* context) {
    // The context is handed back to the handler as given and must stay usable for as long as that
    // handler is set.
    Presenting().flipHandler = handler;
    Presenting().flipContext = context;
}

}  // namespace kinemo::gfx
