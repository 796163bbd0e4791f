/*
 * Makes GL textures from image frames and for render targets, and deletes them only while the
 * layer is bound to a context. Each new name is entered in a live list; letting one go merely
 * moves it to a doomed list, which DeletePendingTextures later hands to GL. Unbinding empties both
 * lists and raises the generation, so an owner that noted the generation it created under can tell
 * when its names are dead.
 */
#include "platform/detail/gl_textures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/detail/layer_state.h"
#include "platform/image.h"

namespace kinemo::gfx::detail {

namespace {

// The context and its textures: the layer state's `textures`. The drawing layer serves one GL
// context at a time.
TextureRecords& Textures() {
    return Layer().textures;
}

}  // namespace

void BindContext() {
    Textures().bound = true;
}

void UnbindContext() {
    TextureRecords& t = Textures();
    if (t.bound) {
        // Must run before the flag is cleared, since it does nothing when unbound.
        DeletePendingTextures();
        if (!t.live.empty()) glDeleteTextures(static_cast<GLsizei>(t.live.size()), t.live.data());
    }
    t.live.clear();
    t.doomed.clear();
    t.bound = false;
    // A new context may hand out the same numbers again: texture 5 kept from generation 3 is
    // ignored at generation 4 instead of deleting the new texture 5.
    ++t.generation;
}

int ContextBound() {
    return Textures().bound;
}

uint32_t ContextGeneration() {
    return Textures().generation;
}

unsigned CreateTexture(const TPixmap& frame, int flags) {
    if (!Textures().bound || frame.width <= 0 || frame.height <= 0) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (frame.width > maxSize || frame.height > maxSize) return 0;

    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (!tex) return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are read without padding. With an alignment of 8 left set, a row 3 pixels wide (12
    // bytes) would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 frame.rgba.data());
    const bool filtered = flags & IMAGE_FILTERED;
    const bool mipmapped = flags & IMAGE_MIPMAPPED;
    GLint minFilter = filtered ? GL_LINEAR : GL_NEAREST;
    // glGenerateMipmap needs GL 3.0 or ARB_framebuffer_object; an older context draws the image
    // without mipmaps.
    if (mipmapped && (epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object"))) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Textures().live.push_back(tex);
    return tex;
}

unsigned CreateTargetTexture(int width, int height) {
    if (!Textures().bound || width <= 0 || height <= 0) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (!tex) return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Null reserves storage with undefined contents; BeginGlRenderTarget clears it before anything
    // is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Textures().live.push_back(tex);
    return tex;
}

// Makes no GL call, so destructors may use it with no context current. A name that is zero, from
// another generation or no longer live is ignored, so none is doomed twice.
void DeleteTextureLater(unsigned texture, uint32_t gen) {
    TextureRecords& t = Textures();
    if (!texture || gen != t.generation) return;
    auto it = std::find(t.live.begin(), t.live.end(), texture);
    if (it == t.live.end()) return;
    t.live.erase(it);
    t.doomed.push_back(texture);
}

void DeletePendingTextures() {
    TextureRecords& t = Textures();
    if (!t.bound || t.doomed.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(t.doomed.size()), t.doomed.data());
    t.doomed.clear();
}

}  // namespace kinemo::gfx::detail
