#pragma once
// Collects the drawing layer's primitives as indexed triangles and draws them with as few GL
// calls as possible. A batch shares one texture, wrap mode, blend mode and viewport; primitives
// that need another flush what was collected first. Colour and alpha travel with each vertex,
// so changing them costs nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinemo::gfx::detail {

struct Vertex {
    float x, y;  ///< pixels, y down
    float u, v;  ///< texture coordinates (unused without a texture)
    uint8_t rgba[4];
};

class GlBatch {
  public:
    /// Room for a primitive of `vertices` vertices and `indices` indices drawn with `texture`
    /// (0: plain colour), repeating or clamping it; `premultiplied` composites the texture as
    /// premultiplied colour whatever the blend mode. Indices are written relative to the returned
    /// base. The pointers are valid until the next call.
    struct Room {
        Vertex* vertices;
        uint32_t* indices;
        uint32_t base;
    };
    Room Reserve(unsigned texture, bool repeat, int vertices, int indices, bool premultiplied = false);

    /// Draws what was collected, with the current blend mode and viewport.
    void Flush();
    /// Sets the GL state the layer relies on (viewport, scissor, blending); Flush does it too.
    void ApplyState();
    /// Someone else (the GUI toolkit) may have changed GL state: set all of it again.
    void StateLost() { stateKnown = false; }
    /// Drawing goes into a render target (non-zero) or to the context: alpha blending then adds
    /// up coverage in the target's alpha. Draw what was collected first.
    void SetIntoTarget(bool into);
    /// Deletes the GL objects; the context must be current.
    void Release();
    /// Forgets collected primitives without drawing them.
    void Discard();

  private:
    bool CreateObjects();

    std::vector<Vertex> vertexData;
    std::vector<uint32_t> indexData;
    size_t vertexCount = 0, indexCount = 0;
    unsigned batchTexture = 0;
    bool batchRepeat = false;
    bool batchPremultiplied = false;
    bool intoTarget = false;

    bool created = false, failed = false;
    unsigned programs[2] = {0, 0};  // plain, textured
    int scaleLocation[2] = {-1, -1}, alphaRefLocation[2] = {-1, -1};
    unsigned vao = 0, vbo = 0, ibo = 0;

    bool stateKnown = false;
    int appliedBlend = -1;
    int appliedScissor[4] = {0, 0, 0, 0};
    int scissorOn = -1;
    int appliedSize[2] = {0, 0};
};

/// The layer's one batch, the layer state's `batch` (layer_state.h).
GlBatch& Batch();

}  // namespace kinemo::gfx::detail
