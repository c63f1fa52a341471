// The web benchmark's entry points (bench/web drives them): the main menu's readiness, the
// heavy battle fixture of the game-frame benchmark filled into the running battle, and the
// CPU time of frames timed inside the page, through WebGL or through the discarding
// renderer the desktop's figure of the game's own work uses, with the log as quiet as there.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/GameScene.h"
#include "bench/game_frame/DiscardRenderer.h"
#include "bench/game_frame/HeavyBattle.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "menus/MainScene.h"

namespace {
std::string report;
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

/// Runs `warmup` untimed frames, then `frames` frames each timed alone (step and draw;
/// through WebGL, or with `discard` through the discarding renderer, whose texture ids
/// stand in for WebGL's until the page draws again; the WebGL textures left behind are
/// not freed, a benchmark page is closed soon), and returns as JSON the median, p99 and
/// mean of a frame's time in milliseconds. The page's own loop waits meanwhile.
EMSCRIPTEN_KEEPALIVE const char* vl_bench_frames(int warmup, int frames, int discard) {
    auto* director = eng::Director::getInstance();
    eng::Renderer* real = director->getRenderer();
    static DiscardRenderer discarding;
    if (discard) director->setRenderer(&discarding);
    // Every cached texture on the renderer drawing now, before the clock runs: one first
    // drawn later would decode its file again inside a timed frame, which a game that
    // keeps one renderer never does.
    if (eng::Renderer* now = director->getRenderer()) {
        auto* cache = eng::TextureCache::getInstance();
        for (const std::string& key : cache->keys())
            if (eng::Texture2D* texture = cache->getTextureForKey(key)) texture->id(*now);
    }
    eng::setLogQuiet(true);
    for (int i = 0; i < warmup; ++i) {
        director->step();
        director->drawFrame();
    }
    std::vector<double> ms;
    ms.reserve(size_t(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i) {
        const double t0 = emscripten_get_now();
        director->step();
        director->drawFrame();
        ms.push_back(emscripten_get_now() - t0);
    }
    eng::setLogQuiet(false);
    director->setRenderer(real);
    double sum = 0;
    for (double d : ms) sum += d;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    };
    const GameScene* battle = GameScene::getinstance();
    char text[240];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"median_ms\":%.4f,\"p99_ms\":%.4f,\"mean_ms\":%.4f,"
                  "\"monsters\":%d,\"discard\":%s}",
                  int(ms.size()), at(0.5), at(0.99), ms.empty() ? 0.0 : sum / double(ms.size()),
                  battle ? int(battle->field().monsters.size()) : 0, discard ? "true" : "false");
    report = text;
    return report.c_str();
}

} // extern "C"
