#include "platform/gl_textures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/image.h"

namespace kinemo::gfx::detail {

namespace {

// Module-wide: the drawing layer serves one GL context at a time.
bool bound = false;
uint32_t generation = 1;
std::vector<GLuint> live;    // textures of the current generation
std::vector<GLuint> doomed;  // released by their images, deleted when the context is current

}  // namespace

void BindContext() {
    bound = true;
}

void UnbindContext() {
    if (bound) {
        DeletePendingTextures();
        if (!live.empty()) glDeleteTextures(static_cast<GLsizei>(live.size()), live.data());
    }
    live.clear();
    doomed.clear();
    bound = false;
    ++generation;
}

int ContextBound() {
    return bound;
}

uint32_t ContextGeneration() {
    return generation;
}

unsigned CreateTexture(const TPixmap& frame, int flags) {
    if (!bound || frame.width <= 0 || frame.height <= 0) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (frame.width > maxSize || frame.height > maxSize) return 0;

    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (!tex) return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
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
    live.push_back(tex);
    return tex;
}

unsigned CreateTargetTexture(int width, int height) {
    if (!bound || width <= 0 || height <= 0) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (!tex) return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    live.push_back(tex);
    return tex;
}

void DeleteTextureLater(unsigned texture, uint32_t gen) {
    if (!texture || gen != generation) return;
    auto it = std::find(live.begin(), live.end(), texture);
    if (it == live.end()) return;
    live.erase(it);
    doomed.push_back(texture);
}

void DeletePendingTextures() {
    if (!bound || doomed.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(doomed.size()), doomed.data());
    doomed.clear();
}

}  // namespace kinemo::gfx::detail
