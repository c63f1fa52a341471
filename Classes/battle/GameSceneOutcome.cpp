// Requests from the battle to the host app.
#include "app/Helper.h"
#include "battle/GameScene.h"

void GameScene::requestPurchase(int item, int a, int b, bool pauseDirector) {
    Helper::payWithItemID(this, item, a, b, pauseDirector);
}
