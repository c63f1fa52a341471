#pragma once
// Headless GLES2 renderer on an EGL offscreen context, with helpers to draw flat quads
// and read pixels in world coordinates (origin bottom-left).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/GLES2Renderer.h"

namespace eng::test {

struct Rgba {
    int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

/// Show-all letterbox of the design area inside a surface.
inline FrameSetup showAll(int surfaceW, int surfaceH, float designW = 480, float designH = 720) {
    float scale = std::min(surfaceW / designW, surfaceH / designH);
    int vw = int(designW * scale + 0.5f), vh = int(designH * scale + 0.5f);
    FrameSetup f;
    f.windowWidth = surfaceW;
    f.windowHeight = surfaceH;
    f.viewport = {(surfaceW - vw) / 2, (surfaceH - vh) / 2, vw, vh};
    f.designWidth = designW;
    f.designHeight = designH;
    return f;
}

class RenderFixture : public ::testing::Test {
protected:
    void open(int w, int h) {
        context_ = EglOffscreenContext::create(w, h);
        if (!context_) GTEST_SKIP() << "no EGL device (surfaceless or pbuffer) could be created";
        renderer_ = GLES2Renderer::create();
        ASSERT_TRUE(renderer_) << "GLES2 renderer did not initialise";
        frame_ = showAll(w, h);
    }
    void SetUp() override { open(480, 720); }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
    }

    /// Axis-aligned quad in design points with a premultiplied colour and full UVs, through
    /// the single-quad path nodes use.
    void quad(float x, float y, float w, float h, Rgba c, TextureId tex = kWhiteTexture,
              BlendFunc blend = BlendFunc::premultiplied()) {
        Vertex* v = renderer_->reserveQuad(tex, blend);
        auto col = [&](Vertex& o, float px, float py, float u, float vv) {
            o = {px, py, uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a), u, vv};
        };
        col(v[0], x, y, 0, 1);
        col(v[1], x + w, y, 1, 1);
        col(v[2], x, y + h, 0, 0);
        col(v[3], x + w, y + h, 1, 0);
    }
    void fullQuad(Rgba c) { quad(0, 0, frame_.designWidth, frame_.designHeight, c); }

    /// Draws `body` as one frame and reads the surface back.
    template <class F> Image render(F body) {
        renderer_->beginFrame(frame_);
        body();
        renderer_->endFrame();
        return renderer_->readPixels();
    }

    /// Pixel at surface pixel (x, y), y counted from the bottom.
    static Rgba at(const Image& img, int x, int y) {
        const uint8_t* p = &img.pixels[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    /// Pixel under a design point (the viewport maps design points to pixels).
    Rgba atPoint(const Image& img, float x, float y) const {
        float sx = frame_.viewport.width / frame_.designWidth,
              sy = frame_.viewport.height / frame_.designHeight;
        return at(img, frame_.viewport.x + int(x * sx), frame_.viewport.y + int(y * sy));
    }

    static void expectNear(Rgba got, Rgba want, int tol = 2) {
        EXPECT_NEAR(got.r, want.r, tol) << "got " << got << " want " << want;
        EXPECT_NEAR(got.g, want.g, tol) << "got " << got << " want " << want;
        EXPECT_NEAR(got.b, want.b, tol) << "got " << got << " want " << want;
        EXPECT_NEAR(got.a, want.a, tol) << "got " << got << " want " << want;
    }

    /// w x h RGBA texture filled by `fill(x, y)` (y = 0 is the top row).
    template <class F> TextureId texture(int w, int h, F fill, bool linear = false) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = fill(x, y);
                uint8_t* o = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                o[0] = uint8_t(c.r);
                o[1] = uint8_t(c.g);
                o[2] = uint8_t(c.b);
                o[3] = uint8_t(c.a);
            }
        return renderer_->createTexture(w, h, px.data(), linear);
    }

    std::unique_ptr<EglOffscreenContext> context_;
    std::unique_ptr<GLES2Renderer> renderer_;
    FrameSetup frame_;
};

} // namespace eng::test
