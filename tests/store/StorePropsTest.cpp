/*
 * Checks the store's props tab: what an offer costs, which prop it adds and what its cell shows.
 * The helpers open the tab by a tap and reach a cell's button through the table, so the purchases
 * run through the same touch path as a player's. A purchase is judged by balances read just before
 * it, because earlier ones in the same test have already changed them.
 */
#include "StoreFixture.h"

#include <algorithm>

#include "app/Helper.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"

namespace {
// Taps the props tab and takes the first child of the switcher as the layer on show. The result is
// null if nothing is shown or the layer is of another type.
StoreProps* openProps(Store* store) {
    StoreTest::tap(325 + 10, 590);
    const auto& shown = store->getTabSwitcher()->getChildren();
    return shown.empty() ? nullptr : dynamic_cast<StoreProps*>(shown.front().get());
}

// Goes from cell to menu to button and gives null as soon as one of them is missing, such as for a
// cell the table does not hold at the moment.
eng::Node* buyButton(StoreProps* tab, int cell) {
    auto* c = tab->getTable()->cellAtIndex(cell);
    auto* menu = c ? c->getChildByTag(StoreProps::kMenuTag) : nullptr;
    return menu ? menu->getChildByTag(StoreProps::kButtonTag) : nullptr;
}

std::string heldText(StoreProps* tab, int tag) {
    auto* label = tab->getChildByTag<eng::LabelAtlas>(tag);
    return label ? label->getString() : "<none>";
}
} // namespace

// Tries both sides of the price: 44 gems are one short and must change nothing but ask for a gem
// pack, while 45 are spent to zero.
TEST_F(StoreTest, TenFreezeAllPropsForFortyFiveGems) {
    struct Case {
        int gems;
        bool bought;
    };
    for (const Case& c : {Case{44, false}, Case{45, true}}) {
        SCOPED_TRACE(c.gems);
        // Gives each case a fresh fixture. The framework's own SetUp came before the loop and its
        // TearDown follows it, so the calls stay in pairs.
        TearDown();
        SetUp();
        setGems(c.gems);
        const int frozen = Helper::getFrozenNum(), killall = Helper::getKillallNum();
        const int t3 = Helper::getTaskData("T3");
        ASSERT_TRUE(openStore());
        auto* tab = openProps(store);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(heldText(tab, StoreProps::kFrozenLabelTag), ">" + std::to_string(frozen));
        eng::Node* button = buyButton(tab, 1);
        ASSERT_NE(button, nullptr);
        // The button sits at (290, 43) in the second cell from the top of the table.
        const eng::Vec2 at = button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2});
        // Works out to (356, 383): the second cell from the top begins at 160 + 360 - 180 = 340,
        // and the button is 43 above that.
        EXPECT_FLOAT_EQ(at.x, 66 + 290);
        EXPECT_FLOAT_EQ(at.y, 160 + 360 - 2 * 90 + 43);
        tap(at.x, at.y);

        EXPECT_EQ(gemPackRequests(), c.bought ? 0 : 1);
        EXPECT_EQ(Helper::getGemNum(), c.bought ? 0 : 44);
        EXPECT_EQ(Helper::getFrozenNum(), frozen + (c.bought ? 10 : 0));
        EXPECT_EQ(Helper::getKillallNum(), killall);
        // The task counter grows by the number of props bought, not by one for the purchase.
        EXPECT_EQ(Helper::getTaskData("T3"), t3 + (c.bought ? 10 : 0));
        auto* label = tab->getChildByTag(StoreProps::kFrozenLabelTag);
        EXPECT_EQ(heldText(tab, StoreProps::kFrozenLabelTag), ">" + std::to_string(Helper::getFrozenNum()));
        if (c.bought) {
            // A purchase throws the held count up to double size, and it settles at 0.75 after
            // exactly 30 steps. A refused one leaves the label at its first scale of 0.7, which
            // tells the two cases apart.
            EXPECT_FLOAT_EQ(label->getScale(), 2.0f);
            steps(29);
            EXPECT_GT(label->getScale(), 0.75f);
            steps(1);
            EXPECT_FLOAT_EQ(label->getScale(), 0.75f);
        } else {
            EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
        }
    }
}

// Buys the four offers in turn from one balance and checks both prop counts each time, so an offer
// that added the wrong kind would show up twice.
TEST_F(StoreTest, EachOfferBuysItsOwnKindAndQuantity) {
    setGems(1000);
    ASSERT_TRUE(openStore());
    auto* tab = openProps(store);
    ASSERT_NE(tab, nullptr);
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        const StoreProps::Offer& offer = StoreProps::kOffers[cell];
        const int gems = Helper::getGemNum(), frozen = Helper::getFrozenNum(),
                  killall = Helper::getKillallNum();
        // Brings the table to one known scroll position before the button's place on screen is
        // worked out for the tap.
        tab->getTable()->setContentOffset(tab->getTable()->minOffset());
        eng::Node* button = buyButton(tab, cell);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(Helper::getGemNum(), gems - offer.price);
        EXPECT_EQ(Helper::getFrozenNum(), frozen + (offer.frozen ? offer.quantity : 0));
        EXPECT_EQ(Helper::getKillallNum(), killall + (offer.frozen ? 0 : offer.quantity));
    }
    // With 1000 gems no offer may end in a request for more.
    EXPECT_EQ(gemPackRequests(), 0);
}

TEST_F(StoreTest, ReusedCellsShowTheirOwnOffer) {
    ASSERT_TRUE(openStore());
    auto* tab = openProps(store);
    ASSERT_NE(tab, nullptr);
    auto* table = tab->getTable();
    // The four cells fill the view exactly, so a reload is what sends them through the
    // reuse queue; each comes back for another offer.
    std::vector<eng::TableViewCell*> before;
    for (ssize_t i = 0; i < 4; ++i) before.push_back(table->cellAtIndex(i));
    table->reloadData();
    ASSERT_EQ(table->visibleIndices().size(), 4u);
    int moved = 0;
    for (ssize_t i = 0; i < 4; ++i) {
        auto* cell = table->cellAtIndex(i);
        // The reload must hand back the same cell objects; with new ones the check of their
        // contents would say nothing about reuse.
        EXPECT_NE(std::find(before.begin(), before.end(), cell), before.end()) << "not a reused cell";
        moved += cell != before[size_t(i)] ? 1 : 0;
    }
    // At least one cell must have changed its index, or old contents left in place would still
    // look right.
    EXPECT_GT(moved, 0);
    for (ssize_t i : table->visibleIndices()) {
        SCOPED_TRACE(i);
        auto* cell = table->cellAtIndex(i);
        const StoreProps::Offer& offer = StoreProps::kOffers[i];
        EXPECT_EQ(cell->getChildByTag<eng::LabelBMFont>(StoreProps::kNameTag)->getString(), offer.name);
        EXPECT_EQ(cell->getChildByTag<eng::LabelAtlas>(StoreProps::kQuantityTag)->getString(),
                  ">" + std::to_string(offer.quantity));
        auto* button = dynamic_cast<eng::MenuItemSprite*>(buyButton(tab, int(i)));
        ASSERT_NE(button, nullptr);
        // The normal and the pressed image carry a price label each, so a refill that updated only
        // one would show the wrong price while pressed.
        for (eng::Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
            EXPECT_EQ(image->getChildByTag<eng::LabelAtlas>(StoreProps::kPriceTag)->getString(),
                      std::to_string(offer.price));
        }
    }
}
