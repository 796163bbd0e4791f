#pragma once
// Drawing-layer images: frames of pixels kept in memory, flags, mask colour and handle. What a
// graphics back end makes of an image (the GL textures of kinemo_gfx, made when the image is
// first drawn, in whatever context is current then) hangs on it as an opaque holder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

namespace kinemo {

/// Image flags, given when an image is loaded or made; they may be combined.
enum ImageFlags {
    IMAGE_MASKED = 1,     ///< the mask colour becomes transparent at load
    IMAGE_FILTERED = 2,   ///< linear sampling
    IMAGE_MIPMAPPED = 4,  ///< sampled from mipmaps when drawn smaller
    IMAGE_DEFAULT = -1,   ///< stands for MASKED | FILTERED
};

/// What a graphics back end keeps of an image, e.g. its textures. Only the back end that made it
/// knows what it holds; it goes when the image goes (see TImage::textures).
class TImageTextures {
  public:
    virtual ~TImageTextures() = default;
};

/// An image of the drawing layer: one or more frames of RGBA pixels and how to draw them.
class TImage : public TObject {
  public:
    /// The frames' pixels; frame 0 is the one saved and the one Width and Height describe.
    std::vector<TPixmap> frames;
    int flags = 0;                                     ///< ImageFlags, as given at load
    uint8_t maskRed = 0, maskGreen = 0, maskBlue = 0;  ///< mask colour in force at load
    float handleX = 0, handleY = 0;                    ///< reference point from the top-left corner, pixels

    /// Width in pixels of the first frame; 0 with no frame.
    int Width() const { return frames.empty() ? 0 : frames[0].width; }
    /// Height in pixels of the first frame; 0 with no frame.
    int Height() const { return frames.empty() ? 0 : frames[0].height; }

    /// The graphics back end's holder of this image's textures; none until the image is first
    /// drawn. Made and read by the back end only.
    std::unique_ptr<TImageTextures> textures;
};

/// Images are shared; none is an empty pointer.
using ImagePtr = std::shared_ptr<TImage>;

/// Sets the mask colour, 0..255 each (clamped), applied to images loaded afterwards (default black).
void SetMaskColor(int r, int g, int b);
/// The mask colour in force, 0..255 each.
void GetMaskColor(int& r, int& g, int& b);

/// Loads a PNG from a path or an embedded-file name with the ImageFlags given (-1 means 3);
/// none when the file cannot be read or is no PNG.
ImagePtr LoadImage(const std::string& name, int flags = IMAGE_DEFAULT);
/// Loads one PNG datastream from the stream's current position, leaving it right after IEND;
/// none when no PNG can be read there.
ImagePtr LoadImage(TStream& stream, int flags = IMAGE_DEFAULT);
/// Makes an image from pixels (one frame), applying the mask colour when flags ask for it; none
/// when the frame is empty or its pixels do not match its size.
ImagePtr CreateImage(TPixmap frame, int flags = IMAGE_DEFAULT);

/// Sets the reference point of an image, in pixels from its top-left corner; nothing for none.
void SetImageHandle(const ImagePtr& image, float x, float y);

/// Saves the first frame as PNG at compression level 0..9 into the stream at its position;
/// returns 1 when complete, 0 for none, an image with no frame or a failed write.
int SaveImage(const ImagePtr& image, TStream& stream, int level);
/// Saves the first frame as a PNG file at level 0..9, replacing the file only once it is
/// complete; 1 on success, 0 otherwise (the old file is then left as it was).
int SaveImage(const ImagePtr& image, const std::string& path, int level);

}  // namespace kinemo
