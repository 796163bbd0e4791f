/*
 * Encodes equally sized RGBA frames into an animated WebP through libwebp, and decodes such a file
 * back into pixels and end times. The constructor makes the encoder or leaves it null with the
 * reason in `error`; frames then go in with rising start times, and one closing call ends the last
 * frame and assembles the file. Without an encoder, adding and finishing return false and keep the
 * constructor's reason. Decoding shares no state with the encoder.
 */
#include "game/render/webp_animation.h"

#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>

namespace rundel {

WebpAnimation::WebpAnimation(int width, int height, bool lossless)
    : width(width), height(height), lossless(lossless) {
    if (width < 1 || height < 1 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) {
        error = "the size must be 1 to " + std::to_string(WEBP_MAX_DIMENSION) + " pixels on each side";
        return;
    }
    WebPAnimEncoderOptions options;
    // Fails when the linked library's ABI does not fit the headers; otherwise it fills in the
    // defaults changed below.
    if (!WebPAnimEncoderOptionsInit(&options)) {
        error = "the WebP library does not match the one the game was built with";
        return;
    }
    options.anim_params.loop_count = 0;
    // Every frame differs from the last almost everywhere (the camera follows the sled): each is
    // a whole key frame, which spares the encoder trying sub-rectangles as well.
    options.minimize_size = 0;
    options.allow_mixed = 0;
    // A kmax of 1 makes each frame a key frame, and kmin must stay below it.
    options.kmin = 0;
    options.kmax = 1;
    encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder) error = "the WebP encoder could not be made";
}

WebpAnimation::~WebpAnimation() {
    if (encoder) WebPAnimEncoderDelete(encoder);
}

bool WebpAnimation::AddFrame(const std::vector<unsigned char>& rgba, int timeMs) {
    if (!encoder) return false;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The import below gets only a pointer and a row stride, so a short buffer would be read past
    // its end. A 640x480 frame needs 1,228,800 bytes.
    if (rgba.size() != size) {
        error = "a frame has the wrong size";
        return false;
    }
    opaque = rgba;
    for (size_t i = 3; i < size; i += 4) opaque[i] = 255;

    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        error = "the WebP library does not match the one the game was built with";
        return false;
    }
    // The fastest method: a long run's export keeps the game waiting. Quality 80 keeps the
    // lines crisp and the paper's grain recognisable.
    config.lossless = lossless ? 1 : 0;
    config.method = 0;
    // For lossless frames quality sets the effort spent on compression, not the fidelity.
    config.quality = lossless ? 25 : 80;
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    bool ok = WebPPictureImportRGBA(&picture, opaque.data(), width * 4) &&
              WebPAnimEncoderAdd(encoder, &picture, timeMs, &config);
    if (!ok) {
        // After a failed import the encoder was not called, so its message may be empty and is
        // then left off.
        const char* why = WebPAnimEncoderGetError(encoder);
        error = std::string("a frame could not be encoded") + (why && *why ? ": " + std::string(why) : "");
    } else {
        ++frames;
    }
    WebPPictureFree(&picture);
    return ok;
}

bool WebpAnimation::Finish(int endMs, std::vector<unsigned char>& bytes) {
    if (!encoder) return false;
    WebPData data;
    WebPDataInit(&data);
    // The null frame adds no picture; its time sets the last frame's length. Shown at 10000 ms and
    // ended at 10033, that frame lasts 33 ms.
    const bool ok =
        WebPAnimEncoderAdd(encoder, nullptr, endMs, nullptr) && WebPAnimEncoderAssemble(encoder, &data);
    if (ok) {
        bytes.assign(data.bytes, data.bytes + data.size);
    } else {
        const char* why = WebPAnimEncoderGetError(encoder);
        error = std::string("the animation could not be put together") +
                (why && *why ? ": " + std::string(why) : "");
    }
    WebPDataClear(&data);
    return ok;
}

bool DecodeWebpAnimation(const std::vector<unsigned char>& bytes, DecodedAnimation& out) {
    out = DecodedAnimation();
    WebPData data = {bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return false;
    WebPAnimInfo info;
    bool ok = WebPAnimDecoderGetInfo(decoder, &info) != 0;
    if (ok) {
        out.width = static_cast<int>(info.canvas_width);
        out.height = static_cast<int>(info.canvas_height);
        const size_t size = static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4;
        while (ok && WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* pixels = nullptr;
            int timestamp = 0;
            ok = WebPAnimDecoderGetNext(decoder, &pixels, &timestamp) != 0;
            if (ok) {
                // The decoder owns `pixels` and reuses it for the next frame, so the whole canvas
                // is copied out. After a later failure `out` keeps the frames already decoded.
                out.frames.emplace_back(pixels, pixels + size);
                out.endMs.push_back(timestamp);
            }
        }
    }
    WebPAnimDecoderDelete(decoder);
    return ok;
}

}  // namespace rundel
