/*
 * Takes a monster from creation through its show-up and walk to its attacks on the wall.
 * isAttacking starts a clock that reveals it, showUpLogic starts the walk and a position check,
 * and moveLogic swaps that check for an attack clock on arrival. Every blow, direct or by
 * projectile, ends in attackBase, which reports it to the battle. The steps are named timers, and
 * each stage unschedules its own before the next takes over.
 */
#include "units/Monster.h"

#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "data/MonsterStats.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "units/UnitFx.h"

namespace {
constexpr const char* kBodyImage = "pengzhuang.png";
}

eng::RefPtr<Monster> Monster::createWithFile(int t, int levelIndex, bool boss) {
    eng::RefPtr<Monster> m = eng::makeRef<Monster>();
    if (!m->initWithFile(kBodyImage)) {
        // An empty body of the picture's size keeps the monster in the battle.
        eng::log("Monster: no picture %s", kBodyImage);
        if (!m->init()) return nullptr;
        m->setContentSize({50, 50});
    }
    m->monsterInit(t, levelIndex, boss);
    return m;
}

eng::RefPtr<Monster> Monster::createWithFrameName(int t, int levelIndex, bool boss) {
    auto* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBodyImage);
    eng::RefPtr<Monster> m = eng::makeRef<Monster>();
    // No empty body is made here, so a missing frame gives null.
    if (!frame || !m->initWithSpriteFrame(frame)) return nullptr;
    m->monsterInit(t, levelIndex, boss);
    return m;
}

Monster::~Monster() = default;

void Monster::monsterInit(int t, int levelIndex, bool boss) {
    // Starting from a fresh status clears old effects; the charges from the sheet must therefore
    // be set after this.
    status_ = MonsterStatus{};
    isBoss = boss;
    type = MonsterStats::clampType(t);
    MonsterStats::set_mo_level_data(&levelData, type, levelIndex, boss);
    if (boss) setScale(2.0f);
    char base[48];
    // Files are numbered from 0 within a kind but animations from 1: type 6 loads the file ending
    // in 2 and plays names numbered 3.
    std::snprintf(base, sizeof base, "monster/%s%d", MonsterStats::kindWord(type), type % 4);
    createSkeleton(std::string(base) + ".json", std::string(base) + ".atlas", 1.0f, false);
    rebornDone = false;
    const MonsterSheet& sheet = MonsterStats::sheet(type);
    status_.blockCharges = sheet.block;
    status_.eatCharges = sheet.eat;
    status_.meteorTargets = sheet.meteors;
    status_.diving = sheet.diving != DivingKind::None;
    // Taken after the level data is filled in, as the full mark the health bar is measured
    // against.
    maxHp = levelData.hp;
}

// The rebirth skeleton's listener differs from the first one only in its projectile.
void Monster::createSkeleton(const std::string& json, const std::string& atlas, float scale,
                             bool rebirthVariant) {
    // A second call replaces the skeleton, so the old one has to leave the node first.
    if (skeleton) skeleton->removeFromParent();
    skeleton = eng::SkeletonAnimation::create(json, atlas, scale);
    if (!skeleton) return;
    skeleton->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // The listener captures a bare this: a counted reference would let monster and skeleton keep
    // each other alive.
    skeleton->setEventListener([this, rebirthVariant](int track, const eng::SpineEvent& e) {
        eng::log("%d event: %s, %d, %f, %s", track, e.name.c_str(), e.intValue,
                 static_cast<double>(e.floatValue), e.stringValue.c_str());
        // The attack animation decides when the shot leaves. With no skeleton, no event comes and
        // no projectile is fired.
        if (e.name == "remoteattack") fireProjectile(rebirthVariant);
    });
    addChild(skeleton);
}

void Monster::fireProjectile(bool rebirthVariant) {
    char name[48];
    std::snprintf(name, sizeof name, "monster/monsterbullet%d.png", type);
    auto shot = eng::Sprite::create(name);
    eng::Node* field = getParent();
    // Without a picture or a parent the blow is lost too, because the damage is dealt at the end
    // of the flight.
    if (!shot || !field) return;
    shot->setPosition(getPositionX(), getPositionY() - 10 * scaleNumber);
    // The shot is a child of the field, so it does not inherit the boss's own scale.
    if (isBoss && !rebirthVariant) shot->setScale(2.0f);
    field->addChild(shot, rebirthVariant ? 1 : 53, BattleEvents::kProjectileTag);
    const float endY = rebirthVariant ? 248.0f : 200 * scaleNumber;
    // The shot strikes even when its shooter has died meanwhile: it holds the shooter.
    eng::RefPtr<Monster> shooter(this);
    // The flight takes 2 seconds whatever the distance; the blow lands first, then the shot
    // removes itself.
    shot->runAction(eng::Sequence::create(eng::MoveTo::create(2.0f, {getPositionX(), endY}),
                                          eng::CallFunc::create([shooter] { shooter->attackBase(); }),
                                          eng::RemoveSelf::create()));
}

// The body size has to be set before the bar is built, because bodyHeight places it.
void Monster::setBottomY() {
    const MonsterSheet& sheet = MonsterStats::sheet(type);
    bodyWidth = static_cast<float>(sheet.bodyWidth) * (isBoss ? 2.0f : 1.0f);
    bodyHeight = static_cast<float>(sheet.bodyHeight) * (isBoss ? 2.0f : 1.0f);
    buildHealthBar();
}

// The empty bar and its fill sit on top of the body, both hidden until a hit shows them.
void Monster::buildHealthBar() {
    // In the monster's own space: a content height of 50 and a bodyHeight of 80 put the bar at 25
    // + 40 = 65.
    const eng::Vec2 at(getContentSize().width / 2, getContentSize().height / 2 + bodyHeight / 2);
    if (auto empty = eng::Sprite::create("game/mo_blood_empty.png")) {
        empty->setPosition(at);
        empty->setVisible(false);
        addChild(empty, 2, kBloodEmptyTag);
    }
    if (auto fullSprite = eng::Sprite::create("game/mo_blood_full.png")) {
        auto fill = eng::ProgressTimer::create(fullSprite);
        fill->setType(eng::ProgressTimer::Type::Bar);
        // Midpoint and change rate together make the fill shrink sideways towards its left end.
        fill->setMidpoint({0, 0});
        fill->setBarChangeRate({1, 0});
        fill->setPercentage(100);
        fill->setPosition(at);
        fill->setVisible(false);
        addChild(fill, 3, kBloodFillTag);
    }
}

void Monster::isAttacking() {
    schedule([this](float dt) { showUpLogic(dt); }, "showUpLogic", 0.9f);
}

void Monster::showUpLogic(float) {
    // The check comes before the count, so showDelay 0 shows the monster on the first tick and
    // showDelay 2 on the third, about 2.7 seconds in.
    if (status_.showTicks >= showDelay) {
        setVisible(true);
        status_.hidden = false;
        status_.active = true;
        moveBySpeed(37);
        unschedule("showUpLogic");
        const auto events = events_.lock();
        // When the battle says monsters do not attack, the arrival check is not started here: the
        // monster walks to its target but no attack clock follows. A monster without a battle gets
        // the check.
        if (!events || events->monstersAttack())
            schedule([this](float dt) { moveLogic(dt); }, "moveLogic", 0.05f);
        if (MonsterStats::sheet(type).diving == DivingKind::Cycle) {
            status_.diving = true;
            schedule([this](float dt) { sneakingLogic(dt); }, "sneakingLogic", 3.0f);
        }
        playShowupAnimation();
        playMoveAnimation();
        // Told last, when the monster is already visible, active and walking.
        if (events) events->monsterShownUp(*this);
    }
    status_.showTicks += 1;
}

void Monster::moveBySpeed(int speed) {
    // This returns before the old walk is stopped, so a speed of 0 or less leaves a current walk
    // running and is not divided by.
    if (status_.frozen || status_.arrived || speed <= 0) return;
    // Two walks at once would both set the position, so the old one goes first.
    stopActionByTag(kWalkActionTag);
    // Time comes from the vertical distance alone: 185 points at speed 37 take 5 seconds.
    const float duration = std::fabs(target.y - getPositionY()) / static_cast<float>(speed);
    auto walk = eng::MoveTo::create(duration, target);
    walk->setTag(kWalkActionTag);
    runAction(walk);
}

void Monster::moveLogic(float) {
    // Monsters walk down, and whole points are compared: 200.7 against a target of 200.2 already
    // counts as arrived.
    if (static_cast<int>(getPositionY()) > static_cast<int>(target.y)) return;
    status_.arrived = true;
    unschedule("moveLogic");
    startAttackClock();
    // The walk may have a fraction of a point left; it is stopped so that it cannot move the
    // monster off the position set next.
    stopActionByTag(kWalkActionTag);
    setPositionY(static_cast<float>(static_cast<int>(target.y)));
}

// The sheet gives the type one behaviour at the wall, and its timer repeats at the type's attack
// interval.
void Monster::startAttackClock() {
    const MonsterSheet& sheet = MonsterStats::sheet(type);
    const float interval = static_cast<float>(sheet.attackInterval);
    switch (sheet.atWall) {
    case WallBehaviour::Projectile:
        schedule([this](float dt) { remoteAttacking(dt); }, "remoteAttacking", interval);
        break;
    case WallBehaviour::Summon:
        schedule([this](float dt) { callMonsterBase(dt); }, "callMonsterBase", interval);
        break;
    case WallBehaviour::Blow: schedule([this](float dt) { attacking(dt); }, "attacking", interval); break;
    }
}

void Monster::attacking(float) {
    // The timer keeps running, so a frozen or dizzy monster loses this blow rather than delaying
    // it.
    if (status_.frozen || status_.dizzy) return;
    UnitFx::playEffect(effect_attack);
    playAttackAnimation();
    attackBase();
}

// Deals no damage itself: the animation's event fires the projectile, and its arrival calls
// attackBase.
void Monster::remoteAttacking(float) { playAttackAnimation(); }

void Monster::attackBase() {
    // Keeps the monster alive through the call, whatever the battle does with it in response.
    eng::RefPtr<Monster> keep(this);
    if (const auto events = events_.lock()) events->wallStruck(static_cast<float>(levelData.attack), *this);
}

std::string Monster::animationName(int type, const char* suffix) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%d%s", MonsterStats::kindWord(type), type % 4 + 1, suffix);
    return name;
}

// Type 2 is third in its kind like these four, yet it does have an attack animation.
bool Monster::hasAttackAnimation(int type) { return !(type == 6 || type == 10 || type == 14 || type == 18); }

const char* Monster::biteAnimation(int type) {
    return type == 4 ? "boar1_bite" : type == 5 ? "boar2_bite" : type == 7 ? "boar4_bite" : nullptr;
}

const char* Monster::callAnimation(int type) {
    static const char* calls[5] = {"ball3_call", "boar3_call", "octopus3_call", "bug3_call", "ghost3_call"};
    // Four types share a kind, so type 10 gives index 2, "octopus3_call"; a type outside 0-19
    // gives null.
    return type >= 0 && type < 20 ? calls[type / 4] : nullptr;
}

std::string Monster::qualmAnimation(int type) {
    // Type 4 breaks the usual prefix and suffix pattern, so ask here rather than through
    // animationName.
    return type == 4 ? std::string("boa1r_qualm") : animationName(type, "_qualm");
}

// Uses the same helpers as the play methods, so a renamed animation changes in both places. The
// type must be within 0-19, since a null call name cannot become a string.
std::vector<std::string> Monster::animationsAskedFor(int type) {
    std::vector<std::string> names = {animationName(type, "_walking"), animationName(type, "_gethurt"),
                                      qualmAnimation(type)};
    const MonsterSheet& sheet = MonsterStats::sheet(type);
    if (hasAttackAnimation(type)) names.push_back(animationName(type, "_attack"));
    if (const char* bite = biteAnimation(type)) names.push_back(bite);
    if (sheet.atWall == WallBehaviour::Summon) names.push_back(callAnimation(type));
    if (sheet.diving != DivingKind::None) names.push_back(animationName(type, "_waiting"));
    return names;
}

void Monster::playMoveAnimation() {
    if (skeleton) skeleton->setAnimation(0, animationName("_walking"), true);
}

void Monster::playAttackAnimation() {
    if (skeleton && hasAttackAnimation(type)) skeleton->setAnimation(0, animationName("_attack"), false);
}

void Monster::playShowupAnimation() {
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    UnitFx::addParticle(this, "lizixiaoguo/appearsankaixingxing.plist", centre);
    UnitFx::addParticle(this, "lizixiaoguo/appearxingxing.plist", centre);
    UnitFx::addParticle(this, "lizixiaoguo/appearyuanquan.plist", centre);
}

void Monster::updatebloodprogress() {
    auto* fill = getChildByTag<eng::ProgressTimer>(kBloodFillTag);
    // There is no bar until setBottomY has run.
    if (!fill) return;
    // For example, 30 of 120 hit points give 25 percent.
    const float percent = maxHp > 0 ? static_cast<float>(levelData.hp) / static_cast<float>(maxHp) * 100 : 0;
    fill->setPercentage(percent);
    for (eng::Node* bar : {getChildByTag(kBloodEmptyTag), static_cast<eng::Node*>(fill)}) {
        if (!bar) continue;
        bar->setVisible(true);
        // Cancels the pending hide, so the bar stays up until 1 second after the latest update.
        bar->stopAllActions();
        bar->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::Hide::create()));
    }
}
