#pragma once
// Render targets over OpenGL: a texture that a framebuffer object draws into while the target is
// begun, then drawn as a premultiplied image.

#include "platform/draw.h"

namespace kinemo::gfx::detail {

/// A target of width x height pixels in the current context; none without a context.
RenderTargetPtr CreateGlRenderTarget(int width, int height);
/// See gfx::BeginRenderTarget; `target` must come from CreateGlRenderTarget.
int BeginGlRenderTarget(TRenderTarget& target);
/// See gfx::EndRenderTarget; nothing when no target is begun.
void EndGlRenderTarget();
/// See gfx::DrawRenderTarget.
void DrawGlRenderTarget(TRenderTarget& target, float x, float y);

}  // namespace kinemo::gfx::detail
