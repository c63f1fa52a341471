/*
 * Hands out vertex storage for the engine to fill and keeps it for a test to read: batches holds
 * the quads reserved since the latest beginFrame, while frames grows across the whole run.
 */
#pragma once
// Minimal renderer for engine-core tests: keeps every reserved batch of quads.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng::test {

class RecordingRenderer : public Renderer {
public:
    struct Batch {
        TextureId texture;
        BlendFunc blend;
        std::vector<Vertex> vertices; ///< 4 per quad
    };
    std::vector<Batch> batches;
    std::vector<FrameSetup> frames;

    TextureId createTexture(int, int, const uint8_t*, bool) override { return ++lastId_; }
    void deleteTexture(TextureId) override {}
    void beginFrame(const FrameSetup& setup) override {
        frames.push_back(setup);
        batches.clear();
    }
    // Each call opens a new batch, even when texture and blend match the one before. The pointer
    // leads into that batch's own vertices, so it must not be used once beginFrame has cleared the
    // list.
    Vertex* reserveQuads(TextureId texture, BlendFunc blend, int count) override {
        batches.push_back({texture, blend, std::vector<Vertex>(static_cast<size_t>(count) * 4)});
        return batches.back().vertices.data();
    }
    void drawTriangles(TextureId, BlendFunc, const Vertex*, int, const uint16_t*, int) override {}
    void beginStencil(float) override {}
    void beginClippedContent(bool) override {}
    void endClip() override {}
    void endFrame() override {}
    Image readPixels() override { return {}; }

private:
    TextureId lastId_ = 0;
};

} // namespace eng::test
