#pragma once
// The drawing layer's record of its GL context and of the textures made in it. Images keep their
// textures together with the generation of the context they belong to; releasing the context
// deletes every texture and starts a new generation, so stale names are never used or deleted
// in another context.

#include <cstdint>

#include "platform/image.h"
#include "platform/pixmap.h"

namespace kinemo::gfx::detail {

/// The layer's context is current and GL may be called (between MakeCurrent and ReleaseContext).
void BindContext();
/// Deletes every live texture (the context must be current) and starts a new generation.
void UnbindContext();
/// 1 while GL may be called.
int ContextBound();
/// Generation of the current context; textures of other generations are gone.
uint32_t ContextGeneration();

/// Uploads a frame as a texture of the current generation, sampled as the image flags ask;
/// 0 without a context.
unsigned CreateTexture(const TPixmap& frame, int flags);
/// An empty RGBA texture of width x height pixels of the current generation, sampled nearest,
/// to be drawn into; 0 without a context or for a size the context cannot hold.
unsigned CreateTargetTexture(int width, int height);
/// Queues a texture for deletion at the next DeletePendingTextures (a destructor may run while
/// another context, or none, is current). Textures of a past generation are simply forgotten.
void DeleteTextureLater(unsigned texture, uint32_t generation);
/// Deletes the textures queued by DeleteTextureLater; the context must be current.
void DeletePendingTextures();

/// GL texture of an image's frame, made on first use in the current context and kept with the
/// image (TImage::textures) until it dies or the context is released; 0 without a context, for
/// a frame the image does not have, or when the frame cannot be uploaded.
unsigned ImageTexture(TImage& image, int frame);

}  // namespace kinemo::gfx::detail
