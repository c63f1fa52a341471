/*
 * Opens the atlas as a dialog over a running level map and closes it once by the back key and once
 * by its close callback. Both passes use the same map, so the second also shows that the first
 * left it ready to open a dialog again.
 */
#include "AtlasFixture.h"
#include "app/Globals.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "menus/LevelMap.h"

namespace {
class AtlasOnMapTest : public AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        if (auto digits = eng::TextureCache::getInstance()->addImage("atlas0.png")) {
            // The image is taken as a strip of 15 equal cells, so one cell is a fifteenth of its
            // width.
            atlasWidth = digits->getContentSize().width / 15;
            atlasHeight = digits->getContentSize().height;
        }
        scene = LevelMap::scene();
        eng::Director::getInstance()->runWithScene(scene);
        steps(1);
        whichScene = 3;
        map = LevelMap::sharedLevelMap();
    }
    LevelMap* map = nullptr;
};
} // namespace

TEST_F(AtlasOnMapTest, ClosingRemovesTheVeilAndTheOpenCount) {
    ASSERT_NE(map, nullptr);
    for (bool useBack : {true, false}) {
        auto atlas = LayerAtlas::create();
        ASSERT_NE(atlas, nullptr);
        map->openDialog(atlas, 100);
        // The test gives up its own reference; holding it would keep the closed atlas alive.
        atlas.reset();
        steps(61);
        ASSERT_EQ(map->openDialogs, 1);
        ASSERT_NE(map->getChildByTag(LevelMap::kTagVeil), nullptr);
        if (useBack) {
            backKey(); // the map ignores it while the atlas is open
        } else {
            LayerAtlas::getinstance()->closeCallback(nullptr);
        }
        steps(10);
        EXPECT_EQ(LayerAtlas::getinstance(), nullptr);
        EXPECT_EQ(map->getChildByTag(LevelMap::kTagVeil), nullptr);
        EXPECT_EQ(map->openDialogs, 0);
        // The back key must close the atlas alone and not also leave the map.
        EXPECT_EQ(whichScene, 3);
    }
}
