#include "StoreFixture.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "menus/LevelMap.h"

namespace {
/// Opens the store on the map as its store button does: veil and frame at z 100.
Store* openOnMap(LevelMap* map) {
    map->addChild(eng::LayerColor::create({0, 0, 0, 122}), 100, LevelMap::kTagVeil);
    auto frame = Store::create();
    if (!frame) return nullptr;
    frame->setPosition(240, 360);
    map->addChild(frame, 100);
    ++map->openDialogs;
    StoreTest::steps(60);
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
    eng::RefPtr<Store> keep(frame);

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
