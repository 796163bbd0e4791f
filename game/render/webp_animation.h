#pragma once
// An animated WebP built frame by frame through libwebp's animation encoder: lossy by default,
// small enough to share (the paper's grain makes exact frames about ten times larger), or
// lossless, when a decoded frame gives back exactly the pixels that went in.

#include <cstdint>
#include <string>
#include <vector>

struct WebPAnimEncoder;

namespace rundel {

class WebpAnimation {
  public:
    /// An empty animation of width x height pixels that loops for ever. Valid() tells whether
    /// the encoder could be made (a size of 1..16383 on each side).
    WebpAnimation(int width, int height, bool lossless);
    ~WebpAnimation();
    WebpAnimation(const WebpAnimation&) = delete;
    WebpAnimation& operator=(const WebpAnimation&) = delete;

    bool Valid() const { return encoder != nullptr; }
    /// Adds a frame of RGBA rows, top row first, shown from `timeMs` (after the previous frame's)
    /// on; it is made opaque, as the window shows it. Returns false, with Error() set, when it
    /// could not be encoded.
    bool AddFrame(const std::vector<unsigned char>& rgba, int timeMs);
    /// Ends the last frame at `endMs` and writes the whole file into `bytes`. Returns false, with
    /// Error() set, when no file could be made.
    bool Finish(int endMs, std::vector<unsigned char>& bytes);
    /// Frames added so far.
    int Frames() const { return frames; }
    /// Why the last call failed, in plain words.
    const std::string& Error() const { return error; }

  private:
    WebPAnimEncoder* encoder = nullptr;
    int width = 0, height = 0, frames = 0;
    bool lossless = false;
    std::vector<unsigned char> opaque;
    std::string error;
};

/// A decoded animation: its size and each frame's RGBA pixels with the time it ends at.
struct DecodedAnimation {
    int width = 0, height = 0;
    std::vector<std::vector<unsigned char>> frames;
    std::vector<int> endMs;
};

/// Decodes an animated (or still) WebP whole; false when the bytes are not one.
bool DecodeWebpAnimation(const std::vector<unsigned char>& bytes, DecodedAnimation& out);

}  // namespace rundel
