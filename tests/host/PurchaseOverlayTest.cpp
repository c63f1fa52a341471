// The purchase simulator's prompt: centred on the view whatever its size, the item's
// grants one per line, the buttons inside the panel.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "hosts/desktop/PurchaseOverlay.h"

using host::PurchaseOverlay;

TEST(PurchaseOverlay, EachGrantOfTheItemHasALineOfItsOwn) {
    EXPECT_EQ(
        PurchaseOverlay::detailLines("Daily gift pack: +600 coins, +60 gems, +3 freeze-all, +5 lives"),
        (std::vector<std::string>{"Daily gift pack", "+600 coins", "+60 gems", "+3 freeze-all", "+5 lives"}));
    EXPECT_EQ(PurchaseOverlay::detailLines("Item 77"), (std::vector<std::string>{"Item 77"}));
}

TEST(PurchaseOverlay, StandsCentredOnTheViewAtEverySize) {
    // The design sizes of a 480 x 720 window, a wide 800 x 900 one and a tall phone.
    for (eng::Size view : {eng::Size{480, 720}, eng::Size{567, 720}, eng::Size{480, 852}}) {
        SCOPED_TRACE(std::to_string(view.width) + " x " + std::to_string(view.height));
        eng::Director::getInstance()->setDesignResolutionSize(view.width, view.height,
                                                              eng::ResolutionPolicy::ShowAll);
        auto overlay = PurchaseOverlay::create("PURCHASE", "Coins: +800 coins", [](bool) {});
        ASSERT_TRUE(overlay);
        const eng::Node* panel = overlay->getChildByTag(PurchaseOverlay::kPanelTag);
        ASSERT_TRUE(panel);
        const eng::Rect box = panel->getBoundingBox();
        EXPECT_FLOAT_EQ(box.midX(), view.width / 2);
        EXPECT_FLOAT_EQ(box.midY(), view.height / 2);
        for (int tag : {PurchaseOverlay::kBuyTag, PurchaseOverlay::kCancelTag}) {
            const eng::Rect button = overlay->getChildByTag(tag)->getBoundingBox();
            EXPECT_TRUE(box.containsPoint({button.minX(), button.minY()}) &&
                        box.containsPoint({button.maxX(), button.maxY()}))
                << tag;
            EXPECT_TRUE(button.containsPoint(overlay->buttonCentre(tag))) << tag;
        }
    }
}
