#include "tools/autoplay/BattleBot.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "data/FruitStats.h"
#include "data/MonsterStats.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
/// Half the beam's width used to count what a laser would strike (a little narrower
/// than the beam, so a count is never optimistic).
constexpr float kBeamHalfWidth = 22.0f;

/// Fruits that fly slower (the chestnuts and the last mango and peach).
float fruitSpeed(int type) { return (FruitStats::skill(type).slowFlight ? 1250.0f : 2000.0f) * scaleNumber; }

/// The share of its hit points a ghost comes back with, as a player learns it.
float rebirthShare(int type) {
    const int percent = MonsterStats::sheet(type).rebornAtPercent;
    return percent > 0 ? static_cast<float>(percent) / 100.0f : 1.0f;
}

} // namespace

void BattleBot::reset() {
    counters_ = {};
    view_.reset();
    seen_ = {};
    memory_.clear();
    pending_.clear();
    focus_ = aimTarget_ = 0;
    aimReadyFrame_ = 0;
    frame_ = 0;
    idleFrames_ = 0;
    nextTutorialTap_ = nextPropTap_ = nextLaserTap_ = nextSpecialTap_ = 0;
    propNoticed_ = laserNoticed_ = -1;
}

void BattleBot::tap(eng::Vec2 world, bool aimed) {
    finger_.tap(world, aimed);
    ++counters_.taps;
}

bool BattleBot::reacted(bool condition, long& since) const {
    if (!condition) {
        since = -1;
        return false;
    }
    if (since < 0) since = frame_;
    return frame_ - since >= limits_.reactionSteps();
}

void BattleBot::update() {
    ++frame_;
    seen_ = view_.look();
    if (!seen_.present) return;
    observe();
    if (seen_.pauseLayer) {
        // A stray tap opened the pause layer: it is closed again.
        if (!seen_.resultShown && seen_.pauseContinue.visible && mayTap()) {
            tap(seen_.pauseContinue.centre(), false);
            ++counters_.resumeTaps;
        }
        return;
    }
    if (followTutorial()) return;
    if (!seen_.running) return;
    if (!mayTap()) return;
    if (useProps()) return;
    if (useLaser()) return;
    if (loadSpecial()) return;
    shoot();
}

// Velocities come from positions seen one frame apart, as an eye would judge them; a
// health bar that is up shows how much is left.
void BattleBot::observe() {
    for (const SeenMonster& m : seen_.monsters) {
        auto [it, added] = memory_.try_emplace(m.id);
        Memory& mem = it->second;
        if (added) {
            mem.firstFrame = frame_;
            mem.hpFactor = finger_.random().factor(limits_.hpError);
            mem.leadFactor = finger_.random().factor(limits_.speedError);
        }
        if (m.reborn && !mem.reborn) {
            mem.reborn = true;
            mem.fraction = rebirthShare(m.type);
        }
        if (m.barShown >= 0) mem.fraction = m.barShown;
        if (added || mem.seenFrame != frame_ - 1) {
            mem.pos = m.pos;
            mem.velocity = {0, 0};
            mem.seenFrame = frame_;
            continue;
        }
        const eng::Vec2 v = (m.pos - mem.pos) / kStep;
        // A jump (rebirth, summon placement) is not a walk.
        mem.velocity = v.length() > 400 ? eng::Vec2{0, 0} : v;
        mem.pos = m.pos;
        mem.seenFrame = frame_;
    }
    std::erase_if(memory_, [this](const auto& e) { return frame_ - e.second.seenFrame > 600; });
    std::erase_if(pending_, [this](const Pending& p) {
        auto it = memory_.find(p.target);
        return p.hitFrame < frame_ || it == memory_.end() || it->second.seenFrame != frame_;
    });
}

bool BattleBot::known(const SeenMonster& m) const {
    auto it = memory_.find(m.id);
    return it != memory_.end() && frame_ - it->second.firstFrame >= limits_.reactionSteps();
}

// A tutorial hand points at what the lesson wants touched: a button or a rack fruit
// next to it is pressed; a hand over the field asks for a shot, which the normal aim
// gives; a hand elsewhere (the "tap to continue" steps) is touched where it points.
bool BattleBot::followTutorial() {
    // A notice card over a battle that has not started closes on a touch anywhere.
    idleFrames_ = (seen_.started || seen_.resultShown) ? 0 : idleFrames_ + 1;
    const bool waitingCard = idleFrames_ > 5 * 60;
    if (!seen_.handShown && !waitingCard) return false;
    eng::Vec2 point{seen_.winSize.width / 2, seen_.winSize.height / 2};
    if (seen_.handShown) {
        point = seen_.handPoint;
        std::vector<eng::Vec2> targets;
        for (const SeenButton* b : {&seen_.freeze, &seen_.killall, &seen_.charge})
            if (b->visible) targets.push_back(b->centre());
        for (const SeenFruit& f : seen_.rack)
            if (f.visible) targets.push_back(f.pos);
        const eng::Vec2* nearest = nullptr;
        float best = 70.0f;
        for (const eng::Vec2& t : targets) {
            const float d = t.distance(point);
            if (d < best) {
                best = d;
                nearest = &t;
            }
        }
        if (nearest) {
            point = *nearest;
        } else if (seen_.shootingLesson) {
            return false; // the shooting lesson: shoot the monster in the spotlight
        }
    }
    if (frame_ < nextTutorialTap_ || !mayTap()) return true;
    nextTutorialTap_ = frame_ + 40;
    tap(point, false);
    ++counters_.tutorialTaps;
    return true;
}

int BattleBot::arrivedCount() const {
    int n = 0;
    for (const SeenMonster& m : seen_.monsters) n += m.atWall ? 1 : 0;
    return n;
}

// Kill-all first when the wall is close to falling, freeze-all to buy time earlier. The
// wall's picture tells how hurt it is: below 75, 50 and 25 %.
bool BattleBot::useProps() {
    if (frame_ < nextPropTap_) return false;
    const int wall = seen_.wallFrame;
    const int attackers = arrivedCount();
    // A boss's blow can break a young wall at once: it is stopped before it lands.
    bool bossAtWall = false;
    for (const SeenMonster& m : seen_.monsters)
        bossAtWall = bossAtWall || (m.boss && (m.atWall || m.pos.y - m.stopY < 30.0f * scaleNumber));
    const bool critical = wall >= 3 || (wall >= 2 && attackers >= 3) || bossAtWall;
    const bool danger = (wall >= 2 && attackers >= 2) || (wall >= 1 && attackers >= 3) || bossAtWall;
    const bool killall = critical && seen_.killall.visible && seen_.killallIdle && seen_.killallCount > 0;
    const bool freeze = danger && seen_.freeze.visible && seen_.freezeIdle && seen_.freezeCount > 0;
    if (!reacted(killall || freeze, propNoticed_)) return false;
    tap((killall ? seen_.killall : seen_.freeze).centre(), true);
    ++(killall ? counters_.killallUses : counters_.freezeUses);
    nextPropTap_ = frame_ + 60;
    return true;
}

int BattleBot::beamCount(eng::Vec2 fort, eng::Vec2 dir, bool& boss) const {
    int n = 0;
    boss = false;
    for (const SeenMonster& m : seen_.monsters) {
        const eng::Vec2 d = m.pos - fort;
        const float along = d.dot(dir);
        if (along <= 0) continue;
        if (std::fabs(d.cross(dir)) <= kBeamHalfWidth + m.box.width * 0.5f) {
            ++n;
            boss = boss || m.boss;
        }
    }
    return n;
}

// The charge button is touched only when the bar is full (an early touch would ask for
// gems) and a shot is worth it now: the special boss, a boss in the line, or the wall in
// danger (the charge is kept for those); the laser fort hides the normal one, so the beam
// then goes at once, at the special boss or along the line that strikes most.
bool BattleBot::useLaser() {
    if (frame_ < nextLaserTap_) return false;
    const eng::Vec2 origin = seen_.fortPos;
    int best = 0;
    bool bestBoss = false;
    eng::Vec2 bestDir{0, 1};
    for (int a = -70; a <= 70; a += 2) {
        const float rad = float(a) * 3.14159265f / 180.0f;
        const eng::Vec2 dir{std::sin(rad), std::cos(rad)};
        bool boss = false;
        const int n = beamCount(origin, dir, boss);
        if (n + (boss ? 3 : 0) > best + (bestBoss ? 3 : 0)) {
            best = n;
            bestBoss = boss;
            bestDir = dir;
        }
    }
    if (!seen_.laserFort) {
        if (!seen_.chargeFull || !seen_.normalFort || !seen_.charge.visible) return false;
        const bool danger = seen_.wallFrame >= 1 && arrivedCount() > 0;
        const bool worth = seen_.sheep || bestBoss || (danger && best >= 1);
        if (!reacted(worth, laserNoticed_)) return false;
        tap(seen_.charge.centre(), true);
        ++counters_.laserCharges;
        nextLaserTap_ = frame_ + 30;
        return true;
    }
    if (!seen_.laserReady) return false;
    eng::Vec2 aim;
    if (seen_.sheep) {
        aim = seen_.sheepPos;
    } else if (best >= 1) {
        aim = origin + bestDir * 320.0f;
        aim.y = std::max(aim.y, 210.0f * scaleNumber + float(offset_h));
    } else {
        return false;
    }
    if (!clearOfButtons(origin, aim)) return false;
    tap(aim, true);
    ++counters_.laserShots;
    nextLaserTap_ = frame_ + 30;
    return true;
}

double BattleBot::judgedHp(const SeenMonster& m) const {
    auto it = memory_.find(m.id);
    if (it == memory_.end()) return m.fullHp;
    // Rounded as a perfect eye reads the bar's fraction back into hit points.
    const double exact = std::round(double(it->second.fraction) * m.fullHp);
    return exact * it->second.hpFactor;
}

// A special fruit off cooldown is loaded when there is something to shoot it at.
bool BattleBot::loadSpecial() {
    if (frame_ < nextSpecialTap_ || !seen_.normalFort || !seen_.loaded.ready) return false;
    if (seen_.loaded.type != seen_.basicType) return false; // a special fruit is already loaded
    // Special fruits are kept for what the basic fruit cannot stop in time: a monster
    // of many basic hits, or one already at the wall.
    bool worthIt = false;
    for (const SeenMonster& m : seen_.monsters) {
        if (m.pos.y > 650 || !known(m)) continue;
        worthIt = worthIt || m.atWall || m.boss || judgedHp(m) > 8.0 * std::max(1, seen_.loaded.power);
    }
    if (!worthIt) return false;
    for (const SeenFruit& f : seen_.rack) {
        if (!f.ready || !f.visible) continue;
        tap(f.pos, true);
        ++counters_.specialLoads;
        nextSpecialTap_ = frame_ + 6;
        return true;
    }
    return false;
}

float BattleBot::threat(const SeenMonster& m) const {
    // Standing at the wall beats walking; among walkers, the nearest to its stop.
    if (m.atWall) return 10000.0f + float(m.blow) - m.pos.y * 0.01f;
    return 5000.0f - std::max(0.0f, m.pos.y - m.stopY);
}

double BattleBot::pendingDamage(long id) const {
    double sum = 0;
    for (const auto& p : pending_) {
        if (p.target == id) sum += p.damage;
    }
    return sum;
}

const SeenMonster* BattleBot::pickTarget(int damage) const {
    const float topLimit = seen_.winSize.height - 10.0f;
    const SeenMonster* best = nullptr;
    float bestScore = -1e9f;
    for (const SeenMonster& m : seen_.monsters) {
        if (m.pos.y > topLimit || !known(m)) continue;
        if (m.diving && !fruitHitsArea(seen_.loaded.type)) continue;
        const double left = judgedHp(m);
        if (left - pendingDamage(m.id) <= 0) continue;
        float score = threat(m);
        if (m.id == focus_) score += 150.0f; // finish what was started
        if (left <= damage) score += 60.0f;
        if (score > bestScore) {
            bestScore = score;
            best = &m;
        }
    }
    return best;
}

// Where the monster will be when a fruit leaving `from` now reaches it, with the speed
// misjudged by the target's own factor.
eng::Vec2 BattleBot::leadPoint(const SeenMonster& m, eng::Vec2 from, float speed, float& flightTime) const {
    eng::Vec2 v{0, 0};
    if (auto it = memory_.find(m.id); it != memory_.end())
        v = it->second.velocity * float(it->second.leadFactor);
    if (m.atWall || m.frozen) v = {0, 0};
    const eng::Vec2 d = m.pos - from;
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
    return m.pos + v * t;
}

bool BattleBot::shoot() {
    if (!seen_.normalFort || !seen_.loaded.ready) return false;
    const int damage = std::max(1, seen_.loaded.power);
    const SeenMonster* target = pickTarget(damage);
    if (!target) return false;
    // A new target takes the reaction time before the finger is on it.
    if (target->id != aimTarget_) {
        aimTarget_ = target->id;
        aimReadyFrame_ = frame_ + limits_.reactionSteps();
    }
    if (frame_ < aimReadyFrame_) return false;
    const eng::Vec2 from = seen_.loaded.pos;
    float t = 0;
    eng::Vec2 aim = leadPoint(*target, from, fruitSpeed(seen_.loaded.type), t);
    // Taps below the fort's lowest aim height are raised to it by the game; aim inside
    // the monster's box at or above that height so the line still crosses the box.
    const float floor = seen_.floorY + 4.0f;
    if (aim.y < floor) {
        const float top = aim.y + target->box.height * 0.5f;
        if (top < floor) return false;
        aim.y = floor;
    }
    if (!clearOfButtons(from, aim)) return false;
    tap(aim, true);
    ++counters_.aimedShots;
    focus_ = target->id;
    pending_.push_back(
        {target->id, frame_ + long(t * 60.0f) + 2, damage * finger_.random().factor(limits_.hpError)});
    return true;
}

// A tap on a HUD button would press it; any other point of the same line aims the same.
bool BattleBot::clearOfButtons(eng::Vec2 from, eng::Vec2& aim) const {
    std::vector<eng::Rect> boxes;
    for (const SeenButton* b : {&seen_.pause, &seen_.freeze, &seen_.killall, &seen_.charge}) {
        if (!b->visible) continue;
        const float margin = 6.0f + limits_.aimError;
        boxes.push_back({b->box.origin.x - margin, b->box.origin.y - margin, b->box.size.width + 2 * margin,
                         b->box.size.height + 2 * margin});
    }
    const float floor = seen_.floorY + 4.0f;
    for (float k : {1.0f, 0.85f, 0.7f, 1.2f, 0.55f, 1.45f, 0.4f}) {
        const eng::Vec2 p = from + (aim - from) * k;
        if (p.y < floor || p.y > seen_.winSize.height || p.x < 0 || p.x > seen_.winSize.width) continue;
        bool inside = false;
        for (const auto& r : boxes) inside = inside || r.containsPoint(p);
        if (!inside) {
            aim = p;
            return true;
        }
    }
    return false;
}
