// 200 skeletons of 10 bones and 10 region slots, each playing a looping animation with
// rotate (Bézier), translate (linear) and scale (stepped) keys on every bone and an event,
// stepped by the director and drawn into a NullRenderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

constexpr int kBones = 10;
constexpr int kSkeletons = 200;

// Built with append: GCC 12 at -O3 warns falsely about "literal" + std::string.
std::string named(const char* prefix, int i) {
    std::string s(prefix);
    s.append(std::to_string(i));
    return s;
}

std::string skeletonJson() {
    using nlohmann::json;
    json bones = json::array({{{"name", "root"}}});
    json slots = json::array(), skin = json::object(), timelines = json::object();
    for (int i = 1; i < kBones; ++i) {
        std::string name = named("b", i);
        std::string parent = i < 3 ? std::string("root") : named("b", i / 2);
        bones.push_back(
            {{"name", name}, {"parent", parent}, {"length", 20}, {"x", 10}, {"y", 4}, {"rotation", 30 * i}});
        timelines[name] = {
            {"rotate",
             json::array(
                 {{{"time", 0}, {"angle", 0}, {"curve", 0.25}, {"c2", 0.1}, {"c3", 0.75}, {"c4", 0.9}},
                  {{"time", 0.5}, {"angle", 40}},
                  {{"time", 1}, {"angle", 0}}})},
            {"translate",
             json::array({{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 1}, {"x", 5}, {"y", -3}}})},
            {"scale", json::array({{{"time", 0}, {"x", 1}, {"y", 1}, {"curve", "stepped"}},
                                   {{"time", 0.5}, {"x", 1.2}, {"y", 0.9}}})}};
    }
    for (int i = 0; i < kBones; ++i) {
        std::string bone = i == 0 ? std::string("root") : named("b", i);
        std::string name = named("s", i);
        slots.push_back({{"name", name}, {"bone", bone}, {"attachment", "part"}});
        skin[name] = {{"part", {{"x", 5}, {"width", 16}, {"height", 16}}}};
    }
    json root = {
        {"skeleton", {{"spine", "3.8.99"}}},
        {"bones", bones},
        {"slots", slots},
        {"skins", json::array({{{"name", "default"}, {"attachments", skin}}})},
        {"events", {{"tick", json::object()}}},
        {"animations",
         {{"idle", {{"bones", timelines}, {"events", json::array({{{"time", 0.3}, {"name", "tick"}}})}}}}}};
    return root.dump();
}

struct World {
    std::filesystem::path dir;
    eng::RefPtr<eng::Scene> scene;
    eng::NullRenderer renderer;
    int events = 0;

    World() {
        dir = std::filesystem::temp_directory_path() / named("skeleton_bench_", int(::getpid()));
        std::filesystem::create_directories(dir / "sk");
        std::ofstream(dir / "sk/bench.json") << skeletonJson();
        std::ofstream(dir / "sk/bench.atlas")
            << "\nbench.png\nsize: 32,32\nformat: RGBA8888\nfilter: Linear,Linear\n"
               "repeat: none\npart\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n"
               "  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";
        std::vector<uint8_t> px(32 * 32 * 4, 200);
        auto png = eng::ImageDecoder::encodePng(32, 32, px.data());
        std::ofstream(dir / "sk/bench.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        eng::Director::reset();
        eng::FileUtils::getInstance()->setResourceRoot(dir.string());
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        eng::Director::getInstance()->step();
        for (int i = 0; i < kSkeletons; ++i) {
            auto s = eng::SkeletonAnimation::create("sk/bench.json", "sk/bench.atlas", 1.0f);
            s->setPosition(float(i % 20) * 24, float(i / 20) * 70);
            s->setAnimation(0, "idle", true);
            s->getCurrent()->trackTime = i * 0.013; // spread the phases
            s->setEventListener([this](int, const eng::SpineEvent&) { ++events; });
            scene->addChild(s);
        }
    }
    ~World() {
        scene.reset();
        eng::Director::reset();
        eng::TextureCache::getInstance()->removeAll();
        eng::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(dir);
    }
    void draw() {
        renderer.clear();
        eng::RenderContext ctx{renderer};
        scene->visit(ctx, eng::AffineTransform::identity(), true);
    }
};

void BM_Skeletons_UpdateAndDraw(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        eng::Director::getInstance()->step();
        world.draw();
    }
    state.counters["quads"] = double(world.renderer.quadCount());
    state.counters["events"] = double(world.events);
}
BENCHMARK(BM_Skeletons_UpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_Skeletons_UpdateOnly(benchmark::State& state) {
    World world;
    for (auto _ : state) eng::Director::getInstance()->step();
}
BENCHMARK(BM_Skeletons_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_Skeletons_DrawOnly(benchmark::State& state) {
    World world;
    eng::Director::getInstance()->step();
    for (auto _ : state) world.draw();
}
BENCHMARK(BM_Skeletons_DrawOnly)->Unit(benchmark::kMicrosecond);

void BM_Skeleton_Create(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        auto s = eng::SkeletonAnimation::create("sk/bench.json", "sk/bench.atlas", 1.0f);
        benchmark::DoNotOptimize(s.get());
    }
}
BENCHMARK(BM_Skeleton_Create)->Unit(benchmark::kMicrosecond);

} // namespace
