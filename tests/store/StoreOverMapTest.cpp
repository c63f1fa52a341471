/*
 * Opens the store as a dialog of the level map and checks that purchases reach the map's gem and
 * coin labels. Closing it must also take the veil away and bring the map's count of open dialogs
 * back to where it was. The map scene has to be running for two steps before its shared instance
 * is used.
 */
#include "StoreFixture.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "menus/LevelMap.h"

namespace {
/// Opens the store through the map's dialog opener (veil and frame at z 100).
Store* openOnMap(LevelMap* map) {
    auto frame = Store::create();
    if (!frame) return nullptr;
    map->openDialog(frame, 100);
    StoreTest::steps(60);
    // The local reference ends here, so the caller gets a plain pointer that stays valid only
    // while the map holds the store.
    return frame.get();
}
} // namespace

TEST_F(StoreTest, OverTheMapRefreshesGemsAndClosesItsDialogCount) {
    auto mapScene = LevelMap::scene();
    eng::Director::getInstance()->replaceScene(mapScene);
    steps(2);
    LevelMap* map = LevelMap::sharedLevelMap();
    ASSERT_NE(map, nullptr);
    whichScene = 3;
    setGems(100);
    map->updateGem();
    const int dialogs = map->openDialogs;
    Store* frame = openOnMap(map);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(map->openDialogs, dialogs + 1);
    EXPECT_NE(map->getChildByTag(LevelMap::kTagVeil), nullptr);
    // Keeps the store alive after it closes, so that its missing parent can still be read.
    eng::RefPtr<Store> keep(frame);

    // Switches to the weapon tab, where the first upgrade costs 30 gems: 100 becomes 70.
    tap(163 + 10, 590);
    tap(240, 180);
    ASSERT_EQ(Helper::getGemNum(), 70);
    ASSERT_NE(map->getGemLabel(), nullptr);
    EXPECT_EQ(map->getGemLabel()->getString(), "70");

    tapNode(frame->getTabMenu()->getChildByTag(Store::kCloseTag));
    steps(9);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelMap::kTagVeil), nullptr);
    EXPECT_EQ(map->openDialogs, dialogs);
}

TEST_F(StoreTest, OverTheMapAFruitAscendRefreshesTheCoins) {
    auto mapScene = LevelMap::scene();
    eng::Director::getInstance()->replaceScene(mapScene);
    steps(2);
    LevelMap* map = LevelMap::sharedLevelMap();
    ASSERT_NE(map, nullptr);
    whichScene = 3;
    // Exactly the price of the fruit's ascend, so the label must go from 40 to 0.
    Helper::coinNumDesc(40 - Helper::getCoinNum());
    map->updateCoin();
    ASSERT_EQ(map->getCoinLabel()->getString(), "40");
    ASSERT_NE(openOnMap(map), nullptr);
    tap(240, 180);
    EXPECT_EQ(Helper::getCoinNum(), 0);
    EXPECT_EQ(map->getCoinLabel()->getString(), "0");
}
