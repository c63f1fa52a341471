// Energy from counted hits, the charge button, the laser fort and its beam, and the
// special boss's bonus.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "app/ProfileKeys.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/ProgressFromTo.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/MenuItemSprite.h"
#include "units/Fort.h"
#include "units/UnitFx.h"

namespace {
// Counted hits build up run_.energy, which updateEnergyProgress copies into the fort's
// whole-number charge and shows on the bar, with a flashing frame once full. chargeAll spends a
// full bar or gems and starts the swap: preparejiguagn shrinks the normal fort, showJiguangPaotai
// brings the laser fort, and setJiguangready opens it for a shot. shoutJiguang strikes the field
// at once and empties the energy; the end of its animation brings the normal fort back. The flags
// normalFortReady, jiguangReady and jiguangShoutOver in run_ keep these stages apart, so their
// order matters.
constexpr const char* kEnergyKey = Keys::kLaserEnergy;
// Tags for the bar's fill and the frame's flash, so that each can be found and stopped without
// touching other actions on its node.
constexpr int kBarAction = 79, kFlashAction = 80;
// Height of the laser fort's anchor as a share of its picture. beamBox uses the rest, 1 - 0.4796 =
// 0.5204, as the distance from the anchor to the top, so the two numbers must change together.
constexpr float kLaserAnchorY = 0.4796f;

// The normal fort's parts: base, fort, top and the loaded fruit.
constexpr int kFortParts[4] = {GameScene::kFortBaseTag, GameScene::kFortTag, GameScene::kFortTopTag,
                               GameScene::kLoadedFruitTag};

// Makes two sprites from one file because a node can have only one parent. A null item, another
// kind of button or an image that fails to load leaves the button as it was.
void setChargeImages(eng::MenuItem* item, const char* file) {
    auto* button = dynamic_cast<eng::MenuItemSprite*>(item);
    if (!button) return;
    auto normal = eng::Sprite::create(file);
    auto pressed = eng::Sprite::create(file);
    if (!normal || !pressed) return;
    pressed->setScale(0.9f);
    button->setNormalImage(normal);
    button->setSelectedImage(pressed);
}

// The bar frame stops flashing and shows its empty image.
void restFrame(const eng::Node* scene) {
    if (auto* frame = scene->getChildByTag<eng::Sprite>(GameScene::kEnergyFrameTag)) {
        frame->stopActionByTag(kFlashAction);
        // Stopping the flash leaves whichever picture it had reached, so the empty one is put back
        // by hand.
        frame->setTexture("game/energy_empty.png");
    }
}

VECTOR2 vec(eng::Vec2 p) { return {p.x, p.y}; }

// `drops` is the number of sprites of each kind; `coins` and `gems` are totals for the whole
// bonus, not amounts per sprite.
struct Bonus {
    int drops, coins, gems;
};

// Outside the lesson r runs from 0 to 99, which gives the five rows chances of 50, 40, 7, 2 and 1
// percent. A roll of 93, for example, passes the first two tests and yields 6 drops of each kind
// worth 100 coins and 10 gems.
Bonus rollBonus(bool lesson) {
    if (lesson) return {1, 0, 1};
    const long r = lrand48() % 100;
    if (r <= 49) return {2, 20, 2};
    if (r <= 89) return {4, 50, 5};
    if (r <= 96) return {6, 100, 10};
    if (r <= 98) return {10, 200, 20};
    return {15, 500, 50};
}
}

// ---- energy --------------------------------------------------------------------------

// Float division: the integer quotient would be 0 on every level.
float GameScene::energyIncrement() const { return 50.0f / static_cast<float>((run_.currentLevel + 19) * 2); }

float GameScene::getShotnum() { return eng::SettingsStore::getInstance()->getFloat(kEnergyKey, 0); }

// addShotnum changes only the value in memory; the stored one moves when this is called, as after
// a paid charge and after a laser shot.
void GameScene::setshotnum() { eng::SettingsStore::getInstance()->setFloat(kEnergyKey, run_.energy); }

float GameScene::addShotnum() {
    // The sum keeps its fraction: at level index 0 a hit adds 50 / 38, about 1.32, so three hits
    // give about 3.95.
    run_.energy += energyIncrement();
    return run_.energy;
}

// The running action itself is the state, so stopping it in restFrame is enough to make this
// false; there is no separate flag to keep in step.
bool GameScene::energyFrameFlashing() const {
    const auto* frame = getChildByTag(kEnergyFrameTag);
    return frame && frame->getActionByTag(kFlashAction);
}

void GameScene::updateEnergyProgress() {
    addShotnum();
    float b = 0;
    if (Fort* f = fort()) {
        // The fraction is cut off, so 3.95 energy shows as charge 3. The charge is rebuilt from
        // run_.energy on every call, and a value written only to the fort would be lost here.
        f->charge = static_cast<int>(run_.energy);
        // A maximum of 0 would divide by zero, so b then stays 0. The upper limit of 1 covers
        // energy gathered beyond a full bar.
        if (f->chargeMax > 0)
            b = std::min(1.0f, static_cast<float>(f->charge) / static_cast<float>(f->chargeMax));
    }
    if (auto* bar = getChildByTag<eng::ProgressTimer>(kEnergyBarTag)) {
        // Starts from what the bar shows now, so a fill cut short by the next hit goes on without
        // a jump.
        const float from = bar->getPercentage(), to = b * 100;
        bar->stopActionByTag(kBarAction);
        // A fall from full to exactly 0 takes a second; any other change takes 0.2 seconds,
        // including a fall to a small remainder.
        auto fill = eng::ProgressFromTo::create(from >= 100 && to <= 0 ? 1.0f : 0.2f, from, to);
        fill->setTag(kBarAction);
        bar->runAction(fill);
    }
    // The last test keeps further hits on a full bar from stacking a second flash on the frame.
    // The first and third keep the full look from starting while the forts are being swapped or
    // the laser fort stands.
    if (!run_.normalFortReady || b < 1 || getChildByTag(kLaserFortTag) || energyFrameFlashing()) return;
    setChargeImages(hud_.chargeButton, "game/btn_charge_over.png");
    auto* frame = getChildByTag<eng::Sprite>(kEnergyFrameTag);
    if (!frame) return;
    if (!energyFlash_) {
        energyFlash_ = eng::Animation::create(std::vector<eng::RefPtr<eng::SpriteFrame>>{}, 0.1f);
        energyFlash_->addSpriteFrameWithFile("game/energy_empty.png");
        energyFlash_->addSpriteFrameWithFile("game/energy_empty1.png");
    }
    if (auto animate = eng::Animate::create(energyFlash_)) {
        auto flash = eng::RepeatForever::create(animate);
        flash->setTag(kFlashAction);
        frame->runAction(flash);
    }
}

// Only the look is reset: run_.energy and the fort's charge stay, so a bar that is still full gets
// its flash back at the next updateEnergyProgress.
void GameScene::endFightRun() {
    creditDropsInFlight();
    restFrame(this);
    if (!hud_.chargeButton) return;
    setChargeImages(hud_.chargeButton, "game/btn_charge.png");
    hud_.chargeButton->setVisible(true);
}

// ---- the charge button ---------------------------------------------------------------

bool GameScene::laserLesson() const {
    // Becomes false as soon as specialBossBonus removes the boss, even though the step is still 8.
    // Callers therefore have to ask before that removal.
    return run_.isTutorialLevel && run_.tutorialStep == 8 && getChildByTag(kSpecialBossTag) != nullptr;
}

void GameScene::chargeAll(eng::Ref*) {
    const bool lesson = laserLesson();
    if (run_.isTutorialLevel && !lesson) return;
    UnitFx::playEffect(effect_click);
    // Only from a settled normal fort: a charge while the fort comes back would leave
    // both forts half shown.
    if (!run_.normalFortReady || run_.jiguangReady || run_.gameEnded) return;
    Fort* f = fort();
    if (!f) return;
    // Holds the answer taken at the start of the press, so the spotlight and the hand are cleared
    // only when this press belonged to the lesson.
    auto endLesson = [this, lesson] {
        if (!lesson) return;
        if (hud_.clipNode) {
            hud_.clipNode->setVisible(false);
            hud_.clipNode->endMyStencil();
        }
        if (auto* hand = getChildByTag(kHandTag)) hand->setVisible(false);
    };
    // A bar filled by hits costs no gems.
    if (f->charge >= f->chargeMax) {
        if (hud_.chargeButton) hud_.chargeButton->setVisible(false);
        preparejiguagn();
        endLesson();
        return;
    }
    // The price is 10 gems, so 9 or fewer cannot pay it. The press then ends in a purchase request
    // and the fort stays as it is.
    if (Helper::getGemNum() <= 9 && !lesson) {
        requestPurchase('6', 0, 0, true);
        return;
    }
    if (!lesson) updateGem(nullptr, -10);
    f->charge = f->chargeMax;
    // The energy must be raised with the charge, because updateEnergyProgress recomputes the
    // charge from it: with energy left at 12, a charge of 100 would drop back to about 13.
    run_.energy = static_cast<float>(f->chargeMax);
    setshotnum();
    // Has to run before preparejiguagn, which clears normalFortReady; after that the full bar
    // would no longer start its flash.
    updateEnergyProgress();
    if (hud_.chargeButton) hud_.chargeButton->setVisible(false);
    preparejiguagn();
    endLesson();
}

// ---- the laser fort comes and goes ---------------------------------------------------

void GameScene::preparejiguagn() {
    // Cleared before anything moves, so a second press is refused during the time before
    // jiguangReady is set.
    run_.normalFortReady = false;
    for (int tag : kFortParts) {
        if (auto* part = getChildByTag(tag)) {
            // Ends a grow or shrink still running on the part, as two scale actions would pull
            // against each other.
            part->stopActionByTag(kFightAction);
            auto shrink = eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.1f), eng::Hide::create());
            shrink->setTag(kFightAction);
            part->runAction(shrink);
        }
    }
    // Equals the length of the shrink, so the laser fort appears just as the old parts are hidden.
    runLater(0.2f, [this] { showJiguangPaotai(); });
}

void GameScene::showJiguangPaotai() {
    UnitFx::playEffect(effect_changetolaser);
    removeChildByTag(kLaserFortTag);
    auto laser = eng::Sprite::createWithSpriteFrameName("jiguangpaotai.png");
    if (!laser) {
        eng::log("battle: no laser fort frame");
        // An empty sprite keeps the sequence alive: without a node setJiguangready would not run
        // and the normal fort would stay hidden.
        laser = eng::Sprite::create();
    }
    laser->setAnchorPoint({0.5f, kLaserAnchorY});
    laser->setPosition(winSize_.width * 0.5f, 140 * scaleNumber + static_cast<float>(offset_h));
    addChild(laser, 55, kLaserFortTag);
    if (auto glow = eng::Sprite::createWithSpriteFrameName("jiguang0.png")) {
        const eng::Size sz = laser->getContentSize();
        glow->setPosition(0.5f * sz.width, 0.85f * sz.height);
        laser->addChild(glow);
        std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
        for (int i = 0; i < 4; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "jiguang%d.png", i);
            // A missing frame is left out and the glow runs with fewer pictures.
            if (auto* fr = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                frames.emplace_back(fr);
        }
        if (auto animate = eng::Animate::create(eng::Animation::create(frames, 0.1f)))
            glow->runAction(eng::RepeatForever::create(animate));
    }
    laser->setScale(0.1f);
    // Ready only once fully grown, about 0.4 seconds after the press: 0.2 for the shrink and 0.2
    // here.
    laser->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f),
                                           eng::CallFunc::create([this] { setJiguangready(); })));
}

// Shows the charge button again before the normal fort is back; chargeAll still refuses a charge
// until setNormalFortReady. The flags are reset even without a button.
void GameScene::setJiguangshoutOver() {
    run_.jiguangReady = false;
    run_.jiguangShoutOver = true;
    if (!hud_.chargeButton) return;
    setChargeImages(hud_.chargeButton, "game/btn_charge.png");
    hud_.chargeButton->setVisible(true);
}

void GameScene::showNormalFort() {
    run_.normalFortReady = false;
    removeChildByTag(kLaserFortTag);
    for (int tag : kFortParts) {
        if (auto* part = getChildByTag(tag)) {
            part->stopActionByTag(kFightAction);
            // Undoes the Hide that ended the shrink in preparejiguagn.
            part->setVisible(true);
            // The loaded fruit rests at half size, unlike the fort's parts.
            auto grow = eng::ScaleTo::create(0.3f, tag == kLoadedFruitTag ? 0.5f : 1.0f);
            grow->setTag(kFightAction);
            part->runAction(grow);
        }
    }
    runLater(0.3f, [this] { setNormalFortReady(); });
}

// ---- the beam ------------------------------------------------------------------------

OBB GameScene::sceneBox(const eng::Node* node) const {
    // Each corner goes through world space on its own, so a turned or scaled node gives a turned
    // or scaled box. The corners run bottom left, bottom right, top right, top left, the order
    // beamBox keeps too.
    const eng::Size sz = node->getContentSize();
    auto at = [this, node](float x, float y) {
        return vec(convertToNodeSpace(node->convertToWorldSpace({x, y})));
    };
    return OBB(at(0, 0), at(sz.width, 0), at(sz.width, sz.height), at(0, sz.height));
}

OBB GameScene::beamBox(float theta) const {
    const auto* laser = getChildByTag(kLaserFortTag);
    const auto* base = laser ? laser->getChildByTag(kBeamTag) : nullptr;
    // The sizes come from the beam's sprites, so shoutJiguang has to add them before it asks for
    // the box.
    if (!base) return {};
    const eng::Node* segment = base->getChildren().empty() ? nullptr : base->getChildren().front().get();
    const float baseH = base->getContentSize().height, segH = segment ? segment->getContentSize().height : 0;
    // The 7 must match the number of segments shoutJiguang stacks. With a base 40 high and
    // segments of 100 the beam is 740 long.
    const float L = baseH + 7 * segH, W = base->getContentSize().width;
    // The angle is measured from straight up: theta 0 gives along (0, 1) and across (1, 0), and a
    // positive theta leans right.
    const eng::Vec2 along(std::sin(theta), std::cos(theta)), across(std::cos(theta), -std::sin(theta));
    // The base is centred on the fort's top edge, so the beam starts half a base below it. For a
    // fort 200 high with the lengths above, the centre lies 104.08 + 370 - 20 = 454.08 from the
    // anchor.
    const eng::Vec2 c =
        laser->getPosition() + along * (0.5204f * laser->getContentSize().height + L / 2 - baseH / 2);
    const eng::Vec2 l = along * (L / 2), w = across * (W / 2);
    return OBB(vec(c - l - w), vec(c - l + w), vec(c + l + w), vec(c + l - w));
}

void GameScene::shoutJiguang(float slope) {
    auto* laser = getChildByTag(kLaserFortTag);
    if (!laser) return;
    UnitFx::playEffect(effect_laser);
    run_.jiguangShoutOver = false;
    // The slope is sideways over upward, so 1 means 45 degrees to the right. Only the hit area
    // uses this angle; the drawn beam follows the laser fort's own rotation, which the caller must
    // have set to match.
    const float theta = std::atan(slope);
    laser->removeChildByTag(kBeamTag);
    auto base = eng::Sprite::createWithSpriteFrameName("light0.png");
    if (!base) base = eng::Sprite::create();
    const eng::Size fortSz = laser->getContentSize(), baseSz = base->getContentSize();
    base->setPosition(0.5f * fortSz.width, fortSz.height);
    laser->addChild(base, -1, kBeamTag);
    // Builds new actions on each call, since one action object cannot run on several sprites. The
    // pulse lasts 0.56 seconds, and with the 0.4 second ending the beam is gone after 0.96.
    auto pulse = [] {
        return std::vector<eng::RefPtr<eng::FiniteTimeAction>>{
            eng::FadeTo::create(0.08f, 150), eng::FadeTo::create(0.08f, 255), eng::Blink::create(0.4f, 4)};
    };
    for (int i = 0; i < 7; ++i) {
        auto segment = eng::Sprite::createWithSpriteFrameName("light1.png");
        if (!segment) break;
        segment->setAnchorPoint({0.5f, 0});
        segment->setPosition(0.5f * baseSz.width,
                             baseSz.height + static_cast<float>(i) * segment->getContentSize().height);
        base->addChild(segment);
        auto steps = pulse();
        steps.push_back(eng::FadeOut::create(0.4f));
        segment->runAction(eng::Sequence::create(steps));
    }
    auto steps = pulse();
    steps.push_back(eng::Spawn::create(eng::ScaleTo::create(0.2f, 0.01f, 1.0f), eng::FadeOut::create(0.4f)));
    eng::Node* beam = base;
    // The beam goes before its parent, the laser fort, so no node is freed inside its own step.
    steps.push_back(eng::CallFunc::create([this, beam] {
        setJiguangshoutOver();
        beam->removeFromParent(true);
        showNormalFort();
    }));
    base->runAction(eng::Sequence::create(steps));

    const OBB beamArea = beamBox(theta);
    // Keeps the monster list unchanged while hits kill or summon; the field is settled when this
    // goes out of scope at the end of the method, after the bonus and the energy reset.
    FieldWalk walk(*this);
    const MonsterList& field = field_.monsters;
    for (size_t i = field.size(); i-- > 0;) {
        Monster* m = field[i];
        if (!m) break;
        if (m->status().hidden || m->status().dead) continue;
        if (beamArea.isCollidWithOBB(sceneBox(m))) m->beAttack(22, 99999, 1.0f);
    }
    if (eng::Node* boss = getChildByTag(kSpecialBossTag)) {
        // In the lesson the boss counts as hit wherever the beam points.
        if (laserLesson() || beamArea.isCollidWithOBB(sceneBox(boss))) specialBossBonus(boss);
    }
    restFrame(this);
    // Emptied before updateEnergyProgress, which works from this value and adds one increment to
    // it. The stored energy is therefore exactly 0.
    run_.energy = 0;
    setshotnum();
    if (Fort* f = fort()) f->charge = 0;
    updateEnergyProgress();
}

// The bonus scatters around the boss; only the last drop of a kind carries the amount.
void GameScene::specialBossBonus(eng::Node* boss) {
    // Holds the boss until the method ends, because removing it from the scene below could
    // otherwise free it.
    eng::RefPtr<eng::Node> keep(boss);
    const Bonus bonus = rollBonus(laserLesson());
    const float s = scaleNumber, bx = boss->getPositionX(), by = boss->getPositionY();
    auto scatter = [&](bool gem) {
        for (int j = 0; j < bonus.drops; ++j) {
            // Later drops spread wider: at scale 1 the first lands between -7.5 and +6.5 of the
            // boss on each axis, the fourth between -30 and +29.
            const float spread = 7.5f * static_cast<float>(j + 1) * s;
            const long span = 15 * (j + 1);
            const float x = bx - spread + static_cast<float>(lrand48() % span) * s;
            const float y = by - spread + static_cast<float>(lrand48() % span) * s;
            const bool last = j == bonus.drops - 1;
            if (gem) createGems(last ? bonus.gems : 0, x, y);
            else createCoins(last ? bonus.coins : 0, x, y);
        }
    };
    scatter(false);
    scatter(true);
    UnitFx::playEffect(effect_bossdrop);
    // Only the boss's own leave is cancelled: a pending result or tutorial step stays.
    stopActionByTag(kBossLeaveAction);
    removeChildByTag(kSpecialBossTag);
    removeChildByTag(kSpecialCaptionTag);
    storeTaskData("T5", 1);
    keepPendingVictory();
}

// A cleared last wave whose result is neither shown nor on its way gets it again.
void GameScene::keepPendingVictory() {
    // A wave index equal to the count means the last wave is over: with 10 waves the indices on
    // the field are 0 to 9. A result of 0 or 1 has already been shown.
    if (!run_.gameEnded || run_.waveIndex < run_.waveCount || run_.resultShown >= 0 ||
        getChildByTag(kResultTag))
        return;
    // A delayed step already waiting is taken as the result on its way, which avoids scheduling
    // the victory twice.
    if (getActionByTag(kRunDelayAction)) return;
    runLater(0.8f, [this] { showGameOver(true); });
}

// Writes every key whatever is on the field: without a laser fort or bar the values fall back to
// false and 0, and without a boss to null.
void GameScene::dumpLaser(nlohmann::json& out) const {
    const auto* laser = getChildByTag(kLaserFortTag);
    const auto* bar = getChildByTag<eng::ProgressTimer>(kEnergyBarTag);
    out["energyIncrement"] = energyIncrement();
    out["energyPercent"] = bar ? bar->getPercentage() : 0.0f;
    out["energyFrameFlashing"] = energyFrameFlashing();
    out["chargeButtonVisible"] = hud_.chargeButton && hud_.chargeButton->isVisible();
    if (const auto* boss = getChildByTag(kSpecialBossTag))
        out["specialBoss"] = {boss->getPositionX(), boss->getPositionY()};
    else out["specialBoss"] = nullptr;
    out["laser"] = {{"present", laser != nullptr},
                    {"rotation", laser ? laser->getRotation() : 0.0f},
                    {"beam", laser && laser->getChildByTag(kBeamTag)}};
}
