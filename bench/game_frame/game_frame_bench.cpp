// The game's figures in one run, each beside its target as a ratio (below 1 meets it):
//  - the heaviest battle frame (100 monsters with skeletons, 50 fruits in flight, endless
//    particle emitters) with the GLES2 renderer offscreen: CPU time of one step plus the
//    render submission, median and p99, against the 16.7 ms frame and the 1 ms target;
//  - resident memory per screen (main menu, level map, store, heaviest battle), with the
//    GL driver and without it, the battle's peak against 100 MB;
//  - cold start of the program to the interactive main menu against 300 ms (work time;
//    the game time the player waits, the logo's hold, is counted in fixed steps);
//  - headless no-render simulation speed of the last level played by the bot, against
//    500 times real time, over five runs.
// The allocator is tuned as the desktop host tunes it, unless VORELUND_BENCH_ALLOCATOR=glibc
// asks for glibc's defaults (scripts/bench runs both, interleaved).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "battle/GameScene.h"
#include "bench/game_frame/DiscardRenderer.h"
#include "bench/game_frame/HeavyBattle.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "app/Globals.h"
#include "hosts/desktop/AllocatorTuning.h"
#include "menus/GameLoading.h"
#include "menus/LevelMap.h"
#include "store/Store.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "hosts/desktop/HostSession.h"
#include "tools/autoplay/BattleBot.h"
#include "tools/autoplay/Campaign.h"
#include "tools/autoplay/MemoryProbe.h"
#include "tools/autoplay/ProcessStats.h"
#include "tools/autoplay/UpgradePolicy.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLastLevel = 59;

/// Minor page faults of the calling thread so far.
long threadFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

/// This process's resident memory from /proc, in MB.
struct Resident {
    double rss = 0, peak = 0, anon = 0, file = 0;
};

Resident resident() {
    Resident r;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        char key[64] = {};
        long kb = 0;
        if (std::sscanf(line.c_str(), "%63s %ld", key, &kb) != 2) continue;
        const std::string k = key;
        if (k == "VmRSS:") r.rss = double(kb) / 1024;
        else if (k == "VmHWM:") r.peak = double(kb) / 1024;
        else if (k == "RssAnon:") r.anon = double(kb) / 1024;
        else if (k == "RssFile:") r.file = double(kb) / 1024;
    }
    return r;
}

/// Starts a new peak (VmHWM) from the memory resident now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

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
    for (int i = 0; battle && !battle->run().inGaming && i < 600; ++i) session.step();
    if (!battle || !battle->run().inGaming) {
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
        const long faults0 = threadFaults();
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
        state.counters["main_thread_faults_per_frame"] = double(threadFaults() - faults0) / double(ms.size());
        state.counters["with_raster_median_ms"] = percentile(withRaster, 0.5);
        state.counters["draw_calls"] = double(renderer->drawCallsLastFrame());
        state.counters["monsters"] = double(battle->field().monsters.size());
        state.counters["fruits"] = double(battle->field().bullets.size());
    }
    reportFrameTimes(state, ms);
    const Resident r = resident();
    state.counters["rss_MB"] = r.rss;
    state.counters["peak_MB"] = r.peak;
}
BENCHMARK(BM_HeavyBattleFrame)
    ->Args({100, 50, 10})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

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

// Each screen as the player reaches it, shown for two seconds of frames: the main menu,
// the level map, the store over it, then the heaviest battle. Per screen: resident memory
// at its end and the peak while it loaded and ran; for the battle also what the process
// maps of files (code of the libraries, the GL driver's among them) and its own memory.
// Argument 1: through the GLES2 renderer into Mesa's software driver (whose texture copies
// and per-frame memory are then in this process); 0: the discarding renderer, so what is
// left is the game's and the engine's own memory, as a GPU-backed process would hold it.
void BM_ScreenMemory(benchmark::State& state) {
    eng::setLogQuiet(true);
    const bool withDriver = state.range(0) == 1;
    std::unique_ptr<eng::EglOffscreenContext> context;
    std::unique_ptr<eng::Renderer> renderer;
    if (withDriver) {
        context = eng::EglOffscreenContext::create(480, 720);
        if (context) renderer = eng::GLES2Renderer::create();
    } else {
        renderer = std::make_unique<DiscardRenderer>();
    }
    if (!renderer) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    for (auto _ : state) {
        host::HostSession session(benchOptions(false), renderer.get());
        auto show = [&](const char* name) {
            for (int i = 0; i < 120; ++i) {
                session.step();
                session.draw();
                if (withDriver) glFinish();
            }
            const Resident r = resident();
            state.counters[std::string(name) + "_rss_MB"] = r.rss;
            state.counters[std::string(name) + "_peak_MB"] = r.peak;
            state.counters[std::string(name) + "_textures_MB"] =
                double(MemoryProbe::textureBytes()) / (1 << 20);
            resetPeak();
        };
        resetPeak();
        if (!session.launch(nullptr)) {
            state.SkipWithError("launch failed");
            return;
        }
        for (int i = 0; i < 600 && !eng::Director::getInstance()->getRunningScene(); ++i) session.step();
        for (int i = 0; i < 180; ++i) session.step(); // past the logo
        show("menu");
        whichScene = 3;
        eng::Director::getInstance()->replaceScene(GameLoading::scene());
        for (int i = 0; i < 600 && !LevelMap::sharedLevelMap(); ++i) session.step();
        if (!LevelMap::sharedLevelMap()) {
            state.SkipWithError("the level map did not open");
            return;
        }
        show("map");
        LevelMap::sharedLevelMap()->openDialog(eng::RefPtr<eng::Node>(Store::create()), 100);
        show("store");
        if (!startHeavyBattle(state, session, 100, 50, 10)) return;
        show("battle");
        const Resident r = resident();
        state.counters["battle_files_MB"] = r.file;
        state.counters["battle_own_MB"] = r.anon;
        state.counters["battle_cpu_pixels_MB"] = double(eng::Texture2D::totalPixelBytesHeld()) / (1 << 20);
        state.counters["battle_peak_per_100MB"] = state.counters["battle_peak_MB"] / 100.0;
    }
}
BENCHMARK(BM_ScreenMemory)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// From fork to the line the program prints once the main menu takes touches ("menu STEPS":
// the fixed steps of game time it took, the logo's hold included).
void BM_ColdStartToMenu(benchmark::State& state) {
    std::vector<double> ms;
    long steps = -1;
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
        if (n <= 0 || std::sscanf(buf, "menu %ld", &steps) != 1) {
            state.SkipWithError("the program did not reach the menu");
            return;
        }
        state.SetIterationTime(d);
        ms.push_back(d * 1000.0);
    }
    const double median = percentile(ms, 0.5);
    state.counters["median_ms"] = median;
    state.counters["median_per_300ms"] = median / 300.0;
    state.counters["menu_steps"] = double(steps);
    state.counters["menu_game_s"] = double(steps) / 60.0; // the director's fixed step
}
BENCHMARK(BM_ColdStartToMenu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The bot plays the last level with every upgrade; game time over wall time, each run in
// a fresh session (one run is a fraction of a second, so the spread of five is reported).
void BM_HeadlessLastLevel(benchmark::State& state) {
    eng::setLogQuiet(true);
    double gameSeconds = 0, wallSeconds = 0;
    std::vector<double> speeds;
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
        for (GameScene* b = GameScene::getinstance(); b && b->run().resultShown < 0 && steps < 60L * 900;
             ++steps) {
            bot.update();
            session.step();
            b = GameScene::getinstance();
        }
        const double d = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(d);
        gameSeconds += double(steps) / 60.0;
        wallSeconds += d;
        if (d > 0) speeds.push_back(double(steps) / 60.0 / d);
    }
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    const double median = percentile(speeds, 0.5);
    state.counters["game_s_per_run"] = gameSeconds / double(std::max<size_t>(1, speeds.size()));
    state.counters["x_realtime"] = speed;
    state.counters["x_realtime_median"] = median;
    state.counters["x_realtime_min"] = speeds.empty() ? 0 : *std::min_element(speeds.begin(), speeds.end());
    state.counters["x_realtime_max"] = speeds.empty() ? 0 : *std::max_element(speeds.begin(), speeds.end());
    state.counters["target_500x_per_median"] = median > 0 ? 500.0 / median : 0;
}
BENCHMARK(BM_HeadlessLastLevel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const char* allocator = std::getenv("VORELUND_BENCH_ALLOCATOR");
    const bool glibcDefaults = allocator && std::string(allocator) == "glibc";
    const bool tuned = !glibcDefaults && host::tuneAllocator();
    benchmark::AddCustomContext("allocator", tuned ? "host tuning" : "glibc defaults");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
