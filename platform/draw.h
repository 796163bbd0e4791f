#pragma once
// The immediate-mode 2-D drawing layer over OpenGL. It keeps one drawing state (colour, alpha,
// blend, line width, rotation, scale, origin) that persists until changed, and batches
// primitives into vertex buffers so that many thousands of lines per frame stay cheap.
// Coordinates are pixels with y growing downwards; (0, 0) is the top-left of the viewport's context.

#include <vector>

#include "platform/image.h"

namespace kinemo::gfx {

enum BlendMode { BLEND_MASK = 1, BLEND_SOLID = 2, BLEND_ALPHA = 3, BLEND_LIGHT = 4, BLEND_SHADE = 5 };

/// Tells the layer that a GL context of the given pixel size is current (the GUI shell calls it
/// whenever it makes its canvas current). GL resources are created lazily in this context.
void MakeCurrent(int width, int height);
/// Releases the layer's GL resources; call while the context is still current, before it dies.
void ReleaseContext();
/// Width in pixels of the current context; 0 before the first MakeCurrent.
int GraphicsWidth();
/// Height in pixels of the current context; 0 before the first MakeCurrent.
int GraphicsHeight();

/// Pointer position in pixels within the current context, kept up to date by the GUI shell.
void SetPointerPosition(float x, float y);
/// Pointer x in pixels, as last set by the shell.
float PointerX();
/// Pointer y in pixels, as last set by the shell.
float PointerY();

/// Clips drawing and clearing to the pixel rectangle; coordinates stay those of the whole
/// context. Reset to the whole context when MakeCurrent gives a new size.
void SetViewport(int x, int y, int w, int h);
/// Clears the viewport to the colour (0..1 each) with alpha 1.
void Cls(float r = 0, float g = 0, float b = 0);

void SetColor(int r, int g, int b);  ///< 0..255 each, clamped; multiplies what is drawn
/// The colour as set (after clamping); 255, 255, 255 by default.
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);  ///< 0..1, clamped; multiplies what is drawn
/// The alpha as set (after clamping); 1 by default.
float GetAlpha();
void SetBlend(int mode);  ///< stored as given; values other than 1..5 act as 2
/// The blend mode as set, even one that acts as 2; 2 (solid) by default.
int GetBlend();
/// Width in pixels of the lines drawn next (negative counts as 0; lines are at least one pixel
/// wide); not scaled. 1 by default.
void SetLineWidth(float width);
/// The line width as set.
float GetLineWidth();
/// Rotation of images, rectangles, ovals and polygons about their reference point, in degrees;
/// positive turns clockwise on the screen (from +x towards +y). 0 by default.
void SetRotation(float degrees);
/// The rotation in degrees.
float GetRotation();
/// Scale of images, rectangles, ovals and polygons about their reference point; 1, 1 by default.
void SetScale(float x, float y);
/// The scale as set.
void GetScale(float& x, float& y);
/// Pixel offset added to every drawing position; 0, 0 by default.
void SetOrigin(float x, float y);
/// The origin as set.
void GetOrigin(float& x, float& y);

/// The state values a drawing routine changes for a single primitive and must put back.
struct SavedState {
    int blend;
    float rotation;
    int red, green, blue;
    float alpha;
    float scaleX, scaleY;

    /// Reads blend, rotation, colour, alpha and scale.
    static SavedState Current();
    /// Sets blend, colour, alpha, scale and rotation back, in this order.
    void Restore() const;
};

/// The image placed with its handle at (x, y), rotated and scaled about it.
void DrawImage(const ImagePtr& image, float x, float y, int frame = 0);
/// The image repeated over the viewport at pixel size, one copy's corner at (x, y) + origin.
void TileImage(const ImagePtr& image, float x, float y, int frame = 0);
/// A line of the current width between the centres of pixels (x1, y1) and (x2, y2), plus origin;
/// the last pixel is drawn when lastPixel is non-zero. Rotation and scale do not apply.
void DrawLine(float x1, float y1, float x2, float y2, int lastPixel = 1);
/// A filled w x h rectangle with its corner at (x, y) plus origin, rotated and scaled about it.
void DrawRect(float x, float y, float w, float h);
/// The filled ellipse inside the rectangle DrawRect would draw.
void DrawOval(float x, float y, float w, float h);
/// Filled polygon from x0, y0, x1, y1, ...: points rotated and scaled, then offset by the origin.
void DrawPoly(const std::vector<float>& xy);

/// Sends every batched primitive to GL (done automatically on state changes that need it).
void Flush();
/// Ends the frame: flushes and asks the shell to present it (see SetFlipHandler).
void Flip();
/// What Flip calls after flushing, e.g. a swap of the canvas's buffers.
void SetFlipHandler(void (*handler)(void* context), void* context);

/// Reads back pixels of the current framebuffer as RGBA rows, top row first (for tests and
/// screenshots).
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
