#pragma once
// Tests that draw: a fixture with an offscreen GL context made current and the drawing state at
// its defaults, and helpers to read pixels back.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

#include "platform/gl_context.h"

namespace kinemo::testing {

/// Puts every drawing-layer state value (colour, alpha, blend, line width, rotation, scale,
/// origin, viewport, mask colour) back to its default.
void ResetDrawState();

/// One pixel read back, RGBA 0..255.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);
/// True when every channel is within `tolerance` of the other's.
bool Near(const Rgba& x, const Rgba& y, int tolerance = 2);

/// Fixture: an offscreen context of Width() x Height() pixels, current and cleared to
/// opaque black, with the drawing state reset. Skipped with a message when the machine
/// offers no OpenGL through EGL.
class GlTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    virtual int Width() const { return 128; }
    virtual int Height() const { return 96; }
    virtual int Compatibility() const { return 0; }

    /// The pixel at (x, y), top-left origin; draws everything batched first.
    Rgba Pixel(int x, int y) const;
    /// How many pixels of the context have this exact colour.
    int Count(const Rgba& colour) const;

    std::unique_ptr<gfx::OffscreenContext> context;
};

}  // namespace kinemo::testing
