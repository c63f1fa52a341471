// Per-step CPU cost of the busiest visual nodes: a full particle emitter (update and
// quad generation) and bitmap-font layout of a wrapped paragraph.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/null/NullRenderer.h"

namespace {

using namespace eng;

// Emission rate equals the capacity and life is centred on 1 second, so births per second times
// life comes to about count live particles: 1000 per second for 1 second fills an emitter of 1000.
RefPtr<ParticleSystem> makeEmitter(int count) {
    RefPtr<ParticleSystem> p = ParticleSystem::createWithTotalParticles(count);
    p->setLife(1);
    p->setLifeVar(0.3f);
    p->setEmissionRate(float(count));
    p->setSpeed(100);
    p->setSpeedVar(40);
    p->setAngleVar(180);
    p->setGravity({0, -200});
    p->setStartSize(16);
    p->setEndSize(4);
    p->setEndSpin(180);
    return p;
}

void BM_ParticleUpdateAndDraw(benchmark::State& state) {
    // A fixed seed, set before the emitter draws any random value, keeps the particle variances
    // the same from run to run.
    ParticleSystem::seedRandom(7);
    RefPtr<ParticleSystem> p = makeEmitter(int(state.range(0)));
    // 120 steps of 1/60 are 2 seconds, longer than the life of 1 plus its variance of 0.3, so the
    // first particles have already expired and been replaced when timing starts.
    for (int i = 0; i < 120; ++i) p->update(1.f / 60); // reach steady state
    NullRenderer renderer;
    RenderContext ctx{renderer};
    for (auto _ : state) {
        p->update(1.f / 60);
        // Clearing before each visit keeps the command list to one frame; otherwise it would grow
        // with the iteration count.
        renderer.clear();
        p->visit(ctx, AffineTransform::identity(), true);
        benchmark::DoNotOptimize(renderer.commands().data());
    }
    state.counters["particles"] = p->getParticleCount();
}
BENCHMARK(BM_ParticleUpdateAndDraw)->Arg(100)->Arg(1000);

// A 1000-character paragraph wrapped at 137 points, re-laid out by setString.
void BM_LabelWrapLayout(benchmark::State& state) {
    std::string dir = std::filesystem::temp_directory_path() / "vorelund-bench-font";
    std::filesystem::create_directories(dir);
    std::string fnt = "info face=\"B\" size=20\ncommon lineHeight=20 base=16 scaleW=16 scaleH=16 pages=1\n"
                      "page id=0 file=\"b.png\"\n";
    // Codes 32 to 126 all share one cell and an advance of 10, so a 137-point line has room for 13
    // advances (130) but not 14 (140).
    for (int c = 32; c < 127; ++c)
        fnt += "char id=" + std::to_string(c) +
               " x=0 y=0 width=9 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n";
    std::ofstream(dir + "/b.fnt") << fnt;
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    std::vector<uint8_t> png = ImageDecoder::encodePng(16, 16, px.data());
    std::ofstream(dir + "/b.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The label below names its font by bare file name, so the root has to point at the folder
    // first.
    FileUtils::getInstance()->setResourceRoot(dir);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "Skill: cause damage to every monster on the field ";
    RefPtr<LabelBMFont> label = LabelBMFont::create("", "b.fnt", 137);
    bool flip = false;
    for (auto _ : state) {
        // Alternating the text with and without the final mark means no call repeats the previous
        // string, so an equal-string shortcut could not skip the layout.
        label->setString(flip ? text : text + "!");
        flip = !flip;
        benchmark::DoNotOptimize(label->glyphQuads().data());
    }
    state.counters["lines"] = label->getLineCount();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LabelWrapLayout);

} // namespace
