// The web benchmark's entry points (bench/web drives them): the main menu's readiness, the
// heavy battle fixture of the game-frame benchmark filled into the running battle, and the
// CPU time of frames timed inside the page, through WebGL or through the discarding
// renderer the desktop's figure of the game's own work uses.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/GameScene.h"
#include "bench/game_frame/DiscardRenderer.h"
#include "bench/game_frame/HeavyBattle.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "menus/MainScene.h"

namespace {

std::string report;

/// Discards the drawing but uploads through the page's renderer, so a texture made while
/// it draws stays valid once WebGL draws again.
class UploadingDiscardRenderer : public DiscardRenderer {
public:
    explicit UploadingDiscardRenderer(eng::Renderer& real) : real_(real) {}
    eng::TextureId createTexture(int w, int h, const uint8_t* rgba, bool linear) override {
        return real_.createTexture(w, h, rgba, linear);
    }
    void deleteTexture(eng::TextureId id) override { real_.deleteTexture(id); }
    void setTextureFilter(eng::TextureId id, bool linear) override { real_.setTextureFilter(id, linear); }

private:
    eng::Renderer& real_;
};

} // namespace

extern "C" {

/// The director's step count once the main menu is on screen with its buttons enabled
/// (as the desktop's start-up figure counts it); -1 before.
EMSCRIPTEN_KEEPALIVE long vl_bench_menu_ready() {
    auto* director = eng::Director::getInstance();
    const MainScene* menu = MainScene::getInstance();
    if (!menu || menu->getParent() != director->getRunningScene() || !menu->getMenu() ||
        !menu->getMenu()->isEnabled())
        return -1;
    return long(director->getTotalSteps());
}

/// Fills the running battle with the heavy fixture once it has started; false before.
EMSCRIPTEN_KEEPALIVE int vl_bench_fill(int monsters, int fruits, int emitters) {
    GameScene* battle = GameScene::getinstance();
    if (!battle || !battle->run().inGaming) return 0;
    HeavyBattle::populate(*battle, monsters, fruits, emitters);
    return 1;
}

/// Runs `batches` batches of `perBatch` frames back to back (step and draw; through WebGL,
/// or with `discard` through the discarding renderer) and returns as JSON the median and
/// p99 of a frame's time in milliseconds, each batch's mean counting as one sample (the
/// page's clock is coarse). The page's own loop keeps running between calls.
EMSCRIPTEN_KEEPALIVE const char* vl_bench_frames(int batches, int perBatch, int discard) {
    auto* director = eng::Director::getInstance();
    eng::Renderer* real = director->getRenderer();
    static UploadingDiscardRenderer* discarding = real ? new UploadingDiscardRenderer(*real) : nullptr;
    if (discard && discarding) director->setRenderer(discarding);
    perBatch = std::max(perBatch, 1);
    std::vector<double> ms;
    ms.reserve(size_t(std::max(batches, 0)));
    for (int i = 0; i < batches; ++i) {
        const double t0 = emscripten_get_now();
        for (int k = 0; k < perBatch; ++k) {
            director->step();
            director->drawFrame();
        }
        ms.push_back((emscripten_get_now() - t0) / perBatch);
    }
    director->setRenderer(real);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    };
    const GameScene* battle = GameScene::getinstance();
    char text[200];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"median_ms\":%.4f,\"p99_ms\":%.4f,\"monsters\":%d,\"discard\":%s}",
                  batches * perBatch, at(0.5), at(0.99), battle ? int(battle->field().monsters.size()) : 0,
                  discard && discarding ? "true" : "false");
    report = text;
    return report.c_str();
}

} // extern "C"
