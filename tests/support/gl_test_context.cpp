/*
 * Puts the drawing layer into a known state around a test and reads pixels back as integers. SetUp
 * makes the context before it resets the state and clears; TearDown resets the state first and
 * destroys the context last.
 */
#include "tests/support/gl_test_context.h"

#include "platform/image.h"

namespace kinemo::testing {

void ResetDrawState() {
    gfx::SetColor(255, 255, 255);
    gfx::SetAlpha(1);
    gfx::SetBlend(gfx::BLEND_SOLID);
    gfx::SetLineWidth(1);
    gfx::SetRotation(0);
    gfx::SetScale(1, 1);
    gfx::SetOrigin(0, 0);
    gfx::SetViewport(0, 0, gfx::GraphicsWidth(), gfx::GraphicsHeight());
    SetMaskColor(0, 0, 0);
}

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

bool Near(const Rgba& x, const Rgba& y, int tolerance) {
    // Testing both differences makes the order of p and q irrelevant: at tolerance 2, 250 and 252
    // are close, 250 and 253 are not.
    auto close = [&](int p, int q) { return p - q <= tolerance && q - p <= tolerance; };
    return close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a);
}

void GlTest::SetUp() {
    context = std::make_unique<gfx::OffscreenContext>(Width(), Height(), Compatibility());
    if (!context->Valid()) {
        context.reset();
        // GTEST_SKIP returns from SetUp, so the reset and clear below do not run, and the null
        // context makes TearDown skip its reset too.
        GTEST_SKIP() << "no OpenGL context could be made through EGL on this machine";
    }
    ResetDrawState();
    gfx::Cls();
}

void GlTest::TearDown() {
    if (context) ResetDrawState();
    context.reset();
}

Rgba GlTest::Pixel(int x, int y) const {
    const std::vector<unsigned char> p = gfx::ReadPixels(x, y, 1, 1);
    return {p[0], p[1], p[2], p[3]};
}

int GlTest::Count(const Rgba& colour) const {
    const std::vector<unsigned char> p = gfx::ReadPixels(0, 0, Width(), Height());
    int n = 0;
    for (size_t i = 0; i < p.size(); i += 4) {
        // The comparison adds 1 or 0; alpha must match as well.
        n += p[i] == colour.r && p[i + 1] == colour.g && p[i + 2] == colour.b && p[i + 3] == colour.a;
    }
    return n;
}

}  // namespace kinemo::testing
