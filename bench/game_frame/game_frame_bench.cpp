// The game's figures in one run, each beside its target as a ratio (below 1 meets it):
//  - the heaviest battle frame (100 monsters with skeletons, 50 fruits in flight, endless
//    particle emitters) with the GLES2 renderer offscreen: CPU time of one step plus the
//    render submission, median and p99, against the 16.7 ms frame and the 1 ms target;
//  - peak resident memory of that battle against 150 MB;
//  - cold start of the program to the interactive main menu against 300 ms;
//  - headless no-render simulation speed of the last level played by the bot, against
//    500 times real time.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "battle/GameScene.h"
#include "bench/game_frame/HeavyBattle.h"
#include "engine/base/Log.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "hosts/desktop/HostSession.h"
#include "tools/autoplay/BattleBot.h"
#include "tools/autoplay/Campaign.h"
#include "tools/autoplay/ProcessStats.h"
#include "tools/autoplay/UpgradePolicy.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLastLevel = 59;

host::HostOptions benchOptions(bool noRender) {
    host::HostOptions o;
    o.headless = true;
    o.noRender = noRender;
    o.seed = 7;
    o.time = 1767268800;
    o.purchases = host::PurchasePolicy::Decline;
    o.assetDir = VORELUND_ASSET_ROOT;
    return o;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

/// Opens the last level, waits for its start and fills the field; null (and the benchmark
/// marked skipped) when any of it fails.
GameScene* startHeavyBattle(benchmark::State& state, host::HostSession& session, int monsters, int fruits,
                            int emitters) {
    if (!session.launch(nullptr)) {
        state.SkipWithError("launch failed");
        return nullptr;
    }
    Campaign campaign(session, {});
    GameScene* battle = campaign.openBattle(kLastLevel) ? GameScene::getinstance() : nullptr;
    for (int i = 0; battle && !battle->inGaming && i < 600; ++i) session.step();
    if (!battle || !battle->inGaming) {
        state.SkipWithError("battle did not start");
        return nullptr;
    }
    HeavyBattle::populate(*battle, monsters, fruits, emitters);
    return battle;
}

/// Median and p99 of the frames, alone and against the 16.7 ms frame and the 1 ms target.
void reportFrameTimes(benchmark::State& state, const std::vector<double>& ms) {
    const double median = percentile(ms, 0.5), p99 = percentile(ms, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["median_per_16.7ms"] = median / 16.667;
    state.counters["p99_per_16.7ms"] = p99 / 16.667;
    state.counters["median_per_1ms"] = median;
    state.counters["p99_per_1ms"] = p99;
}

void BM_HeavyBattleFrame(benchmark::State& state) {
    eng::setLogQuiet(true);
    auto context = eng::EglOffscreenContext::create(480, 720);
    std::unique_ptr<eng::GLES2Renderer> renderer = context ? eng::GLES2Renderer::create() : nullptr;
    if (!renderer) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    std::vector<double> ms;
    {
        host::HostSession session(benchOptions(false), renderer.get());
        GameScene* battle =
            startHeavyBattle(state, session, int(state.range(0)), int(state.range(1)), int(state.range(2)));
        if (!battle) return;
        for (int i = 0; i < 120; ++i) { // everyone has shown up and walks
            session.step();
            session.draw();
            glFinish();
        }
        std::vector<double> withRaster;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            session.step();
            session.draw();
            const auto t1 = Clock::now();
            // What a buffer swap does: the frame is rasterised (by the software driver
            // here) before the next one starts; not part of the CPU submission figure.
            glFinish();
            const double d = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(d);
            ms.push_back(d * 1000.0);
            withRaster.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.counters["with_raster_median_ms"] = percentile(withRaster, 0.5);
        state.counters["monsters"] = double(battle->monsters.size());
        state.counters["fruits"] = double(battle->bullets.size());
    }
    reportFrameTimes(state, ms);
    const double peakMb = double(ProcessStats::peakRssKb()) / 1024.0;
    state.counters["peak_rss_MB"] = peakMb;
    state.counters["peak_rss_per_150MB"] = peakMb / 150.0;
}
BENCHMARK(BM_HeavyBattleFrame)
    ->Args({100, 50, 10})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

/// Takes every quad and triangle like a batching backend and issues no GL: what is left
/// of a frame is the game's own work, the scene walk and the batch building.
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
        benchmark::DoNotOptimize(v);
    }
    void beginStencil(float) override {}
    void beginClippedContent(bool) override {}
    void endClip() override {}
    void endFrame() override { benchmark::DoNotOptimize(vertices_.data()); }
    eng::Image readPixels() override { return {}; }

private:
    std::vector<eng::Vertex> vertices_;
    size_t used_ = 0;
    eng::TextureId last_ = 0;
};

// The heavy frame with the renderer interface fed but no GL behind it: logic plus the
// whole submission up to the driver.
void BM_HeavyBattleFrameNoDriver(benchmark::State& state) {
    eng::setLogQuiet(true);
    DiscardRenderer renderer;
    std::vector<double> ms;
    {
        host::HostSession session(benchOptions(false), &renderer);
        if (!startHeavyBattle(state, session, 100, 50, 10)) return;
        for (int i = 0; i < 120; ++i) {
            session.step();
            session.draw();
        }
        for (auto _ : state) {
            const auto t0 = Clock::now();
            session.step();
            session.draw();
            const double d = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(d);
            ms.push_back(d * 1000.0);
        }
    }
    reportFrameTimes(state, ms);
}
BENCHMARK(BM_HeavyBattleFrameNoDriver)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

// The same field without a renderer: the logic share of the frame above.
void BM_HeavyBattleLogic(benchmark::State& state) {
    eng::setLogQuiet(true);
    std::vector<double> ms;
    {
        host::HostSession session(benchOptions(true), nullptr);
        if (!startHeavyBattle(state, session, 100, 50, 10)) return;
        for (int i = 0; i < 120; ++i) session.step();
        for (auto _ : state) {
            const auto t0 = Clock::now();
            session.step();
            const double d = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(d);
            ms.push_back(d * 1000.0);
        }
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}
BENCHMARK(BM_HeavyBattleLogic)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

// From fork to the line the program prints once the main menu takes touches.
void BM_ColdStartToMenu(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const auto t0 = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execl(VORELUND_AUTOPLAY_EXE, VORELUND_AUTOPLAY_EXE, "--until-menu", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[64] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        const double d = std::chrono::duration<double>(Clock::now() - t0).count();
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (n <= 0 || std::string(buf).rfind("menu", 0) != 0) {
            state.SkipWithError("the program did not reach the menu");
            return;
        }
        state.SetIterationTime(d);
        ms.push_back(d * 1000.0);
    }
    const double median = percentile(ms, 0.5);
    state.counters["median_ms"] = median;
    state.counters["median_per_300ms"] = median / 300.0;
}
BENCHMARK(BM_ColdStartToMenu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The bot plays the last level with every upgrade; game time over wall time.
void BM_HeadlessLastLevel(benchmark::State& state) {
    eng::setLogQuiet(true);
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        host::HostSession session(benchOptions(true), nullptr);
        if (!session.launch(nullptr)) {
            state.SkipWithError("launch failed");
            return;
        }
        UpgradePolicy::maxOut();
        Campaign campaign(session, {});
        if (!campaign.openBattle(kLastLevel)) {
            state.SkipWithError("battle did not open");
            return;
        }
        Finger finger(session, {}, 1);
        BattleBot bot(finger);
        long steps = 0;
        const auto t0 = Clock::now();
        for (GameScene* b = GameScene::getinstance(); b && b->resultShown < 0 && steps < 60L * 900; ++steps) {
            bot.update();
            session.step();
            b = GameScene::getinstance();
        }
        const double d = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(d);
        gameSeconds += double(steps) / 60.0;
        wallSeconds += d;
    }
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_s"] = gameSeconds;
    state.counters["x_realtime"] = speed;
    state.counters["target_500x_per_speed"] = speed > 0 ? 500.0 / speed : 0;
}
BENCHMARK(BM_HeadlessLastLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
