#pragma once
// The renderer of the drawing layer over OpenGL: primitives become vertices in the layer's batch
// (gl_batch.h), images become textures (gl_textures.h).

#include "platform/draw_renderer.h"

namespace kinemo::gfx::detail {

/// The one OpenGL renderer, installed by MakeCurrent.
TRenderer& GlRenderer();

}  // namespace kinemo::gfx::detail
