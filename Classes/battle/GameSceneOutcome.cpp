// The battle's links to pause and the result. Each keeps a battle playable with the
// least behaviour; the full screens replace these bodies.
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

void GameScene::pauseCallback() {}

void GameScene::keyBackClicked() {}
