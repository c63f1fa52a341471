// The battle's links to energy and the laser, props and drops, pause and the
// result. Each keeps a battle playable with the least behaviour; the full screens and
// effects replace these bodies.
#include <cstdio>

#include "app/Globals.h"
#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/ProgressTimer.h"
#include "units/Fort.h"
#include "app/PurchaseBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "units/Defence.h"

float GameScene::getShotnum() { return eng::SettingsStore::getInstance()->getFloat("68132", 0); }

// The bar shows the fort's charge until the energy rules take it over.
void GameScene::updateEnergyProgress() {
    auto* bar = getChildByTag<eng::ProgressTimer>(kEnergyBarTag);
    const auto* f = getChildByTag<Fort>(kFortTag);
    if (bar && f && f->chargeMax > 0) bar->setPercentage(static_cast<float>(f->charge) / static_cast<float>(f->chargeMax) * 100);
}

void GameScene::shoutJiguang(float) {}

namespace {
void showCount(eng::Node* scene, int tag, int n) {
    if (auto* label = scene->getChildByTag<eng::LabelAtlas>(tag)) label->setString(Helper::displayCount(n));
}
}

void GameScene::updateCoin() {
    coinCount = Helper::getCoinNum();
    showCount(this, kCoinCountTag, coinCount);
}

void GameScene::updateGem() {
    gemCount = Helper::getGemNum();
    showCount(this, kGemCountTag, gemCount);
}

// Drops are credited at once (no flight yet), so leaving the scene loses nothing.
void GameScene::createCoins(int count, float, float) {
    coinsCollected += count;
    Helper::coinNumDesc(count);
    updateCoin();
}

void GameScene::createGems(int count, float, float) {
    gemsCollected += count;
    Helper::gemNumDesc(count);
    updateGem();
}

void GameScene::iceAnimationStarted() {
    ++pendingIce;
    frozenCanBeEffect = false;
}

void GameScene::iceAnimationEnded() {
    if (pendingIce > 0) --pendingIce;
    if (pendingIce == 0) setFrozenCanBeEffect();
}

// Every active monster is frozen for 5 s; walks a retained copy (a freeze can remove
// nothing, but the caller may be inside a monster's own blow).
void GameScene::playFrozenAll() {
    const MonsterList field(monsters);
    for (const auto& m : field) {
        if (m->active && !m->dead) m->beAttack(20, 0, 1.0f);
    }
}

void GameScene::showGameOver(bool won) {
    if (resultShown >= 0) return;
    resultShown = won ? 1 : 0;
    inGaming = false;
    gameEnded = true;
    showWarningEnd();
    eng::log("battle: result %s", won ? "victory" : "defeat");
}

void GameScene::requestPurchase(int item, int a, int b, bool pauseDirector) {
    Helper::payWithItemID(this, item, a, b, pauseDirector);
}

void GameScene::cashPayCallback(bool success, int item) {
    if (item != '8' || !reviveOpen) return;
    reviveOpen = false;
    if (!paused && PurchaseBridge::getInstance().answerMayResume()) eng::Director::getInstance()->resume();
    if (!success) {
        showGameOver(false);
        return;
    }
    gameEnded = false;
    if (auto* w = getChildByTag<Defence>(kWallTag)) w->reset(true);
    const MonsterList field(monsters);
    for (const auto& m : field) {
        if (m->active && !m->dead) m->beAttack(21, 9999999, 1.0f);
    }
}

void GameScene::pauseCallback() {}

void GameScene::keyBackClicked() {}
