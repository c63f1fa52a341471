/*
 * Brings up EGL and a GLES2 context without a window, then builds the framebuffer object that
 * drawing lands in. create runs display, context and framebuffer in that order, since each step
 * uses what the one before it set up; when one fails, the destructor releases what the members
 * hold so far. resize swaps the framebuffer inside the same context. Both resize and the
 * destructor call makeCurrent first, because GL calls act on whatever context the thread has
 * current.
 */
#include "engine/render/gles2/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Matches whole words in a space-separated list: a search for GL_OES_depth_texture passes over
// GL_OES_depth_texture_cube_map, because '_' follows the hit, and resumes one character later. A
// null list, which eglQueryString can return, counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay surfacelessDisplay() {
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Tested before the lookup because eglGetProcAddress may return a non-null pointer for a
    // function the implementation does not support.
    if (!hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height) {
    std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
    if (!ctx->initDisplay() || !ctx->initContext() || !ctx->createFramebuffer(width, height)) return nullptr;
    return ctx;
}

// display_ is set only after eglInitialize succeeds, so the destructor can read null as nothing to
// release. platform_ names the display that was opened: a "surfaceless" one can still end up with
// a pbuffer in initContext.
bool EglOffscreenContext::initDisplay() {
    EGLDisplay dpy = surfacelessDisplay();
    if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) {
        display_ = dpy;
        platform_ = "surfaceless";
        return true;
    }
    dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) {
        display_ = dpy;
        platform_ = "pbuffer";
        return true;
    }
    log("EGL: no display could be initialised (error 0x%x)", unsigned(eglGetError()));
    return false;
}

bool EglOffscreenContext::initContext() {
    EGLDisplay dpy = display_;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("EGL: the OpenGL ES API is not available");
        return false;
    }
    // The pbuffer bit is requested on a surfaceless display too, as the fallback below makes its
    // surface from this same config.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, hence the test of count.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        log("EGL: no GLES2 config");
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        log("EGL: creating a GLES2 context failed (error 0x%x)", unsigned(eglGetError()));
        return false;
    }
    // Stored before it is made current, so that a failure below leaves it to the destructor. On
    // the surfaceless path surface_ stays null, which makeCurrent passes on as EGL_NO_SURFACE.
    context_ = context;
    const char* exts = eglQueryString(dpy, EGL_EXTENSIONS);
    if (hasExtension(exts, "EGL_KHR_surfaceless_context") &&
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return true;
    // No surfaceless contexts: a tiny pbuffer makes the context current; drawing still
    // goes into the framebuffer object.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, pbufferAttribs);
    if (surface == EGL_NO_SURFACE || !eglMakeCurrent(dpy, surface, surface, context)) {
        log("EGL: making the context current failed (error 0x%x)", unsigned(eglGetError()));
        return false;
    }
    surface_ = surface;
    return true;
}

bool EglOffscreenContext::createFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("EGL: offscreen size %dx%d is invalid", width, height);
        return false;
    }
    const char* exts = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Core GLES2 guarantees just 16-bit colour renderbuffers, so without either extension the
    // colour drops to 4 bits per channel.
    bool rgba8 = hasExtension(exts, "GL_OES_rgb8_rgba8") || hasExtension(exts, "GL_ARM_rgba8");
    bool packed = hasExtension(exts, "GL_OES_packed_depth_stencil");

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, rgba8 ? GL_RGBA8_OES : GL_RGBA4, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &stencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_);
    // One packed renderbuffer serves both the depth and the stencil attachment; without the
    // extension a plain 8-bit stencil is attached and there is no depth.
    if (packed) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("EGL: offscreen framebuffer incomplete (0x%x)", unsigned(status));
        destroyFramebuffer();
        return false;
    }
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    return true;
}

// Zeroing the names makes a repeated call do nothing, as when the destructor runs after
// createFramebuffer has already cleaned up.
void EglOffscreenContext::destroyFramebuffer() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (stencilBuffer_) glDeleteRenderbuffers(1, &stencilBuffer_);
    framebuffer_ = colorBuffer_ = stencilBuffer_ = 0;
}

bool EglOffscreenContext::resize(int width, int height) {
    if (width == width_ && height == height_) return true;
    makeCurrent();
    // The old framebuffer goes before the new one is made, so a failure leaves none.
    destroyFramebuffer();
    return createFramebuffer(width, height);
}

// Rebinding the framebuffer as well keeps drawing out of the 1x1 pbuffer.
void EglOffscreenContext::makeCurrent() {
    eglMakeCurrent(display_, surface_, surface_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    if (context_) {
        makeCurrent();
        destroyFramebuffer();
        // Detached first, because EGL puts off destroying a context that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    if (surface_) eglDestroySurface(display_, surface_);
    // The display stays initialised: EGL displays are per process, a later context
    // reuses it, and terminating unloads the driver with whatever it still holds.
}

} // namespace eng
