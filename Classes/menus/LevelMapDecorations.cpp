// Map decorations: they are children of the map layer and scroll with it.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "menus/LevelMap.h"

namespace {
constexpr int kDecorationZ = 3;
constexpr int kFishTag = 450;

// Gives 0 to mod - 1, since lrand48 is never negative: rnd(5) yields 0 to 4. A mod of 0 would
// divide by zero.
int rnd(int mod) { return int(lrand48() % mod); }

/// Frames "<prefix>0.png" … "<prefix><count-1>.png" as one looping-capable animation.
eng::RefPtr<eng::Animation> framesOf(const char* prefix, int count, float delay) {
    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    // A picture that does not load is logged and skipped, so the animation gets shorter while the
    // other frames keep their order. The caller gets null only when no frame loads.
    for (int i = 0; i < count; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
        auto texture = eng::TextureCache::getInstance()->addImage(name);
        if (!texture) {
            eng::log("LevelMap: missing %s", name);
            continue;
        }
        // Each frame has a picture file of its own, so the rectangle covers the whole texture.
        frames.push_back(eng::SpriteFrame::create(texture, eng::Rect({}, texture->getContentSize())));
    }
    if (frames.empty()) return nullptr;
    return eng::Animation::create(frames, delay);
}
} // namespace

void LevelMap::playDecorations() {
    // The play methods below use mapLayer_ without a check, so this test has to come first.
    if (!mapLayer_) return;
    playBirdFlyBase();
    playWindmill();
    playFlow();
    playFishJump();
    playCloud();
    playSnow();
    playFinalLevel();
}

// One sprite makes one flight. After the flight and the wait, the callback builds the next bird
// with fresh random values, then RemoveSelf drops the old one; repeating the action instead would
// replay the same path.
void LevelMap::playBirdFlyBase() {
    auto bird = eng::Sprite::create("Level/bird0.png");
    auto flap = framesOf("Level/bird", 3, 0.15f);
    if (!bird || !flap) return;
    const float w = bird->getContentSize().width;
    const float win = winSize_.width;
    const float y0 = float(300 + rnd(200));
    bird->setPosition(668 + w / 2, y0);
    bird->runAction(eng::RepeatForever::create(eng::Animate::create(flap)));
    const float duration = float(8 + rnd(5));
    eng::BezierConfig path;
    // The bird leaves past the left edge of a 668-wide strip centred in the window: with win 480
    // and w 40 it flies from x 688 to -94 - 20 = -114.
    path.endPosition = {-(668 - win) / 2 - w / 2, y0 + float(rnd(100))};
    path.controlPoint1 = {240, y0 - float(rnd(100))};
    path.controlPoint2 = {120, y0 + float(rnd(100))};
    const float wait = float(rnd(5));
    bird->runAction(eng::Sequence::create(eng::BezierTo::create(duration, path), eng::DelayTime::create(wait),
                                          eng::CallFunc::create([this] { playBirdFlyBase(); }),
                                          eng::RemoveSelf::create()));
    mapLayer_->addChild(bird, kDecorationZ);
}

void LevelMap::playWindmill() {
    auto mill = eng::Sprite::create("Level/windmill.png");
    if (!mill) return;
    mill->setPosition(412, 1052);
    // 60 degrees per half second makes a full turn every 3 seconds.
    mill->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, 60)));
    mapLayer_->addChild(mill, kDecorationZ);
}

void LevelMap::playFlow() {
    auto flower = eng::Sprite::create("Level/flow0.png");
    auto sway = framesOf("Level/flow", 3, 0.15f);
    if (!flower || !sway) return;
    flower->setPosition(-(668 - winSize_.width) / 2 + 55, 740);
    flower->runAction(eng::RepeatForever::create(eng::Animate::create(sway)));
    mapLayer_->addChild(flower, kDecorationZ);
}

void LevelMap::playFishJump() {
    // Later cycles find the fish by its tag and reuse it instead of adding another sprite.
    auto* fish = mapLayer_->getChildByTag<eng::Sprite>(kFishTag);
    if (!fish) {
        auto created = eng::Sprite::create("Level/flow0.png");
        if (!created) return;
        created->setPosition(390, 1522);
        fish = created.get();
        mapLayer_->addChild(created, kDecorationZ, kFishTag);
    }
    auto jump = framesOf("Level/fish", 5, 0.15f);
    if (!jump) return;
    // Show undoes the Hide that ended the previous jump. Calling the method again, rather than
    // repeating the sequence, draws a new pause of 2 to 5 seconds for each cycle.
    fish->runAction(eng::Sequence::create(eng::Show::create(), eng::Animate::create(jump),
                                          eng::Hide::create(), eng::DelayTime::create(float(2 + rnd(4))),
                                          eng::CallFunc::create([this] { playFishJump(); })));
}

void LevelMap::playCloud() {
    auto cloud = eng::Sprite::create("Level/cloud.png");
    if (!cloud) return;
    cloud->setPosition(0, 1910);
    // The two moves cancel out, so the cloud is back at x 0 after each round of 10 + 2 + 10 + 2 =
    // 24 seconds and does not drift.
    cloud->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(10, {260, 0}), eng::DelayTime::create(2),
                              eng::MoveBy::create(10, {-260, 0}), eng::DelayTime::create(2))));
    mapLayer_->addChild(cloud, kDecorationZ);
}

void LevelMap::playSnow() {
    // Each flake starts its own successor, so the 70 chains begun here keep the amount of snow
    // steady.
    for (int i = 0; i < 70; ++i) playSnowBase();
}

void LevelMap::playSnowBase() {
    auto flake = eng::Sprite::create("Level/snow.png");
    if (!flake) return;
    static constexpr float kScales[3] = {1.0f, 0.8f, 0.5f};
    flake->setScale(kScales[rnd(3)]);
    // The flake stays hidden during its delay of 0 to 3 seconds; otherwise it would hang
    // motionless in view before falling.
    flake->setVisible(false);
    flake->setPosition(float(rnd(480)), float(2360 + rnd(520)));
    flake->runAction(eng::Sequence::create(eng::DelayTime::create(float(rnd(4))), eng::Show::create(),
                                           eng::MoveBy::create(8, {0, -300}), eng::FadeOut::create(2),
                                           eng::CallFunc::create([this] { playSnowBase(); }),
                                           eng::RemoveSelf::create()));
    // The spin runs beside the fall as a separate action, because an endless action inside the
    // sequence would keep the later steps from being reached.
    flake->runAction(eng::RepeatForever::create(eng::RotateBy::create(3, 60)));
    mapLayer_->addChild(flake, kDecorationZ);
}

void LevelMap::playFinalLevel() {
    auto particles = eng::ParticleSystem::create("lizixiaoguo/finallevel.plist");
    if (!particles) return;
    particles->setPositionType(eng::ParticleSystem::PositionType::Grouped);
    // This is a point in map coordinates, so the emitter scrolls along with the map.
    particles->setPosition(220, 3840);
    mapLayer_->addChild(particles, kDecorationZ);
}
