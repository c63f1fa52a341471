// CPU cost of one frame of the sprite benchmark inside the engine: moving the nodes,
// visiting the tree (transforms, colours) and writing every vertex into the renderer's
// batch. The renderer here keeps the batch and issues no GL, so the figure is the
// engine's own work up to the GL calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/render/SceneSprites.h"
#include "engine/scene/Director.h"

namespace {

/// Hands out vertex space like a batching backend and drops it at the end of the frame.
class DiscardRenderer : public eng::Renderer {
public:
    eng::TextureId createTexture(int, int, const uint8_t*, bool) override { return ++lastTexture_; }
    void deleteTexture(eng::TextureId) override {}
    void beginFrame(const eng::FrameSetup&) override { used_ = 0; }
    eng::Vertex* reserveQuads(eng::TextureId texture, eng::BlendFunc blend, int quadCount) override {
        if (texture != texture_ || !(blend == blend_)) {
            ++batches_;
            texture_ = texture;
            blend_ = blend;
        }
        size_t need = used_ + size_t(quadCount) * 4;
        if (need > vertices_.size()) vertices_.resize(need * 2);
        eng::Vertex* out = vertices_.data() + used_;
        used_ = need;
        return out;
    }
    void drawTriangles(eng::TextureId, eng::BlendFunc, const eng::Vertex*, int, const uint16_t*, int) override {}
    void beginStencil(float) override {}
    void beginClippedContent(bool) override {}
    void endClip() override {}
    void endFrame() override { benchmark::DoNotOptimize(vertices_.data()); }
    eng::Image readPixels() override { return {}; }

    size_t used_ = 0;
    int batches_ = 0;

private:
    std::vector<eng::Vertex> vertices_;
    eng::TextureId lastTexture_ = 0, texture_ = 0;
    eng::BlendFunc blend_;
};

void BM_SpriteSceneFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    DiscardRenderer renderer;
    eng::Director::reset();
    auto* director = eng::Director::getInstance();
    director->setFrameSize(bench::W, bench::H);
    director->setDesignResolutionSize(bench::W, bench::H, eng::ResolutionPolicy::ShowAll);
    director->setRenderer(&renderer);
    std::vector<bench::Sprite> sprites = bench::make_sprites(n);
    benchrender::SceneSprites nodes(sprites);
    director->runWithScene(nodes.scene());
    for (auto _ : state) {
        bench::update(sprites);
        nodes.apply(sprites);
        director->drawFrame();
    }
    state.counters["vertices"] = double(renderer.used_);
    state.counters["ns_per_sprite"] =
        benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::Director::reset();
}
BENCHMARK(BM_SpriteSceneFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Sprites that do not move: the cached local transforms are reused.
void BM_StillSpriteSceneFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    DiscardRenderer renderer;
    eng::Director::reset();
    auto* director = eng::Director::getInstance();
    director->setRenderer(&renderer);
    std::vector<bench::Sprite> sprites = bench::make_sprites(n);
    benchrender::SceneSprites nodes(sprites);
    director->runWithScene(nodes.scene());
    for (auto _ : state) director->drawFrame();
    eng::Director::reset();
}
BENCHMARK(BM_StillSpriteSceneFrame)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
