// Fruits in flight: hits on monsters, the special boss's sparkles, leaving the screen;
// and a monster's strike on the wall.
#include <cmath>
#include <cstdlib>

#include "app/Globals.h"
#include "data/FruitStats.h"
#include "data/MonsterStats.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "units/Defence.h"
#include "units/Fort.h"
#include "units/UnitFx.h"

namespace {
// Looks the traits up by the fruit's type on each call, so wideHit, pierces, blast and the effects
// belong to a type and not to a single fruit.
const FruitSkill& skillOf(const Fruit* f) { return FruitStats::skill(f->type); }

// An axis-aligned box: x and y are its centre, hw and hh reach from there to the edges.
struct Box {
    float x, y, hw, hh;
    // Touching boxes overlap.
    bool overlaps(const Box& o) const {
        // A gap on one axis is enough to part the boxes. With hw 10 at x 0 and hw 15 at x 25 both
        // edges lie at 10, which is no gap.
        return !(x + hw < o.x - o.hw || x - hw > o.x + o.hw || y + hh < o.y - o.hh || y - hh > o.y + o.hh);
    }
};

Box boxOf(const eng::Node* n) {
    return {n->getPositionX(), n->getPositionY(), n->getContentSize().width / 2,
            n->getContentSize().height / 2};
}

// The factor 0.7 applies to the whole size but fills a half extent, so the box is 1.4 times the
// sprite: a fruit 100 wide hits over 140. A wideHit fruit gets a square of 160 scaled units
// whatever its sprite measures.
Box hitBoxOf(const Fruit* f) {
    if (skillOf(f).wideHit) return {f->getPositionX(), f->getPositionY(), 80 * scaleNumber, 80 * scaleNumber};
    return {f->getPositionX(), f->getPositionY(), 0.7f * f->getContentSize().width,
            0.7f * f->getContentSize().height};
}
}

void GameScene::removeBullet(Fruit* fruit) {
    // Erasing the list entry may drop the last reference, and the fruit is still needed for
    // removeFromParent below.
    eng::RefPtr<Fruit> keep(fruit);
    for (auto it = field_.bullets.begin(); it != field_.bullets.end(); ++it) {
        if (it->get() == fruit) {
            field_.bullets.erase(it);
            break;
        }
    }
    fruit->removeFromParent(true);
}

bool GameScene::outOfScreen(const Fruit* f) const {
    const float hw = f->getContentSize().width / 2, hh = f->getContentSize().height / 2;
    const float x = f->getPositionX(), y = f->getPositionY();
    // The fruit must be wholly outside: with a half width of 20 it is gone at x -20 but still
    // flying at -19.
    return y - hh >= winSize_.height || y + hh <= 0 || x - hw >= winSize_.width || x + hw <= 0;
}

// Walks a retained copy of the fruits, last fired first: a hit removes its fruit. The
// monsters a hit kills stay on the field, marked, until the walk ends. Fruits cannot
// remove the special boss, so it is looked up once.
void GameScene::checkbullets() {
    FieldWalk walk(*this);
    const FruitList flying(field_.bullets);
    const eng::RefPtr<eng::Node> specialBoss(getChildByTag(kSpecialBossTag));
    for (size_t i = flying.size(); i-- > 0;) {
        Fruit* fruit = flying[i];
        if (!fruit) break;
        // The boss only gives off particles here. It takes no damage, and the fruit goes on to the
        // monster test in the same pass.
        if (eng::Node* boss = specialBoss.get()) {
            const Box bossBox{boss->getPositionX(), boss->getPositionY(), 30 * scaleNumber, 30 * scaleNumber};
            if (boxOf(fruit).overlaps(bossBox)) {
                const eng::Vec2 c(boss->getContentSize().width / 2, boss->getContentSize().height / 2);
                UnitFx::addParticle(boss, "lizixiaoguo/guaiwufasan.plist", c);
                UnitFx::addParticle(boss, "lizixiaoguo/fasanxingxingxunsu.plist", c);
                UnitFx::addParticle(boss, "lizixiaoguo/fasanxunsu.plist", c);
            }
        }
        // The hit test stands first so that piercing fruits strike too. They then skip the hit
        // count and the fort's charge, and fly on until they leave the screen.
        if (checkHitMonsters(fruit) && !skillOf(fruit).pierces) {
            run_.hitCount += 1;
            removeBullet(fruit);
            if (Fort* f = fort()) f->addChareg();
            updateEnergyProgress();
            continue;
        }
        if (outOfScreen(fruit)) removeBullet(fruit);
    }
}

// Runs inside checkbullets' walk: no hit changes the list, so it needs no copy (a copy
// per fruit per frame was most of the cost of a crowded field).
bool GameScene::checkHitMonsters(Fruit* fruit) {
    if (field_.monsters.empty()) return false;
    const Box fb = hitBoxOf(fruit);
    const int skill = fruit->type, damage = fruit->levelData.power;
    // The crit factor is drawn at the first overlap and reused for the rest of the call, so a
    // blast strikes all its targets with one draw. Without a fort it stays 1.
    bool critDrawn = false;
    float crit = 1.0f;
    for (size_t i = field_.monsters.size(); i-- > 0;) {
        Monster* m = field_.monsters[i];
        if (!m) return false;
        if (m->status().hidden || m->status().dead) continue;
        if (!fb.overlaps(boxOf(m))) continue;
        if (!critDrawn) {
            critDrawn = true;
            if (Fort* f = fort()) crit = f->getcritBycritChance();
        }
        // Tested before diving: a blast fruit goes off on a diving monster, while other fruits
        // pass it by and look for the next one.
        if (skillOf(fruit).blast) {
            hitArea(fruit, crit);
            return true;
        }
        if (m->status().diving) continue;
        m->beAttack(skill, damage, crit);
        return true;
    }
    return false;
}

// Every target takes the fruit's full power, with no falloff towards the rim. The centre is the
// fruit, not the monster that set it off.
void GameScene::hitArea(Fruit* fruit, float crit) {
    const eng::Vec2 at = fruit->getPosition();
    // A monster that has not shown up is never hit, however close the blast.
    for (auto& m : checkInContain(field_.monsters, at, 100 * scaleNumber)) {
        if (!m->status().dead && !m->status().hidden) m->beAttack(fruit->type, fruit->levelData.power, crit);
    }
    const float s = scaleNumber;
    const FruitSkill& skill = skillOf(fruit);
    if (skill.poisonFactor > 0) {
        UnitFx::addParticle(this, "lizixiaoguo/zhongduchangdi.plist", at, 55);
    } else if (skill.explosion) {
        for (int k = 0; k < 8; ++k) {
            // Offsets run from 0 to 99 and 0 to 29, so the eight bursts scatter from -50 to 49
            // across and -15 to 14 up, in scaled units.
            const float dx = static_cast<float>(lrand48() % 100);
            const float dy = static_cast<float>(lrand48() % 30);
            UnitFx::addParticle(this, "lizixiaoguo/bomb.plist",
                                {at.x - 50 * s + dx * s, at.y - 15 * s + dy * s}, 55);
        }
    }
}

MonsterList GameScene::checkInContain(const MonsterList& list, eng::Vec2 p, float r) const {
    MonsterList inside;
    for (const auto& m : list) {
        if (!m) continue;
        const eng::Size sz = m->getContentSize();
        // Reach is a rectangle, not a circle. For r 100 and a monster 40 by 40 each axis allows
        // anything under 120, so one at (119, 119) counts although it is about 168 away.
        if (std::fabs(p.x - m->getPositionX()) < r + sz.width / 2 &&
            std::fabs(p.y - m->getPositionY()) < r + sz.height / 2)
            inside.push_back(m);
    }
    return inside;
}

void GameScene::defenceBeAttacting(float damage, Monster* monster) {
    eng::RefPtr<Monster> keep(monster);
    Defence* w = wall();
    // Once the game has ended the wall takes no more damage, but the return damage below is still
    // worked out.
    if (!run_.gameEnded && w) {
        if (w->beAttacking(damage)) {
            eng::log("game over");
            // Both flags are set before the request goes out, because cashPayCallback accepts an
            // answer for '8' only while reviveOpen holds.
            run_.gameEnded = true;
            run_.reviveOpen = true;
            requestPurchase('8', 0, 0, true);
            return;
        }
    }
    // An archer's projectile takes no return damage.
    if (!monster || MonsterStats::sheet(monster->type).atWall == WallBehaviour::Projectile) return;
    const float back = w ? w->returnDamage(damage) : 0;
    // The fraction is dropped: 7.9 returned lands as 7.
    if (back > 0 && !monster->status().dead) monster->beAttack(23, static_cast<int>(back), 1.0f);
}

// A single arrived monster keeps the warning up; it ends when none is left at the wall.
void GameScene::checkInAttackPosition() {
    for (const auto& m : field_.monsters) {
        if (m && m->status().arrived) return;
    }
    if (run_.warningShown) showWarningEnd();
}

bool GameScene::checkInAttack() const {
    for (const auto& m : field_.monsters) {
        if (m && m->status().active) return true;
    }
    return false;
}
