/*
 * Checks a menu item that swaps its images while pressed, and a sprite animation that loops. The
 * first test sends touches through the dispatcher to an item inside a menu; the second steps the
 * director and reads the sprite's texture rectangle to see which frame is showing.
 */
#include "NodesFixture.h"
#include "engine/actions/RepeatForever.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

#include <nlohmann/json.hpp>

namespace eng::test {
namespace {

using MenuItemImageTest = NodesTest;

TEST_F(MenuItemImageTest, ImagesSwapOnPressAndActivate) {
    writePng("btn.png", 60, 30);
    writePng("btn_on.png", 60, 30);
    int fired = 0;
    RefPtr<MenuItemImage> item = MenuItemImage::create("btn.png", "btn_on.png", [&](Ref*) { ++fired; });
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
    RefPtr<Menu> menu = Menu::create(item);
    menu->setPosition(100, 100);
    item->setPosition(0, 0);
    scene->addChild(menu);
    TouchDispatcher* t = Director::getInstance()->getTouchDispatcher();
    // The menu sits at (100, 100) with the item at its origin, so this point is 5 units to the
    // right of the item's position and hits it.
    t->touchBegan(0, {105, 100});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    t->touchEnded(0, {105, 100});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    nlohmann::json j;
    item->dumpFields(j);
    // The dump names the normal image, not the selected one.
    EXPECT_EQ(j["texture"], "btn.png");

    LogCapture logs;
    EXPECT_FALSE(MenuItemImage::create("missing.png", "btn_on.png"));
}

TEST_F(MenuItemImageTest, AnimateLoopsInsideRepeatForever) {
    writePng("a.png", 30, 10);
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage("a.png");
    std::vector<RefPtr<SpriteFrame>> frames;
    // The frames lie side by side in the image, so a rectangle's x of 0, 10 or 20 tells which one
    // is showing.
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::create(tex, Rect(float(i) * 10, 0, 10, 10)));
    AnimationCache::getInstance()->addAnimation(Animation::create(frames, 0.05f), "blink");
    RefPtr<Sprite> s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    s->runAction(
        RepeatForever::create(Animate::create(AnimationCache::getInstance()->getAnimation("blink"))));
    // 0.05 s frames = 3 steps each; the cycle is 9 steps and repeats without a gap.
    std::vector<float> seen;
    for (int i = 0; i < 18; ++i) {
        steps(1);
        seen.push_back(s->getTextureRect().origin.x);
    }
    // Frame 0 is already showing before the first step and gives way on step 3, when 0.05 s is
    // reached, so the list opens with two zeros. The next cycle starts on step 9 and has all
    // three.
    std::vector<float> want = {0, 0, 10, 10, 10, 20, 20, 20, 0, 0, 0, 10, 10, 10, 20, 20, 20, 0};
    EXPECT_EQ(seen, want);
}

} // namespace
} // namespace eng::test
