/*
 * Tests particle emitters by loading them from small property lists, plus the base64 and gzip
 * helpers used for pictures embedded in such lists. A test edits a map of keys, has it written out
 * as XML and creates the emitter from that file, so the real loading path runs. Time then advances
 * in fixed steps of 1/60 s, and counts, positions, velocities and drawn quads are compared with
 * values worked out by hand. The random seed is set through a static call and therefore comes
 * before an emitter is loaded.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "NodesFixture.h"
#include "engine/nodes/EmbeddedImage.h"
#include "engine/nodes/ParticleSystem.h"

#include <nlohmann/json.hpp>

namespace eng::test {
namespace {

// Tags follow the text of the value: digits, dots and minus signs make a real, anything else a
// string, so "10" is a real and "spark.png" a string. Keys and values go in unescaped and must not
// contain XML markup characters.
std::string plist(const std::map<std::string, std::string>& values) {
    std::string s = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    for (auto& [k, v] : values) {
        // The empty check is needed because find_first_not_of returns npos for an empty value too,
        // which would then be written as a real without digits.
        bool text = v.empty() || v.find_first_not_of("-0123456789.") != std::string::npos;
        s += "<key>" + k + "</key>" + (text ? "<string>" + v + "</string>" : "<real>" + v + "</real>");
    }
    return s + "</dict></plist>";
}

// Baseline with zero variances, so a particle's path can be computed by hand. Ten particles living
// 1 s give 10 births a second. Tests copy the map and override single keys; a number changed here
// shifts expected values in several of them.
std::map<std::string, std::string> gravityEmitter() {
    return {{"emitterType", "0"},
            {"maxParticles", "10"},
            {"duration", "0.5"},
            {"particleLifespan", "1"},
            {"particleLifespanVariance", "0"},
            {"angle", "90"},
            {"angleVariance", "0"},
            {"speed", "60"},
            {"speedVariance", "0"},
            {"gravityx", "0"},
            {"gravityy", "-120"},
            {"radialAcceleration", "0"},
            {"tangentialAcceleration", "0"},
            {"sourcePositionx", "160"},
            {"sourcePositiony", "240"},
            {"sourcePositionVariancex", "0"},
            {"sourcePositionVariancey", "0"},
            {"startParticleSize", "32"},
            {"startParticleSizeVariance", "0"},
            {"finishParticleSize", "-1"},
            {"rotationStart", "0"},
            {"rotationEnd", "90"},
            {"startColorRed", "1"},
            {"startColorGreen", "0.5"},
            {"startColorBlue", "0"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "0"},
            {"finishColorGreen", "0"},
            {"finishColorBlue", "0"},
            {"finishColorAlpha", "0"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"},
            {"textureFileName", "spark.png"}};
}

class ParticleTest : public NodesTest {
protected:
    // Reseeding gives tests the same random start whichever ran before. The picture goes into fx/,
    // next to the plist, because the emitter names it without a folder.
    void SetUp() override {
        NodesTest::SetUp();
        ParticleSystem::seedRandom(1234);
        writePng("fx/spark.png", 8, 8);
    }
    RefPtr<ParticleSystem> load(std::map<std::string, std::string> values, const char* name = "fx/p.plist") {
        writeText(name, plist(values));
        return ParticleSystem::create(name);
    }
};

TEST_F(ParticleTest, PlistKeysAreRead) {
    RefPtr<ParticleSystem> p = load(gravityEmitter());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_EQ(p->getTotalParticles(), 10);
    EXPECT_EQ(p->getDuration(), 0.5f);
    // Derived, not read from a key: maxParticles over lifespan, 10 / 1 s.
    EXPECT_EQ(p->getEmissionRate(), 10.f);
    EXPECT_EQ(p->getGravity(), Vec2(0, -120));
    EXPECT_EQ(p->getSpeed(), 60);
    EXPECT_EQ(p->getStartSize(), 32);
    EXPECT_EQ(p->getEndSize(), ParticleSystem::kSizeEqualToStart);
    EXPECT_EQ(p->getPosition(), Vec2(160, 240));
    EXPECT_EQ(p->getStartColor(), (Color4F{1, 0.5f, 0, 1}));
    // Additive with premultiplied colours: SRC_ALPHA becomes ONE.
    EXPECT_EQ(p->getBlendFunc(), (BlendFunc{blend::ONE, blend::ONE}));
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->pixelsWide(), 8); // found next to the plist

    auto radius = gravityEmitter();
    radius["emitterType"] = "1";
    radius["maxRadius"] = "50";
    radius["minRadius"] = "10";
    radius["rotatePerSecond"] = "45";
    RefPtr<ParticleSystem> r = load(radius, "fx/r.plist");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(r->getStartRadius(), 50);
    EXPECT_EQ(r->getEndRadius(), 10);
    EXPECT_EQ(r->getRotatePerSecond(), 45);
    EXPECT_EQ(r->getPositionType(), ParticleSystem::PositionType::Free);
    radius["positionType"] = "2";
    EXPECT_EQ(load(radius, "fx/g.plist")->getPositionType(), ParticleSystem::PositionType::Grouped);
}

TEST_F(ParticleTest, EmissionCountsDurationAndAutoRemove) {
    RefPtr<ParticleSystem> p = load(gravityEmitter());
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // 10 per second: one every 6 steps; the 0.5 s emission ends at step 30.
    std::map<int, int> counts = {{5, 0}, {6, 1}, {11, 1}, {12, 2}, {30, 5}, {40, 5}};
    int done = 0;
    // The map iterates in rising step order, so step - done is the distance still to go: 5, 1, 5,
    // 1, 18, 10.
    for (auto [step, want] : counts) {
        steps(step - done);
        done = step;
        EXPECT_EQ(p->getParticleCount(), want) << "step " << step;
    }
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene.get());
    // done is 40 here, so 60 more steps run. The last particle dies around step 90, which leaves
    // about ten steps of margin for the removal.
    steps(100 - done); // the last particle (born at step 30) lives 1 s
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, EndlessEmitterKeepsItsBudget) {
    auto v = gravityEmitter();
    v["duration"] = "-1";
    v["maxParticles"] = "6";
    v["particleLifespan"] = "0.5"; // 12 per second, 5 steps apart
    RefPtr<ParticleSystem> p = load(v);
    scene->addChild(p);
    steps(600);
    EXPECT_TRUE(p->isActive());
    // Steady state: a particle dies each 5 steps and the next is born in the following one.
    int lo = 100, hi = 0;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        lo = std::min(lo, p->getParticleCount());
        hi = std::max(hi, p->getParticleCount());
    }
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(lo, 5);
}

TEST_F(ParticleTest, SeededAndIndependentOfLrand48) {
    auto v = gravityEmitter();
    v["angleVariance"] = "180";
    v["speedVariance"] = "30";
    v["sourcePositionVariancex"] = "20";
    // A run reseeds, builds a fresh emitter and takes 12 steps, enough for births at steps 6 and
    // 12. Two values per particle give the four floats checked below, with x positions at indices
    // 0 and 2.
    auto run = [&] {
        ParticleSystem::seedRandom(99);
        RefPtr<ParticleSystem> p = load(v);
        scene->addChild(p);
        steps(12);
        std::vector<float> xs;
        for (auto& q : p->particles()) xs.push_back(q.pos.x), xs.push_back(q.dir.y);
        p->removeFromParent();
        return xs;
    };
    // Peeks at the first lrand48 value for seed 42, then reseeds to rewind the sequence. Had a
    // particle drawn from it, the call after run() would return a later value.
    srand48(42);
    long expected = lrand48();
    srand48(42);
    std::vector<float> a = run();
    EXPECT_EQ(lrand48(), expected); // particles drew nothing from lrand48
    std::vector<float> b = run();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a[0], a[2]); // the variance does vary
}

TEST_F(ParticleTest, GravityMotionAndDrawnQuads) {
    RefPtr<ParticleSystem> p = load(gravityEmitter());
    p->setPosition(0, 0);
    scene->addChild(p);
    steps(6);
    ASSERT_EQ(p->getParticleCount(), 1);
    const auto& q = p->particles()[0];
    // One step of speed 60 up, with gravity -120 applied to the velocity first.
    float dt = 1.f / 60;
    // 60 - 2 = 58 units a second. The particle already moves in the step that creates it, so its
    // position below is 58 / 60, about 0.967.
    EXPECT_TRUE(near(q.dir.y, 60 - 120 * dt));
    EXPECT_TRUE(near(q.pos.y, (60 - 120 * dt) * dt));
    EXPECT_TRUE(near(q.color.a, 1 - dt));
    drawNode(p);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 1u);
    // Turned 1.5 degrees (0 -> 90 over the 1 s life): the hull of a 32 square grows a little.
    float turn = 1.5f * 3.14159265f / 180;
    EXPECT_TRUE(near(quads[0].bounds().size.width, 32 * (std::cos(turn) + std::sin(turn)), 0.01f));
    EXPECT_EQ(quads[0].blend, (BlendFunc{blend::ONE, blend::ONE}));
    // Colour one step along (1, 0.5, 0, 1) -> (0, 0, 0, 0), premultiplied: a = 59/60.
    EXPECT_EQ(quads[0].v[0].a, 251);
    // Red shrinks twice, by its own fade and by alpha: 255 * (59/60) * (59/60) is 246.6, rounded
    // to 247. Green starts at half and gives 123.3.
    EXPECT_EQ(quads[0].v[0].r, 247);
    EXPECT_EQ(quads[0].v[0].g, 123);
}

TEST_F(ParticleTest, PositionTypes) {
    auto v = gravityEmitter();
    // Without speed and gravity the particle stays at its birth point, so a shift in its local
    // position can only come from the two moves below.
    v["speed"] = "0";
    v["gravityy"] = "0";
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative,
                      ParticleSystem::PositionType::Grouped}) {
        RefPtr<Node> holder = Node::create();
        scene->addChild(holder);
        RefPtr<ParticleSystem> p = load(v);
        p->setPositionType(type);
        p->setPosition(100, 0);
        holder->addChild(p);
        steps(6);
        ASSERT_EQ(p->getParticleCount(), 1);
        p->setPosition(130, 0);     // the emitter moves 30 right
        holder->setPosition(0, 50); // its parent moves 50 up
        // The result is relative to the emitter. A Free particle stays put in the world and falls
        // behind by both moves, a Relative one goes along with the parent only, and a Grouped one
        // follows both.
        Vec2 local = p->particleNodePosition(p->particles()[0]);
        Vec2 want = type == ParticleSystem::PositionType::Free       ? Vec2(-30, -50)
                    : type == ParticleSystem::PositionType::Relative ? Vec2(-30, 0)
                                                                     : Vec2(0, 0);
        EXPECT_TRUE(near(local.x, want.x) && near(local.y, want.y))
            << int(type) << ": " << local.x << "," << local.y;
        holder->removeFromParent();
    }
}

TEST_F(ParticleTest, EmbeddedTextureImageData) {
    std::vector<uint8_t> px(4 * 2 * 4, 200);
    std::vector<uint8_t> png = ImageDecoder::encodePng(4, 2, px.data());
    auto v = gravityEmitter();
    v["textureFileName"] = "not_shipped.png";
    // The picture is packed as base64 over gzip over PNG. The named file does not exist, so
    // loading has to fall back to these bytes.
    v["textureImageData"] = EmbeddedImage::base64Encode(EmbeddedImage::gzip(png));
    LogCapture logs;
    RefPtr<ParticleSystem> p = load(v);
    ASSERT_TRUE(p);
    ASSERT_EQ(logs.lines.size(), 1u); // the missing file is named once
    EXPECT_NE(logs.lines[0].find("not_shipped.png"), std::string::npos) << logs.lines[0];
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->pixelsWide(), 4);
    EXPECT_EQ(p->getTexture()->pixelsHigh(), 2);
    // A second emitter of the same file shares the decoded texture.
    RefPtr<ParticleSystem> p2 = load(v);
    EXPECT_EQ(p2->getTexture(), p->getTexture());
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(ParticleTest, MalformedFilesAreNullWithALogLine) {
    LogCapture logs;
    EXPECT_FALSE(ParticleSystem::create("fx/none.plist"));
    // Broken off inside a key, so it cannot parse. The list further down does parse, but a
    // duration alone is not enough for an emitter.
    writeText("fx/bad.plist", "<plist><dict><key>maxParticles");
    EXPECT_FALSE(ParticleSystem::create("fx/bad.plist"));
    writeText("fx/empty.plist", plist({{"duration", "1"}}));
    EXPECT_FALSE(ParticleSystem::create("fx/empty.plist"));
    EXPECT_EQ(logs.lines.size(), 3u);
}

TEST(EmbeddedImage, Base64RoundTrip) {
    // The lengths cover the base64 endings: one leftover byte takes two padding signs, two
    // leftover bytes take one, and multiples of three take none.
    for (std::string s : {"", "a", "ab", "abc", "abcd", "hello world!"}) {
        std::vector<uint8_t> bytes(s.begin(), s.end());
        EXPECT_EQ(EmbeddedImage::base64Decode(EmbeddedImage::base64Encode(bytes)), bytes) << s;
    }
    EXPECT_EQ(EmbeddedImage::base64Encode({'M', 'a', 'n'}), "TWFu");
    std::vector<uint8_t> big(5000, 3);
    EXPECT_EQ(EmbeddedImage::inflate(EmbeddedImage::gzip(big)), big);
}

TEST(EmbeddedImage, InflatingStopsAtItsLimit) {
    const std::vector<uint8_t> bomb = EmbeddedImage::gzip(std::vector<uint8_t>(2 << 20, 0));
    ASSERT_LT(bomb.size(), 10000u); // a few kilobytes that inflate to 2 MiB
    bool tooLarge = false;
    EXPECT_TRUE(EmbeddedImage::inflate(bomb, 1 << 20, &tooLarge).empty());
    EXPECT_TRUE(tooLarge);
    // A limit equal to the output size is still enough. The flag is true from the call before, so
    // success has to reset it.
    EXPECT_EQ(EmbeddedImage::inflate(bomb, 2 << 20, &tooLarge).size(), size_t(2 << 20));
    EXPECT_FALSE(tooLarge);
}

} // namespace
} // namespace eng::test
