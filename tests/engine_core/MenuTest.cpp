/*
 * Sends touches through the director's dispatcher to a menu in the running scene and checks which
 * item is claimed, selected and activated. A touch is followed by its id from began through moved
 * to ended, and the fixture counts activations and keeps the last sender. Further cases call the
 * menu's touch methods directly, or work on toggle and label items and on a layer switcher. The
 * fixture's menu sits at the origin, so touch coordinates can be compared directly with item
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

namespace eng::test {
namespace {

// A bare node with nothing but a size is enough as an item image here, because hit tests and
// visibility checks need no texture.
RefPtr<Node> box(float w, float h) {
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class MenuTest : public EngineTest {
protected:
    // A menu at the origin holding one 100 x 50 item centred at (100, 100).
    void SetUp() override {
        // The base has to run first, as it creates the running scene the menu is added to below.
        EngineTest::SetUp();
        item = MenuItemSprite::create(box(100, 50), box(100, 50), box(100, 50), [this](Ref* s) {
            ++activations;
            sender = s;
        });
        item->setPosition(100, 100);
        menu = Menu::create(item);
        menu->setPosition(0, 0);
        // Joining the running scene is what registers the menu with the dispatcher; no case
        // registers it by hand.
        scene->addChild(menu);
    }
    TouchDispatcher* td() { return Director::getInstance()->getTouchDispatcher(); }
    RefPtr<MenuItemSprite> item;
    RefPtr<Menu> menu;
    int activations = 0;
    Ref* sender = nullptr;
};

TEST_F(MenuTest, RegistersAtMinus128AndCanBeMoved) {
    EXPECT_EQ(menu->getTouchPriority(), kMenuHandlerPriority);
    auto other = Menu::create();
    // Lower numbers are asked first, so this menu comes ahead of the fixture's although it is
    // added later.
    other->setHandlerPriority(-130);
    scene->addChild(other);
    std::vector<TouchHandler*> order = td()->handlersInOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], other.get());
    EXPECT_EQ(order[1], menu.get());
}

// The flag is checked right after the press at the first point, the count after the release at the
// second.
struct TapCase {
    const char* name;
    Vec2 down, up;
    bool claimed;
    int activations;
};

class MenuTapTest : public MenuTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MenuTapTest, ClaimsOnlyOnAnItemAndActivatesOnReleaseInside) {
    const TapCase& c = GetParam();
    td()->touchBegan(0, c.down);
    EXPECT_EQ(td()->isClaimed(0), c.claimed) << c.name;
    // The finger is moved to the release point first, so selection is already up to date when the
    // touch ends.
    td()->touchMoved(0, c.up);
    td()->touchEnded(0, c.up);
    EXPECT_EQ(activations, c.activations) << c.name;
}

// The item covers x 50 to 150 and y 75 to 125. The corner (50, 75) therefore counts as inside,
// while y 126 misses by one. "outside" ends on the item but was not claimed at the press, so it
// activates nothing; "leaves" stays claimed but is released off the item.
INSTANTIATE_TEST_SUITE_P(Taps, MenuTapTest,
                         ::testing::Values(TapCase{"inside", {100, 100}, {101, 101}, true, 1},
                                           TapCase{"corner", {50, 75}, {50, 75}, true, 1},
                                           TapCase{"outside", {10, 10}, {100, 100}, false, 0},
                                           TapCase{"leaves", {100, 100}, {300, 300}, true, 0},
                                           TapCase{"justOutside", {149, 126}, {149, 126}, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, SelectionFollowsTheFingerAndSenderIsTheItem) {
    td()->touchBegan(0, {100, 100});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    td()->touchMoved(0, {400, 400});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    // Sliding back onto the item selects it again within the same touch, so leaving it does not
    // end the press.
    td()->touchMoved(0, {100, 100});
    EXPECT_TRUE(item->isSelected());
    td()->touchEnded(0, {100, 100});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(sender, item.get());
}

// Earlier touches are not ended here, so each attempt uses a new id. Each condition is undone
// before the next is set, so that one alone explains the refusal.
TEST_F(MenuTest, DisabledItemHiddenItemAndDisabledMenuDoNothing) {
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    td()->touchBegan(0, {100, 100});
    EXPECT_FALSE(td()->isClaimed(0));
    item->setEnabled(true);
    item->setVisible(false);
    td()->touchBegan(1, {100, 100});
    EXPECT_FALSE(td()->isClaimed(1));
    item->setVisible(true);
    menu->setEnabled(false);
    td()->touchBegan(2, {100, 100});
    EXPECT_FALSE(td()->isClaimed(2));
    menu->setEnabled(true);
    menu->setVisible(false);
    td()->touchBegan(3, {100, 100});
    EXPECT_FALSE(td()->isClaimed(3));
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, HitTestUsesTheItemsOwnTransform) {
    item->setScale(0.5f); // now 50 x 25 around (100, 100)
    // At full size x 130 would hit, since the item reaches 150; at half size it ends at 125.
    td()->touchBegan(0, {130, 100});
    EXPECT_FALSE(td()->isClaimed(0));
    item->setScale(0); // an empty rectangle contains nothing, not even its origin
    td()->touchBegan(1, {100, 100});
    EXPECT_FALSE(td()->isClaimed(1));
    item->setScale(1);
    item->setRotation(90); // 50 x 100 standing up
    // Turned, the item spans y 50 to 150, so 145 hits; unturned it would stop at 125.
    td()->touchBegan(2, {100, 145});
    EXPECT_TRUE(td()->isClaimed(2));
}

// The fixture's reference keeps the menu alive once it is out of the scene. Cancel activates the
// selected item just as a release does, and a press that hit nothing leaves the following end
// without effect.
TEST_F(MenuTest, HandRoutedTouchesAndCancelCountAsRelease) {
    menu->removeFromParent(false); // a modal owner keeps the menu and routes touches itself
    Touch t;
    t.location = {100, 100};
    EXPECT_TRUE(menu->onTouchBegan(&t));
    menu->onTouchCancelled(&t);
    EXPECT_EQ(activations, 1);
    t.location = {0, 0};
    EXPECT_FALSE(menu->onTouchBegan(&t));
    menu->onTouchEnded(&t);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, CallbackRemovingTheMenuIsSafe) {
    Menu* raw = menu.get();
    // The callback goes on using its captures after the removal, so they have to stay alive until
    // it returns.
    item->setCallback([&, raw](Ref*) {
        raw->removeFromParent(true);
        ++activations;
    });
    // With the fixture's references gone the scene is the menu's owner, so the removal inside the
    // callback could destroy menu and item in the middle of the touch.
    menu.reset();
    item.reset();
    td()->touchBegan(0, {100, 100});
    td()->touchEnded(0, {100, 100});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, TopmostItemWinsWhereItemsOverlap) {
    int second = 0;
    auto top = MenuItem::create([&](Ref*) { ++second; });
    top->setContentSize({20, 20});
    top->setPosition(100, 100);
    // Both items contain (100, 100); the higher z alone decides, and the lower item gets nothing.
    menu->addChild(top, 1);
    td()->touchBegan(0, {100, 100});
    td()->touchEnded(0, {100, 100});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, SwappingImagesKeepsOneVisible) {
    auto fresh = box(80, 40);
    item->setNormalImage(fresh);
    EXPECT_EQ(item->getNormalImage(), fresh.get());
    // The item takes its size from the new normal image, so its touch area changes along with it.
    EXPECT_EQ(item->getContentSize(), (Size{80, 40}));
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->getParent(), item.get());
    item->setSelectedImage(nullptr);
    item->selected();
    EXPECT_TRUE(fresh->isVisible()); // no selected image: the normal one stays
}

TEST_F(MenuTest, ToggleSwitchesBeforeItsCallback) {
    std::vector<unsigned> seen;
    RefPtr<MenuItemToggle> toggle;
    // The callback reads the toggle through the variable, which is assigned only when create
    // returns; it must not run before that.
    toggle = MenuItemToggle::create([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
                                    MenuItem::create(), MenuItem::create());
    toggle->getSubItems()[0]->setContentSize({30, 30});
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    // Setting the index directly does not call back; only activation does.
    EXPECT_TRUE(seen.empty());
    toggle->activate();
    toggle->activate();
    // Starting from index 1, the first activation wraps round to 0 and the second moves to 1; the
    // callback sees the index after the change.
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1}));
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getContentSize(), (Size{30, 30}));
    // Only the current sub-item is a child, and the toggle takes its size, here 30 x 30.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    toggle->setEnabled(false);
    toggle->activate();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MenuTest, LabelItemZoomsWhilePressedAndGreysWhenDisabled) {
    auto label = box(40, 10);
    auto li = MenuItemLabel::create(label, [](Ref*) {});
    li->setPosition(300, 300);
    menu->addChild(li);
    td()->touchBegan(0, {300, 300});
    // Six steps are enough for the press to reach 1.2, whereas the release restores 1.0 with no
    // step in between.
    steps(6);
    EXPECT_FLOAT_EQ(li->getScale(), 1.2f);
    td()->touchEnded(0, {300, 300});
    EXPECT_FLOAT_EQ(li->getScale(), 1.0f);
    li->setEnabled(false);
    EXPECT_EQ(label->getColor(), (Color3B{126, 126, 126}));
    li->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B::white());
}

TEST_F(MenuTest, MultiplexSwitchRunsExitWithCleanupAndEntersTheNext) {
    auto a = Layer::create(), b = Layer::create();
    auto mux = LayerMultiplex::create(a, b);
    scene->addChild(mux);
    // The timer serves as a marker: it would survive a plain removal, so its absence after the
    // switch proves that cleanup ran.
    a->schedule([](float) {}, "tick", 1);
    EXPECT_TRUE(a->isRunning());
    mux->switchTo(1);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(mux->getEnabledIndex(), 1u);
    mux->switchTo(7); // ignored
    EXPECT_TRUE(b->isRunning());
    mux->switchTo(0);
    EXPECT_TRUE(a->isRunning());
    // Only the current layer is a child; a layer that was cleaned up can still be switched back
    // in.
    EXPECT_EQ(mux->getChildrenCount(), 1u);
}

} // namespace
} // namespace eng::test
