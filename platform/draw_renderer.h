#pragma once
// What the drawing layer needs from a graphics back end. The drawing state (draw.h) is plain data
// that the library keeps itself; the primitives that put pixels into a context go to the renderer
// installed here. The OpenGL layer (kinemo_gfx, gl_context.h) installs its own whenever a context
// is made current, so the simulation library links no graphics library at all. With no renderer
// installed, as in a program that never makes a context current, the primitives draw nothing.

#include <vector>

#include "platform/draw.h"

namespace kinemo {
class TImage;
}

namespace kinemo::gfx {

/// A graphics back end for the drawing layer. Every primitive reads the current drawing state
/// (colour, alpha, blend, rotation, scale, origin, viewport) through the layer's getters; the
/// arguments are those of the operation of the same name in draw.h.
class TRenderer {
  public:
    virtual ~TRenderer() = default;

    /// Clears the viewport to the colour (0..1 each) with alpha 1.
    virtual void Cls(float r, float g, float b) = 0;
    /// The image's frame (one it has) placed with its handle at (x, y) pixels.
    virtual void DrawImage(TImage& image, float x, float y, int frame) = 0;
    /// The image's frame (one it has) repeated over the viewport, one copy's corner at (x, y)
    /// pixels, each copy `size` times its pixel size (above 0).
    virtual void TileImage(TImage& image, float x, float y, int frame, float size) = 0;
    /// A line between pixel centres; lastPixel non-zero draws the end pixel.
    virtual void DrawLine(float x1, float y1, float x2, float y2, int lastPixel) = 0;
    /// A filled rectangle with its corner at (x, y) pixels.
    virtual void DrawRect(float x, float y, float w, float h) = 0;
    /// The filled ellipse inside that rectangle.
    virtual void DrawOval(float x, float y, float w, float h) = 0;
    /// A filled polygon from x0, y0, x1, y1, ... pixels.
    virtual void DrawPoly(const std::vector<float>& xy) = 0;
    /// Draws whatever was held back; the layer calls it before a state change that needs it
    /// (blend, viewport) and when asked to.
    virtual void Flush() = 0;
    /// The frame is complete and no shell presents it: have what was sent drawn.
    virtual void EndFrame() = 0;
    /// An offscreen target (draw.h); none when the renderer offers none, as by default.
    virtual RenderTargetPtr CreateRenderTarget(int /*width*/, int /*height*/) { return nullptr; }
    /// Drawing goes into a target this renderer made; 1 when it does.
    virtual int BeginRenderTarget(TRenderTarget& /*target*/) { return 0; }
    /// Drawing goes to the context again.
    virtual void EndRenderTarget() {}
    /// A target this renderer made, composited at (x, y) pixels.
    virtual void DrawRenderTarget(TRenderTarget& /*target*/, float /*x*/, float /*y*/) {}
};

/// Makes `renderer` (none allowed) serve the drawing layer from now on; the caller keeps it
/// alive while installed.
void InstallRenderer(TRenderer* renderer);
/// The renderer serving the layer; none until one is installed.
TRenderer* InstalledRenderer();

}  // namespace kinemo::gfx
