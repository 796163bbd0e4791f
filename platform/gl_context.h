#pragma once
// The drawing layer over OpenGL (the kinemo_gfx library): the context it draws into, reading
// pixels back, and offscreen contexts. Making a context current installs the OpenGL renderer, so
// every primitive of draw.h drawn afterwards lands in that context. GL functions are loaded
// through libepoxy; any current context (a GUI toolkit's, EGL, GLX) serves.

#include <vector>

#include "platform/draw.h"

namespace kinemo::gfx {

/// Tells the layer that a GL context of the given pixel size (negative counts as 0) is current
/// and installs the OpenGL renderer; the GUI shell calls it whenever it makes its canvas current.
/// GL resources are created lazily in this context.
void MakeCurrent(int width, int height);
/// Releases the layer's GL resources (buffers, shaders, every image's textures); call while the
/// context is still current, before it dies. Images keep their pixels and are drawn again in the
/// next context.
void ReleaseContext();

/// Reads back the w x h pixels at (x, y) of the current framebuffer as RGBA rows, top row first
/// (for tests and screenshots), drawing what is held back first. Pixels outside the context, or
/// all of them without one, are zero; empty for w or h below 1.
std::vector<unsigned char> ReadPixels(int x, int y, int w, int h);

/// An offscreen GL context (EGL pbuffer or surfaceless with a framebuffer object) for rendering
/// without a window; made current on construction. The layer serves one context at a time:
/// MakeCurrent of another context takes the layer over, and destroying a context releases the
/// layer's GL resources in it.
class OffscreenContext {
  public:
    /// A context of width x height pixels: a GL 3.3 core profile, or with compatibility non-zero
    /// (or when no core profile is offered) a compatibility context like a GUI toolkit's.
    OffscreenContext(int width, int height, int compatibility = 0);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    /// 1 when the context exists and is current.
    int Valid() const { return valid; }
    /// Makes this context current again and tells the layer (see gfx::MakeCurrent).
    void MakeCurrent();

  private:
    struct Impl;
    Impl* impl = nullptr;
    int valid = 0;
};

}  // namespace kinemo::gfx
