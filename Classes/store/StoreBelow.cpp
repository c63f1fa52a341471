#include "store/StoreBelow.h"

#include "app/Globals.h"
#include "battle/GameScene.h"
#include "menus/LevelMap.h"

namespace {
constexpr int kSceneBattle = 2;
constexpr int kSceneMap = 3;
} // namespace

void StoreBelow::refreshGems(bool tasksDone) {
    if (whichScene == kSceneMap) {
        if (LevelMap* map = LevelMap::sharedLevelMap()) {
            map->updateGem();
            if (tasksDone) map->showHalos();
        }
    } else if (whichScene == kSceneBattle) {
        if (GameScene* battle = GameScene::getinstance()) battle->updateGem();
    }
}

void StoreBelow::refreshProps() {
    if (whichScene != kSceneBattle) return;
    // HOOK: the battle has no prop-counter refresh (updateForzenAndKillall) yet; call it
    // here once it exists.
}

void StoreBelow::removeVeil() {
    if (whichScene == kSceneMap) {
        if (LevelMap* map = LevelMap::sharedLevelMap()) map->removeChildByTag(kVeilTag);
    } else if (whichScene == kSceneBattle) {
        if (GameScene* battle = GameScene::getinstance()) battle->removeChildByTag(kVeilTag);
    }
}

void StoreBelow::storeClosed() {
    if (whichScene != kSceneMap) return;
    if (LevelMap* map = LevelMap::sharedLevelMap()) --map->openDialogs;
}
