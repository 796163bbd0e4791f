#pragma once
// Everything the drawing layer keeps between calls, in one place: the state of the one current
// context it serves. Each file of the layer reaches its own part through one accessor:
//
//   draw_state.cpp        draw       State()        colour, blend, viewport, transform, ...
//   draw.cpp              presenter  Presenting()   the installed renderer and the flip handler
//   gl_textures.cpp       textures   Textures()     the context's generation and its textures
//   gl_batch.cpp          batch      Batch()        the collected primitives and the GL objects
//   gl_render_target.cpp  target     Target()       the render target being drawn into
//   gl_renderer.cpp       polygons   Polygons()     scratch of the polygon filler
//
// gl_context.cpp and offscreen_context.cpp keep nothing of their own: they act on these parts
// (an offscreen context's EGL objects belong to that context object).
//
// The state is owned here, in kinemo_platform, although half of it is used only by the OpenGL
// files of kinemo_gfx: its parts are plain data whose construction and destruction call no GL, so
// the simulation library still links without any graphics library.

#include <cstdint>
#include <vector>

#include "platform/detail/draw_state.h"
#include "platform/detail/gl_batch.h"
#include "platform/detail/triangulate.h"
#include "platform/draw_renderer.h"

namespace kinemo::gfx::detail {

/// Who draws the primitives and who presents a frame (draw.cpp).
struct Presenter {
    /// The renderer serving the layer; none until one is installed.
    TRenderer* renderer = nullptr;
    /// Presenting belongs to the GUI shell: its handler and the context it is called with.
    void (*flipHandler)(void*) = nullptr;
    void* flipContext = nullptr;
};

/// The layer's record of its GL context and of the textures made in it (gl_textures.cpp).
struct TextureRecords {
    bool bound = false;            ///< GL may be called (between MakeCurrent and ReleaseContext)
    uint32_t generation = 1;       ///< of the current context; textures of others are gone
    std::vector<unsigned> live;    ///< textures of the current generation
    std::vector<unsigned> doomed;  ///< released by their owners, deleted when the context is current
};

/// The render target being drawn into and what it took over: the context's framebuffer, size and
/// viewport (gl_render_target.cpp).
struct TargetRecord {
    unsigned framebuffer = 0;
    int previousFramebuffer = 0;
    int width = 0, height = 0, viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    bool on = false;
};

/// Scratch of the OpenGL renderer's polygons, kept between calls so that drawing them every frame
/// allocates nothing (gl_renderer.cpp).
struct PolygonScratch {
    Triangulator triangulator;
    std::vector<float> points;
    std::vector<uint32_t> indices;
};

/// The drawing layer's whole state.
struct LayerState {
    DrawState draw;
    Presenter presenter;
    TextureRecords textures;
    GlBatch batch;
    TargetRecord target;
    PolygonScratch polygons;
};

/// The one layer state. It is never destroyed: images and render targets let their textures go
/// through it (gl_textures.h) whenever they die, also while the program ends and statics of any
/// library or program die in an order nobody controls.
LayerState& Layer();

}  // namespace kinemo::gfx::detail
