// The GL side of images: textures made on first use and let go with the image.

#include "platform/gl_textures.h"
#include "platform/image.h"

namespace kinemo {

TImage::~TImage() {
    for (unsigned tex : textures) gfx::detail::DeleteTextureLater(tex, textureGeneration);
}

unsigned TImage::Texture(int frame) {
    if (frame < 0 || frame >= static_cast<int>(frames.size()) || !gfx::detail::ContextBound()) return 0;
    const uint32_t generation = gfx::detail::ContextGeneration();
    if (textureGeneration != generation) {
        // The textures belonged to a context that was released: its names mean nothing now.
        textures.clear();
        textureGeneration = generation;
    }
    if (textures.size() != frames.size()) textures.resize(frames.size(), 0);
    unsigned& tex = textures[static_cast<size_t>(frame)];
    if (!tex) tex = gfx::detail::CreateTexture(frames[static_cast<size_t>(frame)], flags);
    return tex;
}

void TImage::DropTextures() {
    for (unsigned tex : textures) gfx::detail::ForgetTexture(tex, textureGeneration);
    textures.clear();
}

}  // namespace kinemo
