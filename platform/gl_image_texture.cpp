// The GL side of images: textures made on first use and let go with the image.

#include <vector>

#include "platform/detail/gl_textures.h"

namespace kinemo::gfx::detail {

namespace {

class GlImageTextures final : public TImageTextures {
  public:
    ~GlImageTextures() override {
        for (unsigned tex : names) DeleteTextureLater(tex, generation);
    }

    std::vector<unsigned> names;  ///< one per frame, 0 until made
    uint32_t generation = 0;      ///< drawing-layer context the textures belong to
};

}  // namespace

unsigned ImageTexture(TImage& image, int frame) {
    if (frame < 0 || frame >= static_cast<int>(image.frames.size()) || !ContextBound()) return 0;
    auto* held = dynamic_cast<GlImageTextures*>(image.textures.get());
    if (!held) {
        // Made here on first use (anything another back end left there is let go).
        auto fresh = std::make_unique<GlImageTextures>();
        held = fresh.get();
        image.textures = std::move(fresh);
    }
    const uint32_t generation = ContextGeneration();
    if (held->generation != generation) {
        // The textures belonged to a context that was released: its names mean nothing now.
        held->names.clear();
        held->generation = generation;
    }
    if (held->names.size() != image.frames.size()) held->names.resize(image.frames.size(), 0);
    unsigned& tex = held->names[static_cast<size_t>(frame)];
    if (!tex) tex = CreateTexture(image.frames[static_cast<size_t>(frame)], image.flags);
    return tex;
}

}  // namespace kinemo::gfx::detail
