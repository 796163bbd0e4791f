#pragma once
// The drawing layer's current state: context size, viewport, colour, alpha, blend, line width,
// rotation, scale, origin and pointer. Part of the layer's state (layer_state.h), like the one
// current context it serves.

#include <cstdint>

namespace kinemo::gfx::detail {

struct DrawState {
    int width = 0, height = 0;  ///< pixel size of the current context
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    int red = 255, green = 255, blue = 255;
    float alpha = 1;
    uint8_t color[4] = {255, 255, 255, 255};  ///< colour and alpha as vertex bytes
    int blend = 2;                            ///< as set; see EffectiveBlend
    float lineWidth = 1;
    float rotation = 0;  ///< degrees
    float scaleX = 1, scaleY = 1;
    float originX = 0, originY = 0;
    float pointerX = 0, pointerY = 0;
    // Rotation and scale as a matrix: a local offset (lx, ly) lands at
    // (m00 lx + m01 ly, m10 lx + m11 ly) from the reference point.
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
};

/// The drawing state, the layer state's `draw`.
DrawState& State();

/// The blend mode the GL state follows: values other than 1..5 act as solid.
int EffectiveBlend(int blend);

}  // namespace kinemo::gfx::detail
