/*
 * Fills a running battle with a repeatable load: every type and position comes from the loop
 * index, with no random numbers. Monsters start high on the field and aim straight down, fruits
 * swing to and fro below them, and emitters are spread over both. Anything whose creation returns
 * null is skipped, so the counts asked for are upper limits.
 */
#include "bench/game_frame/HeavyBattle.h"

#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "units/Defence.h"
#include "units/Fruit.h"
#include "units/Monster.h"

namespace {
const char* const kEmitters[] = {"lizixiaoguo/ranshao.plist", "lizixiaoguo/zhongdu.plist",
                                 "lizixiaoguo/frozen1.plist", "lizixiaoguo/appearxingxing.plist",
                                 "lizixiaoguo/finallevel.plist"};
}

void HeavyBattle::populate(GameScene& battle, int monsters, int fruits, int emitters) {
    if (auto* wall = battle.getChildByTag<Defence>(GameScene::kWallTag)) wall->invincible = true;
    for (int i = 0; i < monsters; ++i) {
        int type = i % 20;
        // Types 2, 6, 10, 14 and 18 become the type just below, so 6 turns into 5.
        if (type % 4 == 2) type -= 1; // no summoners: the field keeps its size
        auto m = Monster::createWithFile(type, battle.run().currentLevel, false);
        if (!m) continue;
        m->setPosition(float(40 + (i * 37) % 400), float(420 + (i * 53) % 280));
        m->target = {m->getPositionX(), 187};
        m->showDelay = 0;
        m->setVisible(false);
        battle.addChild(m, 0);
        m->setBottomY();
        battle.addMonster(m);
        m->isAttacking();
    }
    // Under the wall line no monster stands: every fruit is tested against every monster
    // each step and none hits or leaves.
    for (int i = 0; i < fruits; ++i) {
        int type = (i * 3) % 20;
        // Types 15 and 19 are replaced by 12 and 16: i = 5 gives 15 and so 12, i = 13 gives 39 %
        // 20 = 19 and so 16.
        if (type == 15 || type == 19) type -= 3;
        auto f = Fruit::createWithFile(type, 0, 1);
        if (!f) continue;
        f->setScale(0.5f);
        // Start heights run from 60 to 119, under the 187 the monsters walk to.
        f->setPosition(float(60 + (i * 7) % 360), float(60 + (i * 11) % 60));
        battle.addChild(f, 53);
        battle.addBullet(f);
        f->fired = true;
        f->playMoveAnimation();
        // Each second takes the fruit 60 right and 60 back, so it ends where it began and does not
        // drift off the field however long the run.
        f->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5f, {60, 0}), eng::MoveBy::create(0.5f, {-60, 0}))));
    }
    for (int i = 0; i < emitters; ++i) {
        auto p = eng::ParticleSystem::create(kEmitters[i % 5]);
        if (!p) continue;
        // Overrides the duration loaded from the plist, so the emitter keeps emitting for the
        // whole run.
        p->setDuration(eng::ParticleSystem::kDurationInfinity);
        p->setPosition(float(60 + (i * 71) % 360), float(250 + (i * 43) % 400));
        battle.addChild(p, 53);
    }
}
