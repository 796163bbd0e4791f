#pragma once
// Pixels of one image frame in memory, always stored as 8-bit RGBA rows, top row first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinemo {

struct TPixmap {
    int width = 0;
    int height = 0;
    /// Channels of the source (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA); chooses the PNG colour type
    /// when the frame is saved again.
    int channels = 4;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace kinemo
