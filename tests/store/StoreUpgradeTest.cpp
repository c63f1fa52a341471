/*
 * Drives the weapon and wall tabs of the store through upgrades, refusals and tab changes, then
 * checks their layout. A press charges the gems and raises the level at once, while the panel
 * follows later: its pictures shrink for 30 steps, the panel is replaced, and the new pictures
 * grow for another 30. The button has a separate lock of 60 steps. Tests therefore read balances
 * right after a tap but step on before they look at the panel.
 */
#include "StoreFixture.h"

#include "app/Helper.h"
#include "engine/nodes/LabelBMFont.h"

namespace {
void tapUpgrade() { StoreTest::tap(240, 180); }

/// Taps tab n's button and returns the tab layer then on show.
StoreUpgrade* openTab(Store* store, int n) {
    // Tab positions by index, so n has to be from 0 to 3. The result is null if the layer then
    // shown is not a StoreUpgrade.
    const float x[4] = {65, 163, 244, 325};
    StoreTest::tap(x[n] + 10, 590);
    const auto& shown = store->getTabSwitcher()->getChildren();
    return shown.empty() ? nullptr : dynamic_cast<StoreUpgrade*>(shown.front().get());
}

// Reads the price from one image of the button, since the normal and the pressed image have their
// own labels.
std::string priceOn(eng::Node* image) {
    auto* label = image ? image->getChildByTag<eng::LabelBMFont>(StoreUpgrade::kPriceTag) : nullptr;
    return label ? label->getString() : "<none>";
}
} // namespace

TEST_F(StoreTest, WeaponUpgradeFromLevelZero) {
    setGems(100);
    const int t0 = Helper::getTaskData("T0");
    ASSERT_TRUE(openStore());
    auto* tab = openTab(store, 1);
    ASSERT_NE(dynamic_cast<StoreWeapon*>(tab), nullptr);
    // Holding the first panel keeps its memory from being reused, so the later comparison of
    // pointers really tells the old panel from the new one.
    eng::RefPtr<eng::Node> panel(tab->getChildByTag(StoreUpgrade::kPanelTag));
    EXPECT_TRUE(hasText(panel, "Ordinary fort"));
    EXPECT_TRUE(hasText(panel, "Crystal fort"));
    auto* button = tab->getButtonMenu()->getChildByTag<eng::MenuItemSprite>(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(priceOn(button->getNormalImage()), "30");

    // Costs 30 of the 100 gems. The button object stays and only its prices change, to the 100 of
    // the next level.
    tapUpgrade();
    EXPECT_EQ(Helper::getGemNum(), 70);
    EXPECT_EQ(Helper::getWeaponLevel(), 1);
    EXPECT_EQ(Helper::getTaskData("T0"), t0 + 1);
    EXPECT_EQ(priceOn(button->getNormalImage()), "100");
    EXPECT_EQ(priceOn(button->getSelectedImage()), "100");
    EXPECT_EQ(gemPackRequests(), 0);

    // The pictures shrink for 0.5 s, then the panel is rebuilt one level up.
    steps(29);
    // Step 29 of 30: the old panel is still in place although the level has already gone up.
    EXPECT_EQ(tab->getChildByTag(StoreUpgrade::kPanelTag), panel.get());
    steps(1);
    auto* rebuilt = tab->getChildByTag(StoreUpgrade::kPanelTag);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, panel.get());
    EXPECT_TRUE(hasText(rebuilt, "Crystal fort"));
    EXPECT_TRUE(hasText(rebuilt, "Golden fort"));
    EXPECT_FALSE(hasText(rebuilt, "Ordinary fort"));
    // The new panel's pictures start at a tenth of their size and take 30 steps to reach full
    // size.
    for (int tag : {100, 101, 102, 200, 201, 202}) {
        ASSERT_NE(rebuilt->getChildByTag(tag), nullptr) << tag;
        EXPECT_FLOAT_EQ(rebuilt->getChildByTag(tag)->getScale(), 0.1f) << tag;
    }
    steps(30);
    EXPECT_FLOAT_EQ(rebuilt->getChildByTag(100)->getScale(), 1.0f);
}

// The request count tells a locked button from a refused purchase. With 70 gems left and a price
// of 100, a press that got through would ask for a gem pack, so no request at step 59 means the
// press was ignored.
TEST_F(StoreTest, SecondUpgradePressWithinOneSecondIsIgnored) {
    setGems(100);
    ASSERT_TRUE(openStore());
    openTab(store, 1);
    tapUpgrade();
    ASSERT_EQ(Helper::getGemNum(), 70);
    steps(59);
    tapUpgrade();
    EXPECT_EQ(gemPackRequests(), 0);
    EXPECT_EQ(Helper::getWeaponLevel(), 1);
    steps(1); // re-armed 1.0 s after the press; 70 gems are short of 100
    tapUpgrade();
    EXPECT_EQ(gemPackRequests(), 1);
    EXPECT_EQ(Helper::getGemNum(), 70);
    EXPECT_EQ(Helper::getWeaponLevel(), 1);
}

// The last wall level costs 300 gems. With 299 the press changes nothing and makes one request;
// with 300 the balance goes to zero and the level to 3.
TEST_F(StoreTest, WallFromLevelTwo) {
    struct Case {
        int gems;
        int level, gemsAfter, requests;
    };
    for (const Case& c : {Case{299, 2, 299, 1}, Case{300, 3, 0, 0}}) {
        SCOPED_TRACE(c.gems);
        TearDown();
        SetUp();
        // Set before the store opens, because the tab builds its first panel and price from the
        // level.
        Helper::setDefenceLevel(2);
        setGems(c.gems);
        const int t1 = Helper::getTaskData("T1");
        ASSERT_TRUE(openStore());
        auto* tab = openTab(store, 2);
        ASSERT_NE(dynamic_cast<StoreDefence*>(tab), nullptr);
        tapUpgrade();
        EXPECT_EQ(Helper::getDefenceLevel(), c.level);
        EXPECT_EQ(Helper::getGemNum(), c.gemsAfter);
        EXPECT_EQ(gemPackRequests(), c.requests);
        EXPECT_EQ(Helper::getTaskData("T1"), t1 + (c.level == 3 ? 1 : 0));
        auto* button = tab->getButtonMenu()->getChildByTag(0);
        ASSERT_NE(button, nullptr);
        // Reaching the top level hides the button but keeps it as a child, unlike a tab opened at
        // the top level, which has none.
        EXPECT_EQ(button->isVisible(), c.level < 3);
        // Long enough for the old panel to shrink and be replaced; before that it would still show
        // the level just left.
        steps(30);
        auto* panel = tab->getChildByTag(StoreUpgrade::kPanelTag);
        if (c.level == 3) {
            EXPECT_TRUE(hasText(panel, "Fairy castle"));
            EXPECT_TRUE(hasText(panel, "9000"));
            EXPECT_FALSE(hasText(panel, "Wall of thorn"));
            // Tag 200 belongs to the column of the next level, which the top level does not have.
            EXPECT_EQ(panel->getChildByTag(200), nullptr);
        } else {
            EXPECT_TRUE(hasText(panel, "Wall of thorn"));
            EXPECT_TRUE(hasText(panel, "Fairy castle"));
        }
    }
}

TEST_F(StoreTest, WeaponAtTopLevelHasNoButtonAndNoNextColumn) {
    Helper::setWeaponLevel(3);
    ASSERT_TRUE(openStore());
    auto* tab = openTab(store, 1);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getButtonMenu()->getChildByTag(0), nullptr);
    auto* panel = tab->getChildByTag(StoreUpgrade::kPanelTag);
    EXPECT_TRUE(hasText(panel, "Diamond fort"));
    EXPECT_EQ(panel->getChildByTag(200), nullptr);
    // The "%" in the skill text is shown as it stands.
    EXPECT_TRUE(hasText(panel, "Jewels made,300% \ncritical strike \ndamage."));
}

// Leaves the tab 10 steps into the 30 of the shrinking. The gems are spent and the level is raised
// by then, so the return must show the new level and take a press again, not stay stuck halfway.
TEST_F(StoreTest, LeavingTheTabMidUpgradeLeavesItUsableOnReturn) {
    setGems(1000);
    ASSERT_TRUE(openStore());
    auto* tab = openTab(store, 1);
    ASSERT_NE(tab, nullptr);
    tapUpgrade();
    ASSERT_EQ(Helper::getWeaponLevel(), 1);
    steps(10);
    openTab(store, 3); // the timer and the shrinking stop with the tab
    steps(120);
    // 120 steps are twice the lock time, yet the button is still locked, which shows that its
    // timer does not run while the tab is away.
    EXPECT_FALSE(tab->isArmed());
    // The switcher gives back the same layer, so what the tab left unfinished comes back with it
    // and showing it has to put that right.
    ASSERT_EQ(openTab(store, 1), tab);
    EXPECT_TRUE(tab->isArmed());
    auto* panel = tab->getChildByTag(StoreUpgrade::kPanelTag);
    EXPECT_TRUE(hasText(panel, "Crystal fort"));
    EXPECT_TRUE(hasText(panel, "Golden fort"));
    ASSERT_NE(panel->getChildByTag(100), nullptr);
    EXPECT_TRUE(panel->getChildByTag(100)->isVisible());
    tapUpgrade();
    EXPECT_EQ(Helper::getWeaponLevel(), 2);
    // Both upgrades were charged once: 1000 - 30 - 100 = 870.
    EXPECT_EQ(Helper::getGemNum(), 1000 - 30 - 100);
}

// The weapon and wall tabs: each picture stands inside its blue frame (the frame's image
// less its 6-point rim), and the arrow between them touches neither.
TEST_F(StoreTest, UpgradePicturesStayInsideTheirFrames) {
    ASSERT_TRUE(openStore());
    for (int tabIndex : {1, 2}) {
        SCOPED_TRACE(tabIndex);
        auto* tab = openTab(store, tabIndex);
        ASSERT_NE(tab, nullptr);
        std::vector<eng::Rect> frames;
        // The frames are picked out by their place and height, not by a tag. They are later
        // matched to the pictures by index, which needs the current level's frame to come before
        // the next one's among the children.
        for (const auto& child : tab->getChildren())
            if (std::abs(child->getPositionY() - 456) < 0.5f && child->getContentSize().height > 150)
                frames.push_back(child->getBoundingBox());
        ASSERT_EQ(frames.size(), 2u);
        const auto* panel = tab->getChildByTag(StoreUpgrade::kPanelTag);
        ASSERT_NE(panel, nullptr);
        std::vector<eng::Rect> pictures;
        // The current and the next level's picture. At level 0 both columns exist, so two are
        // required.
        for (int tag : {100, 200})
            if (const auto* picture = panel->getChildByTag(tag))
                pictures.push_back(picture->getBoundingBox());
        ASSERT_EQ(pictures.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const eng::Rect& p = pictures[i];
            const eng::Rect& f = frames[i];
            EXPECT_TRUE(p.minX() >= f.minX() + 6 && p.maxX() <= f.maxX() - 6 && p.minY() >= f.minY() + 6 &&
                        p.maxY() <= f.maxY() - 6)
                << "picture " << p.minX() << ".." << p.maxX() << " in frame " << f.minX() << ".." << f.maxX();
        }
        for (const auto& child : panel->getChildren()) {
            // The arrow is found as a narrow child on the middle line, x 240; wider ones there are
            // passed over.
            if (std::abs(child->getPositionX() - 240) >= 0.5f || child->getContentSize().width >= 60)
                continue;
            for (const eng::Rect& p : pictures)
                EXPECT_FALSE(child->getBoundingBox().intersectsRect(p)) << "arrow";
        }
    }
}

// Every level of the weapon and wall tabs: each text of a column stays inside the width
// of its text frame (164 wide, at the column's x, less its 8-point border).
TEST_F(StoreTest, UpgradeTextsStayInsideTheirTextFrames) {
    ASSERT_TRUE(openStore());
    for (int tabIndex : {1, 2}) {
        auto* tab = openTab(store, tabIndex);
        ASSERT_NE(tab, nullptr);
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE(std::to_string(tabIndex) + " level " + std::to_string(level));
            // Builds the panel for a level directly, without buying it. This replaces the old
            // panel, so the pointer has to be fetched again afterwards.
            tab->loadDetails(level);
            const auto* panel = tab->getChildByTag(StoreUpgrade::kPanelTag);
            ASSERT_NE(panel, nullptr);
            int texts = 0;
            for (const auto& child : panel->getChildren()) {
                auto* text = dynamic_cast<eng::LabelBMFont*>(child.get());
                if (!text || text->getString().empty() || text->getPositionY() > 330) continue; // names
                const eng::Rect box = text->getBoundingBox();
                // The side of the middle line on which a text is centred decides its column. The
                // left column then allows x from 67 to 219 and the right one from 256 to 408.
                const float column = box.midX() < 240 ? 145 : 334;
                EXPECT_GE(box.minX(), column - 82 + 4) << text->getString();
                EXPECT_LE(box.maxX(), column + 82 - 8) << text->getString();
                ++texts;
            }
            // Guards the filter above: if it skipped the texts, the width checks would pass
            // without testing anything.
            EXPECT_GE(texts, 4);
        }
    }
}
