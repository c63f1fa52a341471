/*
 * Passes the store's changes on to the screen beneath it, the map or the battle, chosen by
 * whichScene at the moment of the call. If whichScene names neither, or that screen has no
 * instance, the calls do nothing, so the store needs no checks of its own.
 */
#include "store/StoreBelow.h"

#include "app/Globals.h"
#include "battle/GameScene.h"
#include "menus/LevelMap.h"

namespace {
constexpr int kSceneBattle = 2;
constexpr int kSceneMap = 3;

// The counter bought with (coins or gems) is redrawn; the map also shows the halos of a
// completed day of tasks.
void refreshCounter(bool coins, bool tasksDone) {
    if (whichScene == kSceneMap) {
        if (LevelMap* map = LevelMap::sharedLevelMap()) {
            coins ? map->updateCoin() : map->updateGem();
            if (tasksDone) map->showHalos();
        }
    } else if (whichScene == kSceneBattle) {
        // In battle tasksDone is ignored, as the halos belong to the map.
        if (GameScene* battle = GameScene::getinstance()) coins ? battle->updateCoin() : battle->updateGem();
    }
}
} // namespace

void StoreBelow::refreshGems(bool tasksDone) { refreshCounter(false, tasksDone); }

void StoreBelow::refreshCoins(bool tasksDone) { refreshCounter(true, tasksDone); }

void StoreBelow::refreshProps() {
    if (whichScene != kSceneBattle) return;
    if (GameScene* battle = GameScene::getinstance()) battle->updateForzenAndKillall();
}

void StoreBelow::removeVeil() {
    if (whichScene == kSceneMap) {
        if (LevelMap* map = LevelMap::sharedLevelMap()) map->removeChildByTag(kVeilTag);
    } else if (whichScene == kSceneBattle) {
        if (GameScene* battle = GameScene::getinstance()) battle->removeChildByTag(kVeilTag);
    }
}

void StoreBelow::storeClosed() {
    // Over the battle no dialog count is kept here, so there is nothing to lower.
    if (whichScene != kSceneMap) return;
    if (LevelMap* map = LevelMap::sharedLevelMap()) --map->openDialogs;
}
