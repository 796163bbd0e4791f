#pragma once
// The immediate-mode 2-D drawing layer. It keeps one drawing state (context size, viewport,
// colour, alpha, blend, line width, rotation, scale, origin, pointer) that persists until changed,
// and hands primitives to the installed renderer (draw_renderer.h): the OpenGL one of kinemo_gfx
// (gl_context.h) batches them into vertex buffers so that many thousands of lines per frame stay
// cheap. The state needs no graphics library; with no renderer installed the primitives draw
// nothing. Coordinates are pixels with y growing downwards; (0, 0) is the top-left of the context.

#include <memory>
#include <vector>

#include "platform/image.h"

namespace kinemo::gfx {

/// How what is drawn meets the pixels already there (SetBlend).
enum BlendMode {
    BLEND_MASK = 1,   ///< no blending; pixels with alpha below 0.5 are left out
    BLEND_SOLID = 2,  ///< no blending
    BLEND_ALPHA = 3,  ///< source alpha, one minus source alpha
    BLEND_LIGHT = 4,  ///< additive: source alpha, one
    BLEND_SHADE = 5,  ///< multiply: destination colour, zero
};

/// Width in pixels of the current context; 0 before a context was first made current.
int GraphicsWidth();
/// Height in pixels of the current context; 0 before a context was first made current.
int GraphicsHeight();

/// Pointer position in pixels within the current context, kept up to date by the GUI shell.
void SetPointerPosition(float x, float y);
/// Pointer x in pixels, as last set by the shell; 0 until then.
float PointerX();
/// Pointer y in pixels, as last set by the shell; 0 until then.
float PointerY();

/// Clips drawing and clearing to the pixel rectangle; coordinates stay those of the whole
/// context. Reset to the whole context when a context of another size is made current.
void SetViewport(int x, int y, int w, int h);
/// Clears the viewport to the colour (0..1 each) with alpha 1; nothing without a context.
void Cls(float r = 0, float g = 0, float b = 0);

/// The colour, 0..255 each (clamped), that multiplies what is drawn next.
void SetColor(int r, int g, int b);
/// The colour as set (after clamping); 255, 255, 255 by default.
void GetColor(int& r, int& g, int& b);
/// The alpha, 0..1 (clamped; NaN counts as 0), that multiplies what is drawn next.
void SetAlpha(float alpha);
/// The alpha as set (after clamping); 1 by default.
float GetAlpha();
/// The blend mode (a BlendMode), stored as given; values other than 1..5 act as 2.
void SetBlend(int mode);
/// The blend mode as set, even one that acts as 2; 2 (solid) by default.
int GetBlend();
/// Width in pixels of the lines drawn next (negative counts as 0; lines are at least one pixel
/// wide); not scaled. 1 by default.
void SetLineWidth(float width);
/// The line width as set, in pixels.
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
/// The origin as set, in pixels.
void GetOrigin(float& x, float& y);

/// The state values a drawing routine changes for a single primitive and must put back.
struct SavedState {
    int blend;             ///< as GetBlend
    float rotation;        ///< degrees
    int red, green, blue;  ///< 0..255
    float alpha;           ///< 0..1
    float scaleX, scaleY;  ///< as GetScale

    /// Reads blend, rotation, colour, alpha and scale.
    static SavedState Current();
    /// Sets blend, colour, alpha, scale and rotation back, in this order.
    void Restore() const;
};

/// The image's frame placed with its handle at (x, y) pixels, rotated and scaled about it.
/// Nothing for none or a frame the image does not have.
void DrawImage(const ImagePtr& image, float x, float y, int frame = 0);
/// The image's frame repeated over the viewport, ignoring rotation and scale, one copy's corner at
/// (x, y) + origin. Each copy is `size` times its pixel size (1 by default), so that a picture
/// fixed to the world can follow the view's zoom. Nothing for none, a frame the image does not
/// have, or a size that is not above 0 and finite.
void TileImage(const ImagePtr& image, float x, float y, int frame = 0, float size = 1);
/// A line of the current width between the centres of pixels (x1, y1) and (x2, y2), plus origin;
/// the last pixel is drawn when lastPixel is non-zero. Rotation and scale do not apply.
void DrawLine(float x1, float y1, float x2, float y2, int lastPixel = 1);
/// A filled w x h pixel rectangle with its corner at (x, y) plus origin, rotated and scaled about
/// that corner.
void DrawRect(float x, float y, float w, float h);
/// The filled ellipse inside the rectangle DrawRect would draw.
void DrawOval(float x, float y, float w, float h);
/// Filled polygon from x0, y0, x1, y1, ... pixels: points rotated and scaled, then offset by the
/// origin. Nothing for fewer than three points.
void DrawPoly(const std::vector<float>& xy);

/// An offscreen picture of a fixed pixel size that the layer draws into (BeginRenderTarget) and
/// then draws onto the context (DrawRenderTarget), e.g. to keep a picture that costs many
/// primitives and draw it again cheaply. Its pixels belong to the context current when it was
/// made and are lost when that context is released.
class TRenderTarget {
  public:
    virtual ~TRenderTarget() = default;
    /// Width in pixels.
    virtual int Width() const = 0;
    /// Height in pixels.
    virtual int Height() const = 0;
    /// 1 while it still holds pixels, 0 once its context was released.
    virtual int Valid() const = 0;
};
using RenderTargetPtr = std::unique_ptr<TRenderTarget>;

/// A render target of width x height pixels in the current context; none without a renderer
/// that offers them, without a context, or for a size the context cannot hold.
RenderTargetPtr CreateRenderTarget(int width, int height);
/// Clears the target to transparent black and sends everything drawn from now on into it, with
/// its size as the context size and the viewport over all of it. Alpha-blended primitives leave
/// premultiplied colour and the coverage they add up to, so that DrawRenderTarget puts the same
/// pixels on the context as drawing them there would. Returns 1, or 0 (and changes nothing) when
/// the target is not valid or another one is already being drawn into.
int BeginRenderTarget(TRenderTarget& target);
/// Ends BeginRenderTarget: drawing goes to the context again, with its size and viewport back.
void EndRenderTarget();
/// Draws the target's pixels with their top-left corner at (x, y) plus origin, one pixel each
/// (exact at whole positions), composited as premultiplied colour over what is there and
/// clipped to the viewport. Colour, alpha, blend, rotation and scale do not apply.
void DrawRenderTarget(TRenderTarget& target, float x, float y);

/// Has every primitive held back drawn now (done by itself on state changes that need it).
void Flush();
/// Ends the frame: flushes and asks the shell to present it (see SetFlipHandler); with no shell
/// handler, has the frame drawn into the current context.
void Flip();
/// What Flip calls after flushing, e.g. a swap of the canvas's buffers; none (nullptr) for none.
void SetFlipHandler(void (*handler)(void* context), void* context);

}  // namespace kinemo::gfx
