#pragma once
// Takes every quad and triangle like a batching backend and issues no GL: what is left of
// a frame is the game's own work, the scene walk and the batch building. The desktop and
// the browser figures of the heavy battle both draw through it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

class DiscardRenderer : public eng::Renderer {
public:
    eng::TextureId createTexture(int, int, const uint8_t*, bool) override { return ++last_; }
    void deleteTexture(eng::TextureId) override {}
    void beginFrame(const eng::FrameSetup&) override { used_ = 0; }
    eng::Vertex* reserveQuads(eng::TextureId, eng::BlendFunc, int quadCount) override {
        const size_t need = used_ + size_t(quadCount) * 4;
        if (need > vertices_.size()) vertices_.resize(need * 2);
        eng::Vertex* out = vertices_.data() + used_;
        used_ = need;
        return out;
    }
    void drawTriangles(eng::TextureId, eng::BlendFunc, const eng::Vertex* v, int, const uint16_t*,
                       int) override {
        keep(v);
    }
    void beginStencil(float) override {}
    void beginClippedContent(bool) override {}
    void endClip() override {}
    void endFrame() override { keep(vertices_.data()); }
    eng::Image readPixels() override { return {}; }

private:
    /// The batch escapes, so building it cannot be optimised away.
    static void keep(const void* p) { sink_ = p; }
    static inline const void* volatile sink_ = nullptr;
    std::vector<eng::Vertex> vertices_;
    size_t used_ = 0;
    eng::TextureId last_ = 0;
};
