#include <cstdlib>

#include "NodesFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "engine/scene/Shutdown.h"
#include "tests/engine_core/RecordingRenderer.h"

namespace eng::test {
namespace {

// Writes to the profile and notes the audio engine it finds when it leaves the stage.
class FarewellNode : public Node {
public:
    static RefPtr<FarewellNode> create() { return createWithInit<FarewellNode>(); }
    void onExit() override {
        SettingsStore::getInstance()->setString("farewell", "written on exit");
        audioAtExit = AudioEngine::getInstance();
        Node::onExit();
    }
    static inline AudioEngine* audioAtExit = nullptr;
};

class ShutdownTest : public NodesTest {
protected:
    void TearDown() override {
        NodesTest::TearDown();
        SettingsStore::setInstance(nullptr);
        AudioEngine::setInstance(nullptr);
    }
    /// A running scene holding a sprite drawn through a renderer that is gone by now,
    /// cached sheets and animations, a dump section and an open SQLite profile.
    void useEveryService() {
        writePng("ball.png", 4, 4);
        writeText("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>ball.png</string></dict></dict></plist>)");
        SettingsStore::setInstance(SqliteSettingsStore::openInDirectory(dir.path()));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
        RefPtr<Sprite> sprite = Sprite::create("ball.png");
        ASSERT_TRUE(sprite);
        scene->addChild(sprite);
        scene->addChild(FarewellNode::create());
        auto* dead = new RecordingRenderer(); // a backend with nothing of its own to do at its end
        sprite->getTexture()->id(*dead);
        delete dead;
        DumpRegistry::add("test", [] { return nlohmann::json::object(); });
        steps(2);
    }
};

TEST_F(ShutdownTest, ScenesEndFirstThenCachesThenTheProfileKeepsTheirWrites) {
    useEveryService();
    auto audio = std::make_unique<NullAudio>();
    AudioEngine* installed = audio.get();
    AudioEngine::setInstance(std::move(audio));
    ASSERT_GT(Texture2D::liveCount(), 0);
    ASSERT_GT(TextureCache::getInstance()->size(), 0u);
    scene.reset();

    shutdownEngine();

    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(Texture2D::liveCount(), 0);
    EXPECT_TRUE(DumpRegistry::collect().empty());
    EXPECT_EQ(FarewellNode::audioAtExit, installed) << "the audio engine ended before the scene";
    // The profile was closed after the exit code wrote to it.
    auto reopened = SqliteSettingsStore::openInDirectory(dir.path());
    EXPECT_EQ(reopened->getString("farewell", "lost"), "written on exit");
}

// A process that ends with every service in use (and a renderer already gone) exits
// cleanly: the sanitizers of the test build abort it otherwise.
TEST_F(ShutdownTest, ProcessExitWithEveryServiceInUseIsClean) {
    EXPECT_EXIT(
        {
            useEveryService();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    auto reopened = SqliteSettingsStore::openInDirectory(dir.path());
    EXPECT_EQ(reopened->getString("farewell", "lost"), "written on exit");
}

} // namespace
} // namespace eng::test
