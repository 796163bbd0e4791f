/*
 * Turns pixels into shared images and writes their first frame back out as PNG. Both loaders end
 * in CreateImage, which checks the buffer, applies the mask colour and records it on the image.
 * The mask colour is module state, so changing it affects images made later and leaves existing
 * ones as they are.
 */
#include "platform/image.h"

#include "platform/png_codec.h"
#include "platform/safe_file.h"

namespace kinemo {

namespace {

// The module-wide mask colour, applied to images loaded after it is set.
uint8_t maskRed = 0, maskGreen = 0, maskBlue = 0;

uint8_t ClampByte(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

void SetMaskColor(int r, int g, int b) {
    maskRed = ClampByte(r);
    maskGreen = ClampByte(g);
    maskBlue = ClampByte(b);
}

void GetMaskColor(int& r, int& g, int& b) {
    r = maskRed;
    g = maskGreen;
    b = maskBlue;
}

ImagePtr CreateImage(TPixmap frame, int flags) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4) {
        return nullptr;
    }
    auto image = std::make_shared<TImage>();
    // Only -1 is replaced, giving 3; a plain 0 stays 0 and means no masking. The replacement must
    // come before the bit test, since -1 has every flag bit set.
    image->flags = flags == IMAGE_DEFAULT ? (IMAGE_MASKED | IMAGE_FILTERED) : flags;
    image->maskRed = maskRed;
    image->maskGreen = maskGreen;
    image->maskBlue = maskBlue;
    // The match is exact and only alpha changes. With mask 255,0,255 the pixel 255,0,255,255
    // becomes 255,0,255,0, while 254,0,255,255 stays opaque.
    if (image->flags & IMAGE_MASKED) {
        for (size_t i = 0; i < frame.rgba.size(); i += 4) {
            uint8_t* p = &frame.rgba[i];
            if (p[0] == maskRed && p[1] == maskGreen && p[2] == maskBlue) p[3] = 0;
        }
    }
    image->frames.push_back(std::move(frame));
    return image;
}

ImagePtr LoadImage(TStream& stream, int flags) {
    std::optional<TPixmap> frame = DecodePng(stream);
    if (!frame) return nullptr;
    return CreateImage(std::move(*frame), flags);
}

ImagePtr LoadImage(const std::string& name, int flags) {
    StreamPtr stream = ReadStream(name);
    if (!stream) return nullptr;
    ImagePtr image = LoadImage(*stream, flags);
    stream->Close();
    return image;
}

void SetImageHandle(const ImagePtr& image, float x, float y) {
    if (!image) return;
    image->handleX = x;
    image->handleY = y;
}

int SaveImage(const ImagePtr& image, TStream& stream, int level) {
    if (!image || image->frames.empty()) return 0;
    return EncodePng(image->frames[0], stream, level);
}

int SaveImage(const ImagePtr& image, const std::string& path, int level) {
    if (!image || image->frames.empty()) return 0;
    // The old file stays until the new one is complete.
    TSafeFileWriter writer(path);
    if (!writer.Stream() || !EncodePng(image->frames[0], *writer.Stream(), level)) return 0;
    return writer.Commit();
}

}  // namespace kinemo
