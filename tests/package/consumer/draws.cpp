// Draws a world-space rectangle into an offscreen context and reads it back.
#include <cstdio>

#include "physics/kinemo.h"
#include "platform/gl_context.h"

int main() {
    kinemo::gfx::OffscreenContext context(32, 32);
    if (!context.Valid()) {
        std::printf("no OpenGL context through EGL here: linked, nothing drawn\n");
        // Exit code 0 here means that linking worked, so a machine that cannot make a context
        // still passes.
        return 0;
    }
    kinemo::gfx::Cls(0, 0, 0);
    kinemo::TPhysics::Create(32, 32, 0.1f, 0, 2);
    kinemo::gfx::SetColor(255, 0, 0);
    kinemo::TPhysics::DrawRect(8, 8, 16, 16);
    const std::vector<unsigned char> inside = kinemo::gfx::ReadPixels(16, 16, 1, 1);
    const std::vector<unsigned char> outside = kinemo::gfx::ReadPixels(2, 2, 1, 1);
    kinemo::TPhysics::Free();
    std::printf("inside %d,%d,%d outside %d,%d,%d\n", inside[0], inside[1], inside[2], outside[0], outside[1],
                outside[2]);
    // Green at 0 tells the red fill from a white one, and red at 0 outside shows that the fill did
    // not cover the whole context.
    return inside[0] == 255 && inside[1] == 0 && outside[0] == 0 ? 0 : 1;
}
