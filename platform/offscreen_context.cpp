// An offscreen GL context through EGL, for drawing with no window and no display server: Mesa's
// surfaceless platform where there is one, the default display otherwise. Pixels go to a
// framebuffer object of the requested size.

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/gl_context.h"

namespace kinemo::gfx {

// Every handle starts at its "none" value, so the destructor can tell how far the constructor got.
struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    GLuint framebuffer = 0, colorBuffer = 0;
    int width = 0, height = 0;
};

namespace {

// Finds a whole word in a space-separated list. Looking for "EGL_A" in "EGL_AB EGL_A", the first
// hit is rejected because 'B' follows it, and the search resumes behind it and accepts the second,
// which ends the string. A null list contains nothing; the word must not be empty, or p would not
// advance.
bool HasWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t n = std::strlen(word);
    for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

EGLDisplay OpenDisplay() {
    // Asking without a display yields the client extensions, or null where EGL has none to report,
    // which HasWord takes as a no.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasWord(client, "EGL_EXT_platform_base") && HasWord(client, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

// Each step returns early on failure, and valid is set only once the framebuffer is complete. A
// half-built object is therefore inert in MakeCurrent, and the destructor frees whatever was made.
OffscreenContext::OffscreenContext(int width, int height, int compatibility) : impl(new Impl) {
    if (width <= 0 || height <= 0) return;
    impl->width = width;
    impl->height = height;
    // The display stays initialised for the rest of the program: terminating it would also end
    // contexts that others (a GUI toolkit on the default display) hold on it.
    impl->display = OpenDisplay();
    // EGL creates OpenGL ES contexts unless desktop GL is bound first, so this must precede
    // eglCreateContext.
    if (impl->display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return;

    const bool surfaceless =
        HasWord(eglQueryString(impl->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // A surface type of 0 asks for nothing. Leaving the attribute out would demand window support,
    // which is EGL's default.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(impl->display, configAttribs, &config, 1, &count) || count < 1) return;

    // A core profile by default, so that the layer is proven against the strictest GL it may
    // meet; a compatibility context like the one a GUI toolkit gives on request.
    const EGLint coreAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
    const EGLint compatAttribs[] = {EGL_NONE};
    if (!compatibility) impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, coreAttribs);
    // Reached with no context either because compatibility was asked for or because the core 3.3
    // request failed; both take the plain attributes.
    if (impl->context == EGL_NO_CONTEXT) {
        impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, compatAttribs);
    }
    if (impl->context == EGL_NO_CONTEXT) return;
    if (!surfaceless) {
        // One pixel is enough: this surface only lets the context become current, and drawing goes
        // to the framebuffer object.
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        impl->surface = eglCreatePbufferSurface(impl->display, config, pbufferAttribs);
        if (impl->surface == EGL_NO_SURFACE) return;
    }
    if (!eglMakeCurrent(impl->display, impl->surface, impl->surface, impl->context)) return;
    // Framebuffer objects are core from GL 3.0, which epoxy reports as 30; a 2.1 context (21)
    // needs the extension. The query needs a current context, so it cannot move above
    // eglMakeCurrent.
    if (epoxy_gl_version() < 30 && !epoxy_has_gl_extension("GL_ARB_framebuffer_object")) return;

    glGenFramebuffers(1, &impl->framebuffer);
    glGenRenderbuffers(1, &impl->colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, impl->colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, impl->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl->colorBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    valid = 1;
    gfx::MakeCurrent(width, height);
}

// GL names can only be deleted while their own context is current, hence the switch to it first.
// ReleaseContext is called only when valid, matching the constructor's gfx::MakeCurrent. The
// context is unbound before it is destroyed, because EGL defers destruction of a current one.
// Afterwards the thread has no current context, even if another was current before.
OffscreenContext::~OffscreenContext() {
    if (impl->context != EGL_NO_CONTEXT &&
        eglMakeCurrent(impl->display, impl->surface, impl->surface, impl->context)) {
        if (valid) gfx::ReleaseContext();
        if (impl->framebuffer) glDeleteFramebuffers(1, &impl->framebuffer);
        if (impl->colorBuffer) glDeleteRenderbuffers(1, &impl->colorBuffer);
        eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (impl->surface != EGL_NO_SURFACE) eglDestroySurface(impl->display, impl->surface);
    if (impl->context != EGL_NO_CONTEXT) eglDestroyContext(impl->display, impl->context);
    delete impl;
}

void OffscreenContext::MakeCurrent() {
    if (!valid || !eglMakeCurrent(impl->display, impl->surface, impl->surface, impl->context)) return;
    // The binding belongs to the context and may have been changed since, so it is restored before
    // the drawing layer is told the size.
    glBindFramebuffer(GL_FRAMEBUFFER, impl->framebuffer);
    gfx::MakeCurrent(impl->width, impl->height);
}

}  // namespace kinemo::gfx
