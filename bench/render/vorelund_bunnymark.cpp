// The peers' sprite benchmark drawn through our scene graph and GLES2 renderer, with
// the peers' protocol and output line (peer=vorelund). Extra fields: engine_ms, the
// median CPU time of moving the nodes and drawing the scene up to the return of the
// last GL call (before glFinish).
#include <GLES2/gl2.h>

#include <memory>

#include "bench/render/SceneSprites.h"
#include "bench/render/peer_bench.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Director.h"

int main(int argc, char** argv) {
    bench::Args a = bench::parse_args(argc, argv);
    auto context = eng::EglOffscreenContext::create(bench::W, bench::H);
    if (!context) return 1;
    auto renderer = eng::GLES2Renderer::create();
    if (!renderer) return 1;
    auto* director = eng::Director::getInstance();
    director->setFrameSize(bench::W, bench::H);
    director->setDesignResolutionSize(bench::W, bench::H, eng::ResolutionPolicy::ShowAll);
    director->setRenderer(renderer.get());
    director->setClearColor({bench::CLEAR_R, bench::CLEAR_G, bench::CLEAR_B});
    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));

    for (int n : a.ns) {
        std::unique_ptr<benchrender::SceneSprites> nodes;
        std::vector<double> engineMs;
        auto clear = [] {}; // the renderer clears at the start of drawFrame
        auto draw = [&](const std::vector<bench::Sprite>& s) {
            double t0 = bench::now_ms();
            if (!nodes) {
                nodes = std::make_unique<benchrender::SceneSprites>(s);
                director->runWithScene(nodes->scene());
                director->step(); // applies the scene on later sizes
            }
            nodes->apply(s);
            director->drawFrame();
            engineMs.push_back(bench::now_ms() - t0);
        };
        auto finish = [] { glFinish(); };
        std::vector<double> t = bench::run(n, a, clear, draw, finish);
        engineMs.erase(engineMs.begin(),
                       engineMs.begin() + std::min<size_t>(engineMs.size(), size_t(a.warmup)));
        std::sort(engineMs.begin(), engineMs.end());
        std::printf("engine_ms=%.3f ", engineMs.empty() ? 0.0 : engineMs[engineMs.size() / 2]);
        bench::report("vorelund", "GLES2/EGL-surfaceless/scene-graph", n, a, t, gpu);
    }
    if (!a.dump.empty()) {
        eng::Image img = renderer->readPixels();
        bench::write_ppm(a.dump, img.pixels.data(), false);
    }
    eng::Director::reset();
    return 0;
}
