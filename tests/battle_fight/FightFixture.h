#pragma once
// The battle fixture with the fight's helpers: a one-wave fixture level, the fort, a
// laser fort brought in, and the beam's geometry worked out from the sprite frames.
#include <cmath>
#include <string>

#include "BattleFixture.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "engine/ui/MenuItem.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "units/Fort.h"

class FightTest : public BattleTest {
protected:
    /// A battle on a one-wave fixture level (not running yet).
    GameScene* battleAt(int level) {
        writeLevel(level, {{FixtureMonster{}}});
        return startBattle(level);
    }
    static Fort* fortOf(GameScene* b) { return b->getChildByTag<Fort>(GameScene::kFortTag); }
    static void storeEnergy(float e) { eng::SettingsStore::getInstance()->setFloat("68132", e); }
    static float storedEnergy() { return eng::SettingsStore::getInstance()->getFloat("68132", -1); }
    static void setGems(int n) { Helper::gemNumDesc(n - Helper::getGemNum()); }
    static void setProps(int frozen, int killall) {
        Helper::frozenNumDesc(frozen - Helper::getFrozenNum());
        Helper::killallNumDesc(killall - Helper::getKillallNum());
    }
    static bool paused() { return eng::Director::getInstance()->isPaused(); }
    /// A full bar, the charge button, and the steps until the laser fort is ready.
    void bringLaser(GameScene* b) {
        Fort* f = fortOf(b);
        f->charge = f->chargeMax;
        b->arrangeRun([&](BattleRun& run) { run.energy = static_cast<float>(f->chargeMax); });
        b->chargeAll(nullptr);
        steps(24);
    }
    int requestsOf(int item) const {
        int n = 0;
        for (const auto& r : bridge.requests) n += r.item == item;
        return n;
    }
    /// Puts the centre of a node's box at p.
    static void centreAt(eng::Node* n, eng::Vec2 p) {
        const eng::Rect box = n->getBoundingBox();
        const eng::Vec2 c(box.midX(), box.midY());
        n->setPosition(n->getPosition() + (p - c));
    }
    static eng::Size frameSize(const char* name) {
        auto* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return f ? f->getOriginalSize() : eng::Size();
    }

    /// The beam as drawn: it starts half a base below the laser fort's top and runs
    /// `length` along the aim, `width` wide.
    struct Beam {
        eng::Vec2 start, along, across;
        float length = 0, width = 0;
        eng::Vec2 at(float d, float off) const { return start + along * d + across * off; }
    };
    Beam beamFor(float theta) const {
        const eng::Size fort = frameSize("jiguangpaotai.png"), base = frameSize("light0.png"),
                        seg = frameSize("light1.png");
        Beam b;
        b.along = {std::sin(theta), std::cos(theta)};
        b.across = {std::cos(theta), -std::sin(theta)};
        b.length = base.height + 7 * seg.height;
        b.width = base.width;
        const eng::Vec2 laserAt(GameScene::getinstance()->winSize().width * 0.5f, 140);
        b.start = laserAt + b.along * (0.5204f * fort.height - base.height / 2);
        return b;
    }
};
