// Particle files are parsed once per path and read again only when they change.
#include <filesystem>

#include "NodesFixture.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ParticleSystemCache.h"

namespace eng::test {
namespace {

// Builds a small particle file. maxParticles is the value the tests vary, to tell which version of
// a file an emitter was made from. The other fields give the cache test something to compare
// besides that number.
std::string emitter(int maxParticles, const char* texture = "spark.png") {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)") +
           "<key>maxParticles</key><real>" + std::to_string(maxParticles) + "</real>" +
           "<key>particleLifespan</key><real>1</real><key>duration</key><real>0.5</real>" +
           "<key>emitterType</key><real>1</real><key>maxRadius</key><real>40</real>" +
           "<key>startParticleSize</key><real>9</real><key>startColorGreen</key><real>0.25</real>" +
           "<key>sourcePositionx</key><real>12</real><key>positionType</key><real>2</real>" +
           "<key>blendFuncDestination</key><real>1</real><key>yCoordFlipped</key><real>-1</real>" +
           "<key>textureFileName</key><string>" + texture + "</string></dict></plist>";
}

class ParticleCacheTest : public NodesTest {
protected:
    // The image goes beside the plist, because textureFileName is found relative to that file's
    // folder. The base set-up runs first, as it sets the resource root.
    void SetUp() override {
        NodesTest::SetUp();
        writePng("fx/spark.png", 8, 8);
    }
};

TEST_F(ParticleCacheTest, ASecondEmitterNeedsNoFile) {
    writeText("fx/p.plist", emitter(12));
    auto first = ParticleSystem::create("fx/p.plist");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->getTexture());
    // From here on, reading the texture from disk again would fail.
    std::filesystem::remove(dir.file("fx/spark.png"));
    // The file is still there (the cache checks its stamp), but its texture is gone: the
    // second emitter takes both from the cache.
    auto second = ParticleSystem::create("fx/p.plist");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getTotalParticles(), 12);
    EXPECT_EQ(second->getDuration(), 0.5f);
    // The rate is derived, not read from the file: 12 particles over a lifespan of 1 s give 12 per
    // second.
    EXPECT_EQ(second->getEmissionRate(), 12.f);
    EXPECT_EQ(second->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(second->getStartRadius(), 40.f);
    EXPECT_EQ(second->getStartSize(), 9.f);
    EXPECT_EQ(second->getStartColor().g, 0.25f);
    // The file has no y for the source position, so it stays 0.
    EXPECT_EQ(second->getPosition(), Vec2(12, 0));
    EXPECT_EQ(second->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(second->getBlendFunc(), first->getBlendFunc());
    EXPECT_EQ(second->getBlendFunc().dst, 1u);
    EXPECT_TRUE(second->isYCoordFlipped());
    // Both emitters share one texture object instead of holding two equal copies.
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(second->getTextureFileName(), "spark.png");
    // Only the settings come from the cache. The running state is new: no particles yet, and
    // emission switched on.
    EXPECT_EQ(second->getParticleCount(), 0);
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(ParticleSystemCache::getInstance()->size(), 1u);
}

TEST_F(ParticleCacheTest, AChangedFileIsReadAgain) {
    writeText("fx/p.plist", emitter(12));
    ASSERT_EQ(ParticleSystem::create("fx/p.plist")->getTotalParticles(), 12);
    // Going from 12 to 123 also makes the file one character longer, so its size changes even if
    // both writes fall within the same clock tick.
    writeText("fx/p.plist", emitter(123));
    EXPECT_EQ(ParticleSystem::create("fx/p.plist")->getTotalParticles(), 123);
    // The new content replaces the old entry for that path; it does not add a second one.
    EXPECT_EQ(ParticleSystemCache::getInstance()->size(), 1u);
}

// A failed load leaves no entry behind, so each later attempt goes back to the file. That is why
// two tries at a missing file log twice, and why a good file written to the same path loads at
// once.
TEST_F(ParticleCacheTest, MissingAndMalformedFilesAreNotKept) {
    LogCapture logs;
    EXPECT_FALSE(ParticleSystem::create("fx/p.plist"));
    EXPECT_FALSE(ParticleSystem::create("fx/p.plist"));
    EXPECT_EQ(logs.lines.size(), 2u); // each attempt says so
    // Cut off inside a key, so the file can be read but not parsed.
    writeText("fx/p.plist", "<plist><dict><key>maxParticles");
    EXPECT_FALSE(ParticleSystem::create("fx/p.plist"));
    EXPECT_EQ(ParticleSystemCache::getInstance()->size(), 0u);
    writeText("fx/p.plist", emitter(7));
    auto p = ParticleSystem::create("fx/p.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getTotalParticles(), 7);
}

// One name leads to a different file under each search path, so an entry must not be reused on the
// strength of the name alone. The counts 3 and 4 show which file was used, and as both texts have
// the same length, size cannot tell them apart. Going back to "a" must give 3 again, even though
// "b" was loaded in between.
TEST_F(ParticleCacheTest, OtherSearchPathsFindTheNameAgain) {
    writeText("a/fx/p.plist", emitter(3));
    writeText("b/fx/p.plist", emitter(4));
    writePng("a/fx/spark.png", 8, 8);
    writePng("b/fx/spark.png", 8, 8);
    FileUtils::getInstance()->setSearchPaths({"a"});
    EXPECT_EQ(ParticleSystem::create("fx/p.plist")->getTotalParticles(), 3);
    FileUtils::getInstance()->setSearchPaths({"b"});
    EXPECT_EQ(ParticleSystem::create("fx/p.plist")->getTotalParticles(), 4);
    FileUtils::getInstance()->setSearchPaths({"a"});
    EXPECT_EQ(ParticleSystem::create("fx/p.plist")->getTotalParticles(), 3);
}

} // namespace
} // namespace eng::test
