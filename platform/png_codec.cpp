#include "platform/png_codec.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

namespace kinemo {

namespace {

// Pictures larger than this are refused before any pixel memory is taken, so that a damaged or
// hostile header cannot ask for gigabytes. 8192 x 8192 RGBA is 256 MiB.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t{8192} * 8192;

// libpng reports through these; the library never prints, so warnings vanish and errors only
// unwind to the setjmp of the call in progress.
void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// Reads exactly what libpng asks for: libpng reads chunk by chunk and stops after the CRC of
// IEND, so the stream is left on the byte that follows the datastream.
void ReadFromStream(png_structp png, png_bytep data, size_t length) {
    auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
    if (stream->Read(data, length) != length) png_error(png, "truncated");
}

void WriteToStream(png_structp png, png_bytep data, size_t length) {
    auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
    if (stream->Write(data, length) != length) png_error(png, "write failed");
}

void FlushStream(png_structp) {}

struct DecodeState {
    TPixmap* out;
    // Pixel memory is taken uninitialised, so its pages are only touched as decoded rows
    // arrive: a header that promises a large picture with no data behind it costs little.
    std::unique_ptr<uint8_t[]> pixels;
    std::unique_ptr<png_bytep[]> rows;
};

// Everything between setjmp and a possible longjmp lives here. The function owns no object with
// a destructor: what it allocates belongs to `state`, which the caller destroys normally.
int DecodeRaw(png_structp png, png_infop info, DecodeState* state) {
    if (setjmp(png_jmpbuf(png))) return 0;

    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || uint64_t{width} * height > kMaxPixels) return 0;

    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
            state->out->channels = trns ? 2 : 1;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            state->out->channels = 2;
            break;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_PALETTE:
            state->out->channels = trns ? 4 : 3;
            break;
        default:
            state->out->channels = 4;
            break;
    }

    // Whatever the source, the rows come out as 8-bit RGBA.
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !trns) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) return 0;

    state->pixels.reset(new uint8_t[stride * height]);
    state->rows.reset(new png_bytep[height]);
    for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = state->pixels.get() + stride * y;
    png_read_image(png, state->rows.get());
    png_read_end(png, nullptr);

    state->out->width = static_cast<int>(width);
    state->out->height = static_cast<int>(height);
    return 1;
}

struct WriteState {
    const TPixmap* frame;
    int colorType;
    int channels;
    int level;
    std::vector<uint8_t> row;
};

int EncodeRaw(png_structp png, png_infop info, WriteState* state) {
    if (setjmp(png_jmpbuf(png))) return 0;

    const TPixmap& f = *state->frame;
    png_set_IHDR(png, info, static_cast<png_uint_32>(f.width), static_cast<png_uint_32>(f.height), 8,
                 state->colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, state->level);
    png_write_info(png, info);
    uint8_t* row = state->row.data();
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* src = f.Pixel(0, y);
        if (state->channels == 4) {
            std::memcpy(row, src, static_cast<size_t>(f.width) * 4);
        } else {
            for (int x = 0; x < f.width; ++x) {
                for (int c = 0; c < state->channels; ++c) row[x * state->channels + c] = src[x * 4 + c];
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return 1;
}

}  // namespace

std::optional<TPixmap> DecodePng(TStream& stream) {
    png_byte signature[8];
    if (stream.Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) return std::nullopt;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &stream, ReadFromStream);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Every chunk's checksum counts, ancillary ones too: a damaged tRNS would otherwise be
    // dropped silently and the picture shown without its transparency.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);

    TPixmap frame;
    DecodeState state{&frame, nullptr, nullptr};
    const int ok = DecodeRaw(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return std::nullopt;
    const size_t bytes = static_cast<size_t>(frame.width) * frame.height * 4;
    frame.rgba.assign(state.pixels.get(), state.pixels.get() + bytes);
    return frame;
}

int EncodePng(const TPixmap& frame, TStream& stream, int level) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4) {
        return 0;
    }
    if (static_cast<uint64_t>(frame.width) > kMaxSide || static_cast<uint64_t>(frame.height) > kMaxSide)
        return 0;

    // The frame's source channels choose the colour type, but pixels that carry more than that
    // (alpha below 255, a colour in a grey frame: the mask colour applied at load, pixels changed
    // since) widen it, so that saving never loses what the image shows.
    bool alpha = frame.channels == 2 || frame.channels == 4;
    bool grey = frame.channels <= 2;
    for (size_t i = 0; i < frame.rgba.size() && (!alpha || grey); i += 4) {
        const uint8_t* p = &frame.rgba[i];
        if (p[3] != 255) alpha = true;
        if (p[0] != p[1] || p[1] != p[2]) grey = false;
    }
    WriteState state{&frame, 0, 0, level < 0 ? 0 : (level > 9 ? 9 : level), {}};
    if (alpha) {
        state.colorType = PNG_COLOR_TYPE_RGB_ALPHA;  // grey with alpha goes out as RGBA too
        state.channels = 4;
    } else if (grey) {
        state.colorType = PNG_COLOR_TYPE_GRAY;
        state.channels = 1;
    } else {
        state.colorType = PNG_COLOR_TYPE_RGB;
        state.channels = 3;
    }
    state.row.resize(static_cast<size_t>(frame.width) * 4);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    png_set_write_fn(png, &stream, WriteToStream, FlushStream);
    const int ok = EncodeRaw(png, info, &state);
    png_destroy_write_struct(&png, &info);
    return ok && !stream.Failed();
}

}  // namespace kinemo
