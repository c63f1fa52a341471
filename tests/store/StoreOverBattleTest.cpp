/*
 * Puts a store on a started battle, buys two things in it and closes it with the back key,
 * checking that the battle underneath keeps up. A purchase is checked both in the balance Helper
 * keeps and in the text of the battle's own counter, since a changed balance alone would leave a
 * stale number on show. The balances are set so that each purchase brings one to exactly zero.
 */
#include "BattleFixture.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "store/Store.h"

namespace {
void tap(float x, float y) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, {x, y});
    touches->touchEnded(0, {x, y});
}

std::string counter(GameScene* battle, int tag) {
    auto* label = battle->getChildByTag<eng::LabelAtlas>(tag);
    return label ? label->getString() : "<none>";
}

std::string propCount(eng::MenuItem* button) {
    auto* label = button ? button->getChildByTag<eng::LabelBMFont>(0) : nullptr;
    return label ? label->getString() : "<none>";
}
} // namespace

// Opened from the result screen: veil and frame on the battle at z 58.
TEST_F(BattleTest, StoreOverTheBattleRefreshesItsCountersAndLeavesNoVeil) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    ASSERT_NE(battle, nullptr);
    stepUntilRunning();
    whichScene = 2;
    // coinNumDesc takes a difference, so passing 40 minus the balance leaves 40 whatever it was
    // before.
    Helper::coinNumDesc(40 - Helper::getCoinNum());
    Helper::gemNumDesc(30 - Helper::getGemNum());
    const int killall = Helper::getKillallNum();
    // Tag 399 is how the veil is found again at the end; the test never removes it, so closing the
    // store has to.
    battle->addChild(eng::LayerColor::create({0, 0, 0, 122}), 58, 399);
    auto store = Store::create();
    ASSERT_TRUE(store);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    store->setPosition(win.width / 2, win.height / 2);
    battle->addChild(store, 58);
    steps(60);

    tap(240, 180); // the cherry's "Ascend" for 40 coins
    EXPECT_EQ(Helper::getCoinNum(), 0);
    EXPECT_EQ(counter(battle, GameScene::kCoinCountTag), "0");

    tap(325 + 10, 590);                     // the props tab
    // The table starts at (66, 160) and is 360 high with cells of 90, so the third cell begins at
    // y 250 and its button is at (356, 293).
    tap(66 + 290, 160 + 360 - 3 * 90 + 43); // three kill-all props for 30 gems
    EXPECT_EQ(Helper::getGemNum(), 0);
    EXPECT_EQ(Helper::getKillallNum(), killall + 3);
    EXPECT_EQ(counter(battle, GameScene::kGemCountTag), "0");
    EXPECT_EQ(propCount(battle->hud().killallButton), std::to_string(killall + 3));

    store->keyBackClicked();
    steps(10);
    EXPECT_EQ(store->getParent(), nullptr);
    EXPECT_EQ(battle->getChildByTag(399), nullptr);
}
