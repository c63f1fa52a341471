#pragma once
// A GLES2 context with no window: Mesa's surfaceless EGL platform (works with no X
// display), falling back to a pbuffer on the default display. Drawing goes into a
// framebuffer object with an RGBA8 colour and an 8-bit stencil attachment, which stays
// bound while the context lives.
#include <memory>

namespace eng {

class EglOffscreenContext {
public:
    /// Null (with a log line saying why) when no EGL device can be made.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    /// Re-makes the framebuffer at a new size (contents are lost).
    bool resize(int width, int height);
    void makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    /// "surfaceless" or "pbuffer".
    const char* platformName() const { return platform_; }

private:
    EglOffscreenContext() = default;
    bool initDisplay();
    bool initContext();
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    const char* platform_ = "none";
    unsigned framebuffer_ = 0, colorBuffer_ = 0, stencilBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace eng
