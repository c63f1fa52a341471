// A real lost context on the headless renderer: the EGL context goes away with every GL
// name in it, a new one is made, and the foreground path (renderer re-initialised, the
// texture cache reloading) must bring back every texture: from files, from memory, and
// memory textures held by the cache under a key.
#include <filesystem>
#include <fstream>

#include "engine/nodes/Sprite.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

Image solidImage(int w, int h, Rgba c) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.pixels.insert(img.pixels.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
    return img;
}

class ContextLossTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        dir_ = fs::temp_directory_path() / ("vorelund_ctx_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        Director::reset();
        auto* d = Director::getInstance();
        d->setFrameSize(480, 720);
        d->setDesignResolutionSize(480, 720, ResolutionPolicy::ShowAll);
        d->setRenderer(renderer_.get());
        scene_ = Scene::create();
        d->runWithScene(scene_);
    }
    void TearDown() override {
        Director::reset();
        scene_.reset();
        TextureCache::getInstance()->removeAll();
        RenderFixture::TearDown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string writePng(const char* name, Rgba c) {
        Image img = solidImage(4, 4, c);
        std::vector<uint8_t> png = ImageDecoder::encodePng(4, 4, img.pixels.data());
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return p.string();
    }
    void place(RefPtr<Sprite> s, float x, float y) {
        ASSERT_TRUE(s);
        s->setPosition(x, y);
        s->setScale(10);
        scene_->addChild(s);
    }
    Image frame() {
        Director::getInstance()->drawFrame();
        return renderer_->readPixels();
    }
    /// What the platform does: the old context and all its names are gone, a new one is
    /// current, then the foreground path runs.
    void loseContext() {
        context_.reset();
        context_ = EglOffscreenContext::create(480, 720);
        ASSERT_TRUE(context_);
        renderer_->contextRecreated();
        TextureCache::getInstance()->reloadAll();
    }

    fs::path dir_;
    RefPtr<Scene> scene_;
};

TEST_F(ContextLossTest, EveryKindOfTextureComesBack) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, grey{128, 128, 128, 255};
    place(Sprite::create(writePng("file.png", green)), 100, 100);
    place(Sprite::createWithTexture(Texture2D::createWithImage(solidImage(4, 4, red))), 200, 100);
    place(Sprite::createWithTexture(
              TextureCache::getInstance()->addImage(solidImage(4, 4, blue), "embedded:1")),
          300, 100);
    // A memory texture nobody draws before the loss: it uploads for the first time after.
    auto late = Texture2D::createWithImage(solidImage(4, 4, grey));
    struct Probe {
        float x;
        Rgba colour;
    };
    const Probe probes[] = {{100, green}, {200, red}, {300, blue}};
    Image before = frame();
    for (const Probe& p : probes) expectNear(atPoint(before, p.x, 100), p.colour);

    loseContext();
    place(Sprite::createWithTexture(late), 400, 100);
    for (int round = 0; round < 2; ++round) { // a second loss right after the first recovery
        Image after = frame();
        for (const Probe& p : probes) expectNear(atPoint(after, p.x, 100), p.colour);
        expectNear(atPoint(after, 400, 100), grey);
        loseContext();
    }
}

} // namespace
} // namespace eng::test
