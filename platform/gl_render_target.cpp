// Render targets over OpenGL. The texture lives as long as the target (or its context); the
// framebuffer object that draws into it is made by Begin and deleted by End, since framebuffer
// objects, unlike textures, belong to one context only and drawing into a target is rare.

#include "platform/detail/gl_render_target.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/detail/draw_state.h"
#include "platform/detail/gl_batch.h"
#include "platform/detail/gl_textures.h"
#include "platform/detail/layer_state.h"

namespace kinemo::gfx::detail {

namespace {

class GlRenderTarget final : public TRenderTarget {
  public:
    GlRenderTarget(unsigned texture, int width, int height)
        : texture(texture), generation(ContextGeneration()), width(width), height(height) {}
    ~GlRenderTarget() override { DeleteTextureLater(texture, generation); }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    int Width() const override { return width; }
    int Height() const override { return height; }
    int Valid() const override { return texture != 0 && generation == ContextGeneration() && ContextBound(); }

    const unsigned texture;
    const uint32_t generation;
    const int width, height;
};

// The target being drawn into and what it took over: the layer state's `target`, one like the
// context the layer serves.
TargetRecord& Target() {
    return Layer().target;
}

}  // namespace

RenderTargetPtr CreateGlRenderTarget(int width, int height) {
    // Without framebuffer objects (before GL 3.0 and its extension) nothing can be drawn into.
    if (!ContextBound() || !(epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object")))
        return nullptr;
    const unsigned texture = CreateTargetTexture(width, height);
    if (!texture) return nullptr;
    return std::make_unique<GlRenderTarget>(texture, width, height);
}

int BeginGlRenderTarget(TRenderTarget& target) {
    auto& t = static_cast<GlRenderTarget&>(target);
    TargetRecord& active = Target();
    if (active.on || !t.Valid()) return 0;
    Batch().Flush();
    // The context may itself draw into a framebuffer object (a GUI toolkit's, an offscreen one).
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &active.previousFramebuffer);
    glGenFramebuffers(1, &active.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, active.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(active.previousFramebuffer));
        glDeleteFramebuffers(1, &active.framebuffer);
        active.framebuffer = 0;
        return 0;
    }
    DrawState& s = State();
    active.width = s.width;
    active.height = s.height;
    active.viewX = s.viewX;
    active.viewY = s.viewY;
    active.viewW = s.viewW;
    active.viewH = s.viewH;
    active.on = true;
    s.width = s.viewW = t.width;
    s.height = s.viewH = t.height;
    s.viewX = s.viewY = 0;
    Batch().SetIntoTarget(true);
    Batch().ApplyState();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return 1;
}

void EndGlRenderTarget() {
    TargetRecord& active = Target();
    if (!active.on) return;
    Batch().SetIntoTarget(false);  // draws what went into the target first
    if (ContextBound()) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(active.previousFramebuffer));
        glDeleteFramebuffers(1, &active.framebuffer);
    }
    active.framebuffer = 0;
    DrawState& s = State();
    s.width = active.width;
    s.height = active.height;
    s.viewX = active.viewX;
    s.viewY = active.viewY;
    s.viewW = active.viewW;
    s.viewH = active.viewH;
    active.on = false;
}

void DrawGlRenderTarget(TRenderTarget& target, float x, float y) {
    auto& t = static_cast<GlRenderTarget&>(target);
    if (!t.Valid()) return;
    const DrawState& s = State();
    const float x0 = x + s.originX, y0 = y + s.originY;
    const float x1 = x0 + static_cast<float>(t.width), y1 = y0 + static_cast<float>(t.height);
    // The target's first row is the bottom one, as GL stores it.
    const float corner[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const uint8_t white[4] = {255, 255, 255, 255};
    auto room = Batch().Reserve(t.texture, false, 4, 6, true);
    for (int k = 0; k < 4; ++k) {
        Vertex& v = room.vertices[k];
        v.x = corner[k][0];
        v.y = corner[k][1];
        v.u = uv[k][0];
        v.v = uv[k][1];
        for (int c = 0; c < 4; ++c) v.rgba[c] = white[c];
    }
    static const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) room.indices[k] = room.base + order[k];
}

}  // namespace kinemo::gfx::detail
