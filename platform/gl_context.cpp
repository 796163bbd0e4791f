// The GL context the drawing layer serves: taking it over, letting it go, reading its pixels.

#include "platform/gl_context.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/detail/draw_state.h"
#include "platform/detail/gl_batch.h"
#include "platform/detail/gl_render_target.h"
#include "platform/detail/gl_renderer.h"
#include "platform/detail/gl_textures.h"

namespace kinemo::gfx {

using detail::Batch;
using detail::DrawState;
using detail::State;

void MakeCurrent(int width, int height) {
    // Every program that draws comes here first, so this is where the renderer is installed.
    InstallRenderer(&detail::GlRenderer());
    DrawState& s = State();
    detail::BindContext();
    detail::DeletePendingTextures();
    Batch().Flush();
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    if (width != s.width || height != s.height) {
        s.width = width;
        s.height = height;
        s.viewX = s.viewY = 0;
        s.viewW = width;
        s.viewH = height;
    }
    // Between frames the GUI toolkit may have used GL itself.
    Batch().StateLost();
}

void ReleaseContext() {
    detail::EndGlRenderTarget();
    Batch().Release();
    detail::UnbindContext();
}

std::vector<unsigned char> ReadPixels(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4, 0);
    if (!detail::ContextBound()) return out;
    Batch().Flush();
    const DrawState& s = State();
    // Only the part inside the context is read; the rest stays zero.
    const int cx0 = x > 0 ? x : 0, cy0 = y > 0 ? y : 0;
    const int cx1 = x + w < s.width ? x + w : s.width, cy1 = y + h < s.height ? y + h : s.height;
    if (cx1 <= cx0 || cy1 <= cy0) return out;
    const int rw = cx1 - cx0, rh = cy1 - cy0;
    std::vector<unsigned char> rows(static_cast<size_t>(rw) * rh * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(cx0, s.height - cy1, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL gives the bottom row first.
    for (int r = 0; r < rh; ++r) {
        const unsigned char* src = rows.data() + static_cast<size_t>(rh - 1 - r) * rw * 4;
        unsigned char* dst = out.data() + (static_cast<size_t>(cy0 - y + r) * w + (cx0 - x)) * 4;
        std::memcpy(dst, src, static_cast<size_t>(rw) * 4);
    }
    return out;
}

}  // namespace kinemo::gfx
