#include "tools/autoplay/BattleBot.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/ui/MenuItem.h"
#include "hosts/desktop/HostSession.h"
#include "units/Defence.h"
#include "units/Fort.h"
#include "units/Fruit.h"
#include "units/Monster.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
/// Half the beam's width used to count what a laser would strike (a little narrower
/// than the beam, so a count is never optimistic).
constexpr float kBeamHalfWidth = 22.0f;

eng::Vec2 worldOf(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

/// A node's box in world points, with a margin.
eng::Rect worldBox(const eng::Node* node, float margin) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    const eng::Vec2 o = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    return {o.x - margin, o.y - margin, box.size.width + 2 * margin, box.size.height + 2 * margin};
}

bool shootable(const Monster& m) {
    return m.active && !m.hidden && !m.dead && m.isVisible() && m.levelData.hp > 0;
}

/// Fruits that fly slower (the chestnuts and the last mango and peach).
float fruitSpeed(int type) {
    const bool slow = (type >= 4 && type <= 7) || type == 15 || type == 19;
    return (slow ? 1250.0f : 2000.0f) * scaleNumber;
}

/// Fruit kinds whose hit reaches a diving monster (explosions around the impact).
bool reachesDivers(int type) { return type >= 8 && type <= 11; }

} // namespace

void BattleBot::reset() {
    counters_ = {};
    tracks_.clear();
    pending_.clear();
    focus_ = nullptr;
    frame_ = 0;
    idleFrames_ = 0;
    nextTutorialTap_ = nextPropTap_ = nextLaserTap_ = nextSpecialTap_ = 0;
}

void BattleBot::tap(eng::Vec2 world) {
    session_.touchBegan(world);
    session_.touchEnded(world);
    ++counters_.taps;
}

void BattleBot::update() {
    ++frame_;
    GameScene* battle = GameScene::getinstance();
    if (!battle || battle->getParent() == nullptr) return;
    observe(*battle);
    if (followTutorial(*battle)) return;
    if (!battle->inGaming || battle->gameEnded || battle->paused) return;
    if (useProps(*battle)) return;
    if (useLaser(*battle)) return;
    if (loadSpecial(*battle)) return;
    shoot(*battle);
}

// Velocities come from positions seen one frame apart, as an eye would judge them.
void BattleBot::observe(GameScene& battle) {
    for (const auto& ref : battle.monsters) {
        const Monster* m = ref.get();
        if (!m) continue;
        const eng::Vec2 p = m->getPosition();
        auto it = tracks_.find(m);
        if (it == tracks_.end() || it->second.seenFrame != frame_ - 1) {
            tracks_[m] = {p, {0, 0}, frame_};
            continue;
        }
        const eng::Vec2 v = (p - it->second.pos) / kStep;
        // A jump (rebirth, summon placement) is not a walk.
        it->second.velocity = v.length() > 400 ? eng::Vec2{0, 0} : v;
        it->second.pos = p;
        it->second.seenFrame = frame_;
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        it = it->second.seenFrame == frame_ ? std::next(it) : tracks_.erase(it);
    }
    std::erase_if(pending_,
                  [this](const Pending& p) { return p.hitFrame < frame_ || !tracks_.count(p.target); });
}

// A tutorial hand points at what the lesson wants touched: a button or a rack fruit
// next to it is pressed; a hand over the field asks for a shot, which the normal aim
// gives; a hand elsewhere (the "tap to continue" steps) is touched where it points.
bool BattleBot::followTutorial(GameScene& battle) {
    const eng::Node* hand = battle.getChildByTag(GameScene::kHandTag);
    const bool pointing = hand && hand->isVisible() && hand->getOpacity() > 0;
    // A notice card over a battle that has not started closes on a touch anywhere.
    idleFrames_ = (battle.inGaming || battle.resultShown >= 0) ? 0 : idleFrames_ + 1;
    const bool waitingCard = idleFrames_ > 5 * 60;
    if (!pointing && !waitingCard) return false;
    eng::Vec2 point{battle.winSize.width / 2, battle.winSize.height / 2};
    if (pointing) {
        point = worldOf(hand);
        std::vector<const eng::Node*> targets = {battle.frozenButton, battle.killallButton,
                                                 battle.chargeButton};
        for (const auto& f : battle.rightFruits) targets.push_back(f.get());
        const eng::Node* nearest = nullptr;
        float best = 70.0f;
        for (const eng::Node* t : targets) {
            if (!t || !t->isVisible()) continue;
            const float d = worldOf(t).distance(point);
            if (d < best) {
                best = d;
                nearest = t;
            }
        }
        if (nearest) {
            point = worldOf(nearest);
        } else if (battle.inGaming && battle.tutorialStep == 0) {
            return false; // the shooting lesson: shoot the monster in the spotlight
        }
    }
    if (frame_ < nextTutorialTap_) return true;
    nextTutorialTap_ = frame_ + 40;
    tap(point);
    ++counters_.tutorialTaps;
    return true;
}

float BattleBot::wallRatio(GameScene& battle) const {
    const auto* w = battle.getChildByTag<Defence>(GameScene::kWallTag);
    return (w && w->maxHp > 0) ? float(w->hp) / float(w->maxHp) : 1.0f;
}

int BattleBot::arrivedCount(GameScene& battle) const {
    int n = 0;
    for (const auto& m : battle.monsters) {
        if (m && shootable(*m) && m->arrived) ++n;
    }
    return n;
}

// Kill-all first when the wall is close to falling, freeze-all to buy time earlier.
bool BattleBot::useProps(GameScene& battle) {
    if (frame_ < nextPropTap_) return false;
    const float wall = wallRatio(battle);
    const int attackers = arrivedCount(battle);
    // A boss's blow can break a young wall at once: it is stopped before it lands.
    bool bossAtWall = false;
    for (const auto& m : battle.monsters) {
        bossAtWall = bossAtWall || (m && shootable(*m) && m->isBoss &&
                                    (m->arrived || m->getPositionY() - m->target.y < 30.0f * scaleNumber));
    }
    const bool critical = wall < 0.35f || (wall < 0.5f && attackers >= 3) || bossAtWall;
    const bool danger = (wall < 0.6f && attackers >= 2) || bossAtWall;
    if (critical && battle.killallButton && battle.killallCanBeEffect && Helper::getKillallNum() > 0) {
        tap(worldOf(battle.killallButton));
        ++counters_.killallUses;
        nextPropTap_ = frame_ + 60;
        return true;
    }
    if ((critical || danger) && battle.frozenButton && battle.frozenCanBeEffect &&
        Helper::getFrozenNum() > 0) {
        tap(worldOf(battle.frozenButton));
        ++counters_.freezeUses;
        nextPropTap_ = frame_ + 60;
        return true;
    }
    return false;
}

int BattleBot::beamCount(GameScene& battle, eng::Vec2 fort, eng::Vec2 dir, bool& boss) const {
    int n = 0;
    boss = false;
    for (const auto& ref : battle.monsters) {
        if (!ref || !shootable(*ref)) continue;
        const eng::Vec2 d = ref->getPosition() - fort;
        const float along = d.dot(dir);
        if (along <= 0) continue;
        const float half = ref->getContentSize().width * std::fabs(ref->getScaleX()) * 0.5f;
        if (std::fabs(d.cross(dir)) <= kBeamHalfWidth + half) {
            ++n;
            boss = boss || ref->isBoss;
        }
    }
    return n;
}

// The charge button is touched only when the bar is full (an early touch would ask for
// gems) and a shot is worth it now: the special boss, a boss in the line, or the wall in
// danger (the charge is kept for those); the laser fort hides the normal one, so the beam
// then goes at once, at the special boss or along the line that strikes most.
bool BattleBot::useLaser(GameScene& battle) {
    const auto* fort = battle.getChildByTag<Fort>(GameScene::kFortTag);
    if (!fort || frame_ < nextLaserTap_) return false;
    const eng::Node* laser = battle.getChildByTag(GameScene::kLaserFortTag);
    const eng::Vec2 origin = laser ? worldOf(laser) : worldOf(fort);
    const eng::Node* sheep = battle.getChildByTag(GameScene::kSpecialBossTag);
    int best = 0;
    bool bestBoss = false;
    eng::Vec2 bestDir{0, 1};
    for (int a = -70; a <= 70; a += 2) {
        const float rad = float(a) * 3.14159265f / 180.0f;
        const eng::Vec2 dir{std::sin(rad), std::cos(rad)};
        bool boss = false;
        const int n = beamCount(battle, origin, dir, boss);
        if (n + (boss ? 3 : 0) > best + (bestBoss ? 3 : 0)) {
            best = n;
            bestBoss = boss;
            bestDir = dir;
        }
    }
    if (!battle.jiguangReady) {
        const bool full = fort->chargeMax > 0 && fort->charge >= fort->chargeMax;
        if (!full || !battle.normalFortReady || !battle.chargeButton || !battle.chargeButton->isVisible())
            return false;
        if (laser) return false;
        const bool danger = wallRatio(battle) < 0.7f && arrivedCount(battle) > 0;
        if (!sheep && !bestBoss && !(danger && best >= 1)) return false;
        tap(worldOf(battle.chargeButton));
        ++counters_.laserCharges;
        nextLaserTap_ = frame_ + 30;
        return true;
    }
    if (!battle.jiguangShoutOver) return false;
    eng::Vec2 aim;
    if (sheep) {
        aim = worldOf(sheep);
    } else if (best >= 1) {
        aim = origin + bestDir * 320.0f;
        aim.y = std::max(aim.y, 210.0f * scaleNumber + float(offset_h));
    } else {
        return false;
    }
    if (!clearOfButtons(battle, origin, aim)) return false;
    tap(aim);
    ++counters_.laserShots;
    nextLaserTap_ = frame_ + 30;
    return true;
}

// A special fruit off cooldown is loaded when there is something to shoot it at.
bool BattleBot::loadSpecial(GameScene& battle) {
    if (frame_ < nextSpecialTap_ || !battle.normalFortReady || battle.jiguangReady) return false;
    const auto* loaded = battle.getChildByTag<Fruit>(GameScene::kLoadedFruitTag);
    if (!loaded || !loaded->ready) return false;
    if (!battle.leftFruits.empty() && battle.leftFruits.front() &&
        loaded->type != battle.leftFruits.front()->type)
        return false; // a special fruit is already loaded
    // Special fruits are kept for what the basic fruit cannot stop in time: a monster
    // of many basic hits, or one already at the wall.
    bool worthIt = false;
    for (const auto& m : battle.monsters) {
        if (!m || !shootable(*m) || m->getPositionY() > 650) continue;
        worthIt =
            worthIt || m->arrived || m->isBoss || m->levelData.hp > 8 * std::max(1, loaded->levelData.power);
    }
    if (!worthIt) return false;
    for (const auto& f : battle.rightFruits) {
        if (!f || f->cooldownLeft >= 1 || !f->isVisible()) continue;
        tap(worldOf(f.get()));
        ++counters_.specialLoads;
        nextSpecialTap_ = frame_ + 6;
        return true;
    }
    return false;
}

float BattleBot::threat(const Monster& m) const {
    // Standing at the wall beats walking; among walkers, the nearest to its stop.
    if (m.arrived) return 10000.0f + float(m.levelData.attack) - m.getPositionY() * 0.01f;
    return 5000.0f - std::max(0.0f, m.getPositionY() - m.target.y);
}

int BattleBot::pendingDamage(const Monster* m) const {
    int sum = 0;
    for (const auto& p : pending_) {
        if (p.target == m) sum += p.damage;
    }
    return sum;
}

const Monster* BattleBot::pickTarget(GameScene& battle, int damage) const {
    const auto* loaded = battle.getChildByTag<Fruit>(GameScene::kLoadedFruitTag);
    const int fruitType = loaded ? loaded->type : 0;
    const float topLimit = battle.winSize.height - 10.0f;
    const Monster* best = nullptr;
    float bestScore = -1e9f;
    for (const auto& ref : battle.monsters) {
        const Monster* m = ref.get();
        if (!m || !shootable(*m) || m->getPositionY() > topLimit) continue;
        if (m->diving && !reachesDivers(fruitType)) continue;
        if (m->levelData.hp - pendingDamage(m) <= 0) continue;
        float score = threat(*m);
        if (m == focus_) score += 150.0f; // finish what was started
        if (m->levelData.hp <= damage) score += 60.0f;
        if (score > bestScore) {
            bestScore = score;
            best = m;
        }
    }
    return best;
}

// Where the monster will be when a fruit leaving `from` now reaches it.
eng::Vec2 BattleBot::leadPoint(const Monster& m, eng::Vec2 from, float speed, float& flightTime) const {
    eng::Vec2 v{0, 0};
    if (auto it = tracks_.find(&m); it != tracks_.end()) v = it->second.velocity;
    if (m.arrived || m.frozen) v = {0, 0};
    const eng::Vec2 d = m.getPosition() - from;
    // |d + v t| = speed t  ->  (v.v - s^2) t^2 + 2 d.v t + d.d = 0
    const float a = v.dot(v) - speed * speed;
    const float b = 2.0f * d.dot(v);
    const float c = d.dot(d);
    float t = d.length() / speed;
    const float disc = b * b - 4 * a * c;
    if (disc >= 0 && a < 0) {
        const float root = (-b - std::sqrt(disc)) / (2 * a);
        if (root > 0) t = root;
    }
    flightTime = t;
    return m.getPosition() + v * t;
}

bool BattleBot::shoot(GameScene& battle) {
    if (!battle.normalFortReady || battle.jiguangReady) return false;
    const auto* loaded = battle.getChildByTag<Fruit>(GameScene::kLoadedFruitTag);
    if (!loaded || !loaded->ready) return false;
    const int damage = std::max(1, loaded->levelData.power);
    const Monster* target = pickTarget(battle, damage);
    if (!target) return false;
    const eng::Vec2 from = worldOf(loaded);
    float t = 0;
    eng::Vec2 aim = leadPoint(*target, from, fruitSpeed(loaded->type), t);
    // Taps below the fort's lowest aim height are raised to it by the game; aim inside
    // the monster's box at or above that height so the line still crosses the box.
    const float floor = 200.0f * scaleNumber + 4.0f;
    if (aim.y < floor) {
        const float top = aim.y + target->getContentSize().height * std::fabs(target->getScaleY()) * 0.5f;
        if (top < floor) return false;
        aim.y = floor;
    }
    if (!clearOfButtons(battle, from, aim)) return false;
    tap(aim);
    ++counters_.aimedShots;
    focus_ = target;
    pending_.push_back({target, frame_ + long(t * 60.0f) + 2, damage});
    return true;
}

// A tap on a HUD button would press it; any other point of the same line aims the same.
bool BattleBot::clearOfButtons(GameScene& battle, eng::Vec2 from, eng::Vec2& aim) const {
    std::vector<eng::Rect> boxes;
    for (const eng::Node* b : {static_cast<const eng::Node*>(battle.pauseButton),
                               static_cast<const eng::Node*>(battle.frozenButton),
                               static_cast<const eng::Node*>(battle.killallButton),
                               static_cast<const eng::Node*>(battle.chargeButton)}) {
        if (b && b->isVisible()) boxes.push_back(worldBox(b, 6));
    }
    const float floor = 200.0f * scaleNumber + 4.0f;
    for (float k : {1.0f, 0.85f, 0.7f, 1.2f, 0.55f, 1.45f, 0.4f}) {
        const eng::Vec2 p = from + (aim - from) * k;
        if (p.y < floor || p.y > battle.winSize.height || p.x < 0 || p.x > battle.winSize.width) continue;
        bool inside = false;
        for (const auto& r : boxes) inside = inside || r.containsPoint(p);
        if (!inside) {
            aim = p;
            return true;
        }
    }
    return false;
}
