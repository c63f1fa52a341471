// Monster hit pictures: damage numbers, "Miss" and "block", sparks, explosion, hurt,
// ice, dizziness and slow.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "data/MonsterStats.h"
#include "units/Monster.h"
#include "units/UnitFx.h"

namespace {
constexpr float kDamageRise = 40;
/// A boss's largest damage number (a critical hit) is drawn at 1.1.
constexpr float kBossBigScale = 1.1f;

/// Half the height of a boss's largest damage number: half the font's line at its scale
/// (22 points when the font is missing).
float damageHalfHeight() {
    auto font = eng::BMFont::get(fontBMG2);
    // A line height of 40 gives 40 * 1.1 / 2 = 22; without the font it is 22 * 1.1 / 2 = 12.1.
    return (font ? font->lineHeight() : 22.0f) * kBossBigScale / 2;
}

// A text that rises by `rise` over 0.5 s, waits 0.2 s and goes.
void floatText(eng::Node* owner, const std::string& text, float scale, bool red, float rise) {
    // The label is a child of its owner, so it moves along with a walking monster and goes when
    // the owner's children are removed.
    auto label = eng::LabelBMFont::create(text, fontBMG2);
    if (!label) return;
    if (red) label->setColor({255, 0, 0});
    label->setScale(scale);
    label->setPosition(owner->getContentSize().width / 2, owner->getContentSize().height);
    owner->addChild(label, 1);
    label->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, {0, rise * scaleNumber}),
                                           eng::DelayTime::create(0.2f), eng::RemoveSelf::create()));
}
}

void Monster::playBettackDamageAnimation(bool big, int amount) {
    char text[24];
    std::snprintf(text, sizeof text, "-%d", amount);
    // An ordinary monster shows 1.1, or 2.2 for a big hit; a boss shows half of that, 0.55 or 1.1.
    float scale = big ? 2 * kBossBigScale : kBossBigScale;
    if (isBoss) scale /= 2;
    floatText(this, text, scale, true, kDamageRise);
}

// Gives the distance from the monster's centre to the highest thing drawn over it, either the
// bar's top or a damage number at the end of its rise. With a height of 100, scaleNumber 1 and a
// half number of 22, the number reaches 100 + 40 + 22 - 50 = 112.
float Monster::reachAbove() const {
    const float centre = getContentSize().height / 2;
    float bar = 0;
    if (const eng::Node* b = getChildByTag(kBloodEmptyTag)) bar = b->getBoundingBox().maxY() - centre;
    const float number = getContentSize().height + kDamageRise * scaleNumber + damageHalfHeight() - centre;
    // The absolute value keeps the distance positive for a monster flipped by a negative scale.
    return std::max(bar, number) * std::fabs(getScaleY());
}

void Monster::playMissAnimation() {
    UnitFx::playEffect(effect_miss);
    floatText(this, "Miss", 1.0f, false, 20);
}

void Monster::playParryAnimation() {
    UnitFx::playEffect(effect_block);
    floatText(this, "block", 1.0f, false, 20);
}

void Monster::playPengzhuangxiaoguo() {
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    UnitFx::addParticle(this, "lizixiaoguo/guaiwufasan.plist", centre);
    UnitFx::addParticle(this, "lizixiaoguo/fasanxingxingxunsu.plist", centre);
    UnitFx::addParticle(this, "lizixiaoguo/fasanxunsu.plist", centre);
}

void Monster::playboomAnimation() {
    const struct {
        const char* file;
        uint8_t opacity;
        float fadeOut;
    } parts[2] = {{"killall.png", 122, 0.15f}, {"PC_un_03_2.png", 0, 0.1f}};
    // Both pictures grow from a tenth to full size at the monster's lower edge while fading in,
    // then fade out at their own pace and remove themselves. A missing one is skipped without
    // losing the other.
    for (const auto& part : parts) {
        auto sprite = eng::Sprite::create(part.file);
        if (!sprite) continue;
        sprite->setOpacity(part.opacity);
        sprite->setScale(0.1f);
        sprite->setPosition(getContentSize().width / 2, 0);
        addChild(sprite, 1);
        sprite->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::ScaleTo::create(0.15f, 1.0f), eng::FadeIn::create(0.15f)),
            eng::FadeOut::create(part.fadeOut), eng::RemoveSelf::create()));
    }
}

// The slow's factor carries over: a slowed monster resumes slowed.
int Monster::walkSpeedAfterHurt() const {
    // With a slow rate of 0.5 this gives 50 for a raged runner and 18 for others, as 18.5 is cut.
    return static_cast<int>((1 - status_.slowRate) * static_cast<float>(ragedRunner() ? 100 : 37));
}

int Monster::slowSpeed() const {
    // The cut comes before the doubling, so a rate of 0.5 gives 18 and a raged runner 36, not 37.
    const int speed = static_cast<int>((1 - status_.slowRate) * 37);
    return ragedRunner() ? speed * 2 : speed;
}

void Monster::playBeAttackedAnimation() {
    status_.hurting = true;
    // A monster that has arrived has no walk to interrupt, and for the same reason the restart
    // further down skips it.
    if (!status_.arrived) stopActionByTag(kWalkActionTag);
    if (status_.frozen) return;
    if (skeleton) {
        auto entry = skeleton->setAnimation(0, animationName("_gethurt"), false);
        if (entry) {
            // A bug hurt while surfaced stands up again; its dive cycle walks it on.
            skeleton->setTrackCompleteListener(entry, [this](int, int) {
                const bool bug = MonsterStats::sheet(type).diving != DivingKind::None;
                status_.hurting = false;
                // Diving may have changed while the animation ran, so it is read now: a surfaced
                // bug waits, while one whose dive came due meanwhile walks on through sneaking.
                if (bug && !status_.diving) {
                    if (skeleton) skeleton->addAnimation(0, animationName("_waiting"), true);
                    return;
                }
                if (skeleton) skeleton->addAnimation(0, animationName("_walking"), true);
                if (bug) sneaking();
            });
        }
    }
    // Diving monsters are left out because their own cycle restarts them; a second walk from here
    // would move them while surfaced.
    if (status_.arrived || status_.frozen || MonsterStats::sheet(type).diving != DivingKind::None) return;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.8f),
                                    eng::CallFunc::create([this] { moveBySpeed(walkSpeedAfterHurt()); })));
}

void Monster::removeIce() {
    if (!getChildByTag(kIceTag)) return;
    removeChildByTag(kIceTag);
    // The flag is still set only if the ice animation was cut short; after a full run its callback
    // has already reported the end.
    if (status_.icePending) {
        status_.icePending = false;
        if (const auto events = events_.lock()) events->iceEnded();
    }
}

void Monster::playFrozenAnimation() {
    stopActionByTag(kWalkActionTag);
    // The pose is held until stopFrozen resumes the skeleton.
    if (skeleton) skeleton->pause();
    // An older ice picture is reported as ended before the new one starts, which keeps starts and
    // ends in pairs.
    removeIce();
    auto ice = eng::Sprite::createWithSpriteFrameName("frozen0.png");
    // Without the picture the monster is still frozen, but no ice is announced to the battle.
    if (!ice) return;
    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    auto* cache = eng::SpriteFrameCache::getInstance();
    for (int i = 0; i < 4; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "frozen%d.png", i);
        if (auto* f = cache->getSpriteFrameByName(name)) frames.emplace_back(f);
    }
    ice->setAnchorPoint({0.5f, 0});
    const float dy = type == 19 ? -20 * scaleNumber : 0;
    ice->setPosition(getContentSize().width / 2, -getContentSize().height + dy);
    addChild(ice, 1, kIceTag);
    status_.icePending = true;
    if (const auto events = events_.lock()) events->iceStarted();
    eng::RefPtr<Monster> self(this);
    // Four frames of 0.15 s take 0.6 s. The end is reported then, though the monster may stay
    // frozen much longer.
    ice->runAction(eng::Sequence::create(eng::Animate::create(eng::Animation::create(frames, 0.15f)),
                                         eng::CallFunc::create([self] {
                                             // removeIce or die may have reported the end first;
                                             // the flag prevents a second report.
                                             if (!self->status_.icePending) return;
                                             self->status_.icePending = false;
                                             if (const auto events = self->events_.lock()) events->iceEnded();
                                         })));
}

void Monster::playDizzinessAnimation() {
    if (skeleton) skeleton->setAnimation(0, qualmAnimation(type), true);
    // The walk stays stopped until stopDizzining starts it again.
    stopActionByTag(kWalkActionTag);
}

// The slow rate must already be stored in status_, because slowSpeed reads it.
void Monster::playSlowAnimation() { moveBySpeed(slowSpeed()); }
