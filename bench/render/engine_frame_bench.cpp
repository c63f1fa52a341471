// CPU cost of one frame of the sprite benchmark inside the engine: moving the nodes,
// visiting the tree (transforms, colours) and writing every vertex into the renderer's
// batch. The renderer here keeps the batch and issues no GL, so the figure is the
// engine's own work up to the GL calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/render/SceneSprites.h"
#include "engine/scene/Director.h"

namespace {

/// Hands out vertex space like the GLES2 backend (one flat buffer, a quad run left open
/// behind each reservation) and drops it at the end of the frame.
class DiscardRenderer : public eng::Renderer {
public:
    eng::TextureId createTexture(int, int, const uint8_t*, bool) override { return ++lastTexture_; }
    void deleteTexture(eng::TextureId) override {}
    void beginFrame(const eng::FrameSetup&) override {
        closeQuadRun();
        used_ = 0;
    }
    eng::Vertex* reserveQuads(eng::TextureId texture, eng::BlendFunc blend, int quadCount) override {
        absorb();
        if (texture != texture_ || !(blend == blend_)) {
            ++batches_;
            texture_ = texture;
            blend_ = blend;
        }
        size_t need = used_ + size_t(quadCount) * 4;
        if (need > vertices_.size()) vertices_.resize(need * 2);
        eng::Vertex* out = vertices_.data() + used_;
        used_ = need;
        size_t freeQuads = (vertices_.size() - used_) / 4;
        openQuadRun(texture, blend, vertices_.data() + used_, vertices_.data() + used_ + freeQuads * 4);
        return out;
    }
    void drawTriangles(eng::TextureId, eng::BlendFunc, const eng::Vertex*, int, const uint16_t*,
                       int) override {
        absorb();
    }
    void beginStencil(float) override { absorb(); }
    void beginClippedContent(bool) override { absorb(); }
    void endClip() override { absorb(); }
    void endFrame() override {
        absorb();
        benchmark::DoNotOptimize(vertices_.data());
    }
    eng::Image readPixels() override { return {}; }

    size_t used_ = 0;
    int batches_ = 0;

private:
    void absorb() {
        if (eng::Vertex* next = closeQuadRun()) used_ = size_t(next - vertices_.data());
    }
    std::vector<eng::Vertex> vertices_;
    eng::TextureId lastTexture_ = 0, texture_ = 0;
    eng::BlendFunc blend_;
};

/// The protocol's sprites as one scene on the director, drawn into a DiscardRenderer.
struct EngineScene {
    explicit EngineScene(int n) : sprites(bench::make_sprites(n)) {
        eng::Director::reset();
        auto* director = eng::Director::getInstance();
        director->setFrameSize(bench::W, bench::H);
        director->setDesignResolutionSize(bench::W, bench::H, eng::ResolutionPolicy::ShowAll);
        director->setRenderer(&renderer);
        nodes = std::make_unique<benchrender::SceneSprites>(sprites);
        director->runWithScene(nodes->scene());
    }
    ~EngineScene() { eng::Director::reset(); }
    /// The protocol's update, the nodes moved after it, the scene drawn.
    void movingFrame() {
        bench::update(sprites);
        nodes->apply(sprites);
        eng::Director::getInstance()->drawFrame();
    }

    DiscardRenderer renderer;
    std::vector<bench::Sprite> sprites;
    std::unique_ptr<benchrender::SceneSprites> nodes;
};

void BM_SpriteSceneFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    EngineScene scene(n);
    for (auto _ : state) scene.movingFrame();
    state.counters["vertices"] = double(scene.renderer.used_);
    state.counters["ns_per_sprite"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpriteSceneFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Sprites that do not move: the cached world transforms are reused.
void BM_StillSpriteSceneFrame(benchmark::State& state) {
    EngineScene scene(int(state.range(0)));
    for (auto _ : state) eng::Director::getInstance()->drawFrame();
}
BENCHMARK(BM_StillSpriteSceneFrame)->Arg(20000)->Unit(benchmark::kMillisecond);

// The hand-written reference batcher of shared/peers (ref_gles2) without its GL calls:
// the same protocol update, then corners and 16-byte vertices for every sprite into one
// array. The engine's figures above are read as ratios against this one, measured in the
// same run, since the machine's speed drifts.
struct ReferenceQuads {
    struct Vtx {
        float x, y;
        uint16_t u, v;
        uint8_t r, g, b, a;
    };
    explicit ReferenceQuads(int n) : sprites(bench::make_sprites(n)), verts(size_t(n) * 4) {}
    void frame() {
        static const uint16_t U[4] = {0, 65535, 65535, 0}, V[4] = {0, 0, 65535, 65535};
        bench::update(sprites);
        Vtx* o = verts.data();
        for (const bench::Sprite& s : sprites) {
            float c[8];
            bench::corners(s, c);
            auto al = uint8_t(s.alpha * 255 + 0.5f);
            for (int k = 0; k < 4; ++k) *o++ = {c[2 * k], c[2 * k + 1], U[k], V[k], 255, 255, 255, al};
        }
        benchmark::DoNotOptimize(verts.data());
        benchmark::ClobberMemory();
    }
    std::vector<bench::Sprite> sprites;
    std::vector<Vtx> verts;
};

void BM_ReferenceQuads(benchmark::State& state) {
    ReferenceQuads reference(int(state.range(0)));
    for (auto _ : state) reference.frame();
}
BENCHMARK(BM_ReferenceQuads)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The engine frame and the reference frame alternately, each timed on its own, so both
// see the same machine: this host's speed drifts by tens of percent within minutes,
// which separate benchmarks read as a change of ratio. Reports both medians and their
// ratio; the benchmark's own time is the engine's.
void BM_EngineAgainstReference(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int n = int(state.range(0));
    EngineScene scene(n);
    ReferenceQuads reference(n);
    std::vector<double> engineMs, referenceMs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        reference.frame();
        auto t1 = Clock::now();
        scene.movingFrame();
        auto t2 = Clock::now();
        referenceMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        engineMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(engineMs.back() / 1000.0);
    }
    double e = median(engineMs), r = median(referenceMs);
    state.counters["engine_ms"] = e;
    state.counters["reference_ms"] = r;
    state.counters["ratio"] = e / r;
}
BENCHMARK(BM_EngineAgainstReference)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
