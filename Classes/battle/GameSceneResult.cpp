// The pause layer's opening and the back key, and the end of a battle: the result is
// decided, recorded and shown once, whoever asks for it first.
#include <algorithm>

#include "CsvManager/CsvLevel.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "app/MyMaskTouchLayer.h"
#include "battle/GameOver.h"
#include "battle/GamePause.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "units/Defence.h"

namespace {
// The keys GameScene.cpp schedules the frame step and the depth sort under.
constexpr const char* kUpdateKey = "myupdate";
constexpr const char* kZorderKey = "reZorder";
constexpr int kLastLevel = 59;

// Energy kept for the next battle, kills handed to the daily tasks.
void flushRunCounters(GameScene& battle) {
    eng::SettingsStore::Batch whole;
    battle.setshotnum();
    battle.flushKillCounters();
}

// Stars, the next level and the returned life are written before anything is shown, so
// leaving the result at any moment keeps them.
void recordVictory(int level, float accuracy, float durability) {
    Helper::setStarByLevel(level, GameOver::countStars(true, accuracy, durability));
    if (level < kLastLevel) Helper::unlockLevel(level + 1);
    Helper::lifedesc(1);
}
} // namespace

void GameScene::pauseCallback() {
    Helper::playEffect(effect_click);
    // After the last wave or while the revive is offered the run is over: no pause.
    if (!run_.inGaming || run_.gameEnded || getChildByTag(kPauseLayerTag)) return;
    auto layer = GamePause::create();
    if (!layer) {
        eng::log("battle: the pause layer could not be built");
        return;
    }
    flushRunCounters(*this);
    run_.paused = true;
    ++run_.openLayerCount;
    eng::Director::getInstance()->pause();
    addChild(layer, 57, kPauseLayerTag);
}

void GameScene::keyBackClicked() {
    if (run_.gameEnded || run_.isTutorialLevel || run_.fruitTutorialPending || run_.openLayerCount != 0)
        return;
    if (MyMaskTouchLayer::holdsAhead(getTouchPriority())) return;
    eng::log("gamepause click");
    pauseCallback();
}

void GameScene::layerClosed() {
    if (run_.openLayerCount > 0) --run_.openLayerCount;
}

void GameScene::gameResume() {
    run_.paused = false;
    eng::Director::getInstance()->resume();
}

float GameScene::getAccuracy() const {
    if (run_.shotCount <= 0) return 0;
    return std::clamp(static_cast<float>(run_.hitCount) / static_cast<float>(run_.shotCount), 0.0f, 1.0f);
}

float GameScene::getDurability() const {
    const Defence* w = getChildByTag<Defence>(kWallTag);
    if (!w || w->maxHp <= 0) return 0;
    return std::clamp(static_cast<float>(w->hp) / static_cast<float>(w->maxHp), 0.0f, 1.0f);
}

void GameScene::showGameOver(bool won) {
    if (run_.resultShown >= 0 || getChildByTag(kResultTag)) return;
    if (won && levelTable_ && levelTable_->fileMissing()) {
        // A level without its table was never played: nothing is unlocked or rewarded.
        eng::log("battle: level %d has no wave table, shown as lost", run_.currentLevel);
        won = false;
    }
    run_.resultShown = won ? 1 : 0;
    run_.gameEnded = true;
    run_.inGaming = false;
    unschedule(kUpdateKey);
    unschedule(kZorderKey);
    showWarningEnd();
    pauseAllMonster();
    const float accuracy = getAccuracy();
    const float durability = getDurability();
    {
        eng::SettingsStore::Batch whole; // a crash keeps all of the outcome or none
        if (won) storeTaskData("T7", 1);
        flushRunCounters(*this);
        if (won) recordVictory(run_.currentLevel, accuracy, durability);
    }
    eng::log("battle: result %s", won ? "victory" : "defeat");
    if (auto layer = GameOver::createWithData(won, accuracy, durability, run_.currentLevel))
        addChild(layer, 57, kResultTag);
}
