// Aiming, loading the fort and firing.
#include <cmath>

#include "app/Globals.h"
#include "data/FruitStats.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "units/Fort.h"
#include "units/UnitFx.h"

// Turns a tap into a shot. controlfort works out the angle from the fort and, going by the flags
// in run_, either fires the laser or hands the shot to shotbullet. That launches a copy of the
// loaded fruit, removes the loaded one and has createReadyFruit bring in the next. The node under
// kLoadedFruitTag is the shared state: it fires only once its ready flag is set, by
// setReadyWhenJumped after its jump or at once by changeToSpecialFruit.
void GameScene::clampPoint(eng::Vec2& point) const {
    if (point.y < 200 * scaleNumber) point.y = 200 * scaleNumber;
}

void GameScene::controlfort(eng::Vec2& point) {
    clampPoint(point);
    Fort* f = fort();
    if (!f) return;
    const eng::Vec2 F = f->getPosition();
    auto aim = [&F](eng::Vec2 p, float& slope, float& angle) {
        float dy = p.y - F.y;
        if (dy < 0) dy = 0;
        // The slope is across over up, so straight up is 0; 100 across and 100 up gives 1 and 45
        // degrees.
        slope = (p.x - F.x) / dy;
        angle = std::atan(slope) * 57.29578f;
    };
    float slope = 0, angle = 0;
    aim(point, slope, angle);
    if (run_.jiguangReady) {
        if (!run_.jiguangShoutOver) return;
        if (run_.isTutorialLevel) {
            // In the tutorial the laser turns to the special boss wherever the player tapped.
            if (auto* boss = getChildByTag(kSpecialBossTag)) aim(boss->getPosition(), slope, angle);
        }
        shoutJiguang(slope);
        if (auto* laser = getChildByTag(kLaserFortTag)) laser->setRotation(angle);
        return;
    }
    if (!run_.normalFortReady) return;
    if (run_.isTutorialLevel) {
        // Steps 0 and 3 take a tap only after showToturialHand has set tutorialWaiting; steps 7
        // and 8 let the player fire freely.
        const bool counts = ((run_.tutorialStep == 0 || run_.tutorialStep == 3) && run_.tutorialWaiting) ||
                            run_.tutorialStep == 7 || run_.tutorialStep == 8;
        if (!counts) return;
    }
    f->setRotation(angle);
    if (auto* top = getChildByTag(kFortTopTag)) top->setRotation(angle);
    shotbullet(point, slope);
}

void GameScene::shotbullet(eng::Vec2 point, float slope) {
    auto* loaded = getChildByTag<Fruit>(kLoadedFruitTag);
    if (!loaded || !loaded->ready) return;
    run_.shotCount += 1;
    eng::RefPtr<Fruit> keep(loaded);
    launchFruit(loaded, point, slope);
    UnitFx::playEffect(effect_shot0);
    // The old fruit has to go before createReadyFruit adds the next one under the same tag.
    loaded->removeFromParent();
    createReadyFruit();
}

void GameScene::launchFruit(Fruit* loaded, eng::Vec2 point, float slope) {
    const eng::Vec2 P = loaded->getPosition();
    const float L = P.distance(point);
    const float k = FruitStats::skill(loaded->type).slowFlight ? 0.008f : 0.005f;
    // The time grows with the distance, so the speed does not depend on where the tap lands: at
    // scale 1, a distance of 400 takes 0.2 s, or 0.32 s with slowFlight.
    const float T = L * k / 10 * scaleNumber;
    auto shot = Fruit::createWithFile(loaded->type, loaded->levelData.level, 1);
    if (!shot) return;
    shot->setScale(0.5f);
    shot->setPosition(P);
    // A vertical shot has slope 0: its factor is stored as 0 instead of a division by 0.
    shot->slopeFactor = slope == 0 ? 0 : 1 / std::fabs(slope);
    addChild(shot, 53);
    addBullet(shot);
    shot->fired = true;
    shot->playMoveAnimation();
    // The move repeats without end, so the shot flies on past the tapped point.
    if (T > 0) shot->runAction(eng::RepeatForever::create(eng::MoveBy::create(T, point - P)));
}

void GameScene::addBullet(const eng::RefPtr<Fruit>& fruit) { field_.bullets.push_back(fruit); }

void GameScene::createReadyFruit() {
    if (field_.leftFruits.empty()) return;
    const float s = scaleNumber;
    const Fruit* first = field_.leftFruits.front();
    auto next = Fruit::createWithFile(first->type, first->levelData.level, 1);
    const eng::Vec2 slots[4] = {contentPoint(153, 98), contentPoint(97, 127), contentPoint(41, 98),
                                contentPoint(97, 64)};
    const eng::Vec2 entry = contentPoint(97, 21);
    // The same four fruits jump one slot forward; the rack seems to turn by one.
    for (size_t i = 0; i < field_.leftFruits.size() && i < 4; ++i) {
        Fruit* f = field_.leftFruits[i];
        f->stopAllActions();
        // Fruit i starts one slot back and jumps to slot i, so index and slot still agree for the
        // next shot.
        f->setPosition(i == 3 ? entry : slots[i + 1]);
        f->runAction(eng::JumpTo::create(0.2f, slots[i], 20 * s, 1));
    }
    if (!next) return;
    next->setScale(0.5f);
    next->setPosition(contentPoint(155, 97));
    // Drawn at 54 while it jumps; setReadyWhenJumped lowers it to 53 and lets it fire.
    addChild(next, 54, kLoadedFruitTag);
    const eng::Vec2 fortAt = fort() ? fort()->getPosition() : next->getPosition();
    Fruit* raw = next;
    next->runAction(eng::Sequence::create(eng::JumpTo::create(0.2f, fortAt, 50 * s, 1),
                                          eng::CallFunc::create([this, raw] { setReadyWhenJumped(raw); })));
}

void GameScene::setReadyWhenJumped(Fruit* fruit) {
    fruit->ready = true;
    if (fruit->getParent() == this) reorderChild(fruit, 53);
}

void GameScene::changeToSpecialFruit(int type, int level) {
    removeChildByTag(kLoadedFruitTag);
    auto special = Fruit::createWithFile(type, level, 1);
    if (!special) return;
    special->setScale(0.5f);
    if (auto* f = fort()) special->setPosition(f->getPosition());
    addChild(special, 53, kLoadedFruitTag);
    special->ready = true;
}

// The fruit lesson waits for this tap even while the laser fort is in place.
bool GameScene::specialFruitTapped(Fruit& fruit) {
    if (run_.fruitTutorialPending) playFruitTutorialEnd();
    if (run_.jiguangReady || !run_.normalFortReady) return false;
    UnitFx::playEffect(effect_click);
    changeToSpecialFruit(fruit.type, fruit.levelData.level);
    return true;
}

// Compares pointers, so another fruit of the same type does not match.
bool GameScene::isRightRackFruit(const Fruit* fruit) const {
    for (const auto& f : field_.rightFruits) {
        if (f.get() == fruit) return true;
    }
    return false;
}
