#pragma once
// Drawing-layer images: frames of pixels kept in memory, flags, mask colour and handle. The GL
// texture is made when the image is first drawn, in whatever context is current then.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

namespace kinemo {

enum ImageFlags {
    IMAGE_MASKED = 1,    ///< the mask colour becomes transparent at load
    IMAGE_FILTERED = 2,  ///< linear sampling
    IMAGE_MIPMAPPED = 4,
    IMAGE_DEFAULT = -1,  ///< stands for MASKED | FILTERED
};

class TImage : public TObject {
public:
    ~TImage() override;

    std::vector<TPixmap> frames;
    int flags = 0;
    uint8_t maskRed = 0, maskGreen = 0, maskBlue = 0;  ///< mask colour in force at load
    float handleX = 0, handleY = 0;                    ///< reference point from the top-left corner

    int Width() const { return frames.empty() ? 0 : frames[0].width; }
    int Height() const { return frames.empty() ? 0 : frames[0].height; }

    /// GL texture of a frame, created on first use in the current context (0 without a context).
    unsigned Texture(int frame);
    /// Forgets GL textures without deleting them (their context is gone).
    void DropTextures();

private:
    std::vector<unsigned> textures;
    uint32_t textureGeneration = 0;  ///< drawing-layer context the textures belong to
};

using ImagePtr = std::shared_ptr<TImage>;

/// Sets the mask colour applied to images loaded afterwards (default black).
void SetMaskColor(int r, int g, int b);
/// The mask colour in force.
void GetMaskColor(int& r, int& g, int& b);

/// Loads a PNG from a path or an embedded-file name. flags -1 means 3. None on failure.
ImagePtr LoadImage(const std::string& name, int flags = IMAGE_DEFAULT);
/// Loads one PNG datastream from the stream's current position, leaving it right after IEND.
ImagePtr LoadImage(TStream& stream, int flags = IMAGE_DEFAULT);
/// Makes an image from pixels (one frame), applying the mask colour when flags ask for it.
ImagePtr CreateImage(TPixmap frame, int flags = IMAGE_DEFAULT);

/// Sets the reference point of an image, from its top-left corner.
void SetImageHandle(const ImagePtr& image, float x, float y);

/// Saves the first frame as PNG at compression level 0..9 into the stream at its position;
/// returns 1 when complete.
int SaveImage(const ImagePtr& image, TStream& stream, int level);
/// Saves the first frame as a PNG file, replacing the file only once it is complete; 1 on success.
int SaveImage(const ImagePtr& image, const std::string& path, int level);

}  // namespace kinemo
