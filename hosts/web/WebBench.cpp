// The web benchmark's entry points (bench/web drives them): the heavy battle fixture of the
// game-frame benchmark filled into the running battle, and the CPU time of frames (one
// fixed step plus the WebGL submission) timed inside the page.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/GameScene.h"
#include "bench/game_frame/HeavyBattle.h"
#include "engine/scene/Director.h"

namespace {
std::string report;
}

extern "C" {

/// Fills the running battle with the heavy fixture once it has started; false before.
EMSCRIPTEN_KEEPALIVE int vl_bench_fill(int monsters, int fruits, int emitters) {
    GameScene* battle = GameScene::getinstance();
    if (!battle || !battle->run().inGaming) return 0;
    HeavyBattle::populate(*battle, monsters, fruits, emitters);
    return 1;
}

/// Runs `frames` frames back to back (step and draw) and returns their median and p99
/// in milliseconds as JSON. The page's own loop keeps running between calls.
EMSCRIPTEN_KEEPALIVE const char* vl_bench_frames(int frames) {
    auto* director = eng::Director::getInstance();
    std::vector<double> ms;
    ms.reserve(size_t(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i) {
        double t0 = emscripten_get_now();
        director->step();
        director->drawFrame();
        ms.push_back(emscripten_get_now() - t0);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    };
    char text[160];
    std::snprintf(text, sizeof text, "{\"frames\":%d,\"median_ms\":%.4f,\"p99_ms\":%.4f,\"monsters\":%d}",
                  frames, at(0.5), at(0.99),
                  GameScene::getinstance() ? int(GameScene::getinstance()->field().monsters.size()) : 0);
    report = text;
    return report.c_str();
}

} // extern "C"
