/*
 * Checks the fruit tab from the stored profile to the picture on screen. A fruit is saved as
 * "type|level": key 98721 holds slot 0 and key 93175 a comma-separated list for slots 1 to 4.
 * Tests write those strings and the money first, then open the store or call loadFruits, since the
 * tab shows what it read at that moment. They act by taps, drags or direct calls, and compare the
 * saved strings, the money, the carousel's positions and scales, and the info panel. Slides need
 * 12 steps to come to rest before positions are compared.
 */
#include "StoreFixture.h"

#include "app/BattleTutorialLink.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "units/Fruit.h"

namespace {
eng::SettingsStore& profile() { return *eng::SettingsStore::getInstance(); }

// Works by difference, so it gives the exact amount whatever the profile held before.
void setCoins(int n) { Helper::coinNumDesc(n - Helper::getCoinNum()); }

// Indexes count from 0 and the last one is included: unlockThrough(3) opens four levels.
void unlockThrough(int index) {
    for (int i = 0; i <= index; ++i) Helper::unlockLevel(i);
}

// Null when the store did not open or its first layer is of another type, so callers assert on the
// result before using it.
StoreFruits* fruitTab(Store* store) {
    return store ? dynamic_cast<StoreFruits*>(store->getTabSwitcher()->getLayer(0)) : nullptr;
}

eng::Node* panelOf(StoreFruits* tab) { return tab->getChildByTag(StoreFruits::kPanelTag); }

/// The upgrade button or the locked plate of the panel on show.
eng::MenuItemSprite* panelButton(StoreFruits* tab) {
    // The item sits two levels down, inside a child of the panel, so a tag lookup on the panel
    // itself would not find it.
    for (auto& child : panelOf(tab)->getChildren()) {
        if (auto* item = child->getChildByTag<eng::MenuItemSprite>(StoreFruits::kButtonTag)) return item;
    }
    return nullptr;
}

// Makes the whole move in one touchMoved at the height of the carousel and runs no steps, so the
// slide that follows has not advanced on return.
void drag(float fromX, float toX) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, {fromX, 455});
    touches->touchMoved(0, {toX, 455});
    touches->touchEnded(0, {toX, 455});
}

eng::LabelBMFont* labelAt(eng::Node* panel, float x, float y) {
    for (auto& child : panel->getChildren()) {
        // Positions are compared exactly, so a test has to pass the very coordinates the panel
        // gives the label. An empty label is found as well, which lets tests check that a text is
        // blank.
        auto* l = dynamic_cast<eng::LabelBMFont*>(child.get());
        if (l && l->getPositionX() == x && l->getPositionY() == y) return l;
    }
    return nullptr;
}

int withTexture(eng::Node* node, const std::string& suffix) {
    int n = 0;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        const std::string t = sprite->textureFileName();
        // Adds 1 when the file name ends in the suffix, so the folder in front of it does not
        // matter. The length test comes first because the subtraction would wrap around on a
        // shorter name.
        n += t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    for (auto& child : node->getChildren()) n += withTexture(child.get(), suffix);
    return n;
}

// Counts the node itself and everything below it, so it can be given the whole tab.
int particles(eng::Node* node) {
    int n = dynamic_cast<eng::ParticleSystem*>(node) ? 1 : 0;
    for (auto& child : node->getChildren()) n += particles(child.get());
    return n;
}
} // namespace

TEST_F(StoreTest, FreshProfileShowsTheCherryInTheCentreAndFourLockedFruits) {
    setCoins(0);
    ASSERT_TRUE(openStore());
    StoreFruits* tab = fruitTab(store);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getSelectedSlot(), 0);
    for (int slot = 0; slot < 5; ++slot) {
        Fruit* fruit = tab->fruitAt(slot);
        ASSERT_NE(fruit, nullptr) << slot;
        // Four types belong to each slot, so the slots start at types 0, 4, 8, 12 and 16.
        EXPECT_EQ(fruit->type, slot * 4) << slot;
        // Slots are 115 apart with the selected one at 240, which puts slot 4 at 700.
        EXPECT_FLOAT_EQ(fruit->getPositionX(), 240 + 115 * slot) << slot;
        EXPECT_FLOAT_EQ(fruit->getScale(), slot == 0 ? 1.0f : 0.6f) << slot;
        EXPECT_EQ(fruit->getChildByTag(StoreFruits::kLockTag) != nullptr, slot != 0) << slot;
        ASSERT_TRUE(fruit->skeleton);
        EXPECT_EQ(fruit->skeleton->getColor().r, slot == 0 ? 255 : 100) << slot;
    }
    eng::Node* panel = panelOf(tab);
    // Power 10 now and 20 at the next star, then the 40 coins the step costs.
    for (const char* text : {"Cherry Boy", "1star", "2star", "10", "20", "Ascend", "40"})
        EXPECT_TRUE(hasText(panel, text)) << text;
    EXPECT_EQ(tab->fruitAt(0)->skeleton->getCurrentAnimationName(), "cherry1_waiting");
    auto* button = panelButton(tab);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());

    // Nothing to pay with: the coin pack is asked for and the cherry stays.
    tap(240, 180);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].item, '5');
    EXPECT_EQ(profile().getString("98721", ""), "0|0");

    tap(405, 455); // the right arrow
    EXPECT_EQ(tab->getSelectedSlot(), 1);
    EXPECT_TRUE(hasText(panelOf(tab), "Unlock when 2 level"));
    ASSERT_NE(panelButton(tab), nullptr);
    // The locked plate carries the same tag as the upgrade button, and being disabled is what
    // tells them apart here.
    EXPECT_FALSE(panelButton(tab)->isEnabled());
}

TEST_F(StoreTest, FruitKindsUnlockWithTheLevelsAndNameTheLevelThatUnlocksThem) {
    struct Case {
        int unlockedIndex;
        int available; // slots 0 .. available-1
    };
    // The steps are at indexes 0, 1, 3, 7 and 11; the rows between them, such as 2, 6 and 10,
    // check that nothing opens early.
    for (Case c :
         {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{6, 3}, Case{7, 4}, Case{10, 4}, Case{11, 5}}) {
        Helper::dataInit();
        unlockThrough(c.unlockedIndex);
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(StoreFruits::isSlotAvailable(slot), slot < c.available)
                << c.unlockedIndex << " slot " << slot;
    }
    // Numbers shown to the player count from 1, so slot 3, opened by index 7, names level 8. Slot
    // 0 is left out because it is open from the start.
    const int numbers[5] = {0, 2, 4, 8, 12};
    for (int slot = 1; slot < 5; ++slot) EXPECT_EQ(StoreFruits::unlockLevelNumber(slot), numbers[slot]);
}

// Each row: the two fruit strings, the slot, the money at hand, then what is stored after
// one press and what is left.
struct UpgradeCase {
    // Becomes part of the test's name, so each row needs its own and it may hold only letters and
    // digits.
    const char* name;
    // Slot 0 alone, while the next field lists slots 1 to 4 in order.
    const char* basic;
    const char* others;
    int slot, coins, gems;
    const char* basicAfter;
    const char* othersAfter;
    int coinsAfter, gemsAfter;
    // Item code the host is asked for when money is short: '5' for coins, '6' for gems.
    char request; // 0 when paid
};

// Joins the store fixture with a row of the table, so SetUp and TearDown run afresh for each row.
class FruitUpgrade : public StoreTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(FruitUpgrade, WritesTheFruitStringAndSpends) {
    const UpgradeCase& c = GetParam();
    // Opens all five slots, as a locked one would show a disabled plate instead of the upgrade
    // button.
    unlockThrough(11);
    profile().setString("98721", c.basic);
    profile().setString("93175", c.others);
    setCoins(c.coins);
    setGems(c.gems);
    const int t2 = Helper::getTaskData("T2");
    ASSERT_TRUE(openStore());
    StoreFruits* tab = fruitTab(store);
    // No steps run between the taps, so the arrow also has to work while the last slide is under
    // way.
    for (int i = 0; i < c.slot; ++i) tap(405, 455);
    ASSERT_EQ(tab->getSelectedSlot(), c.slot);
    // Lets the slide end before the press.
    steps(12);

    tap(240, 180);
    EXPECT_EQ(profile().getString("98721", ""), c.basicAfter);
    EXPECT_EQ(profile().getString("93175", ""), c.othersAfter);
    EXPECT_EQ(Helper::getCoinNum(), c.coinsAfter);
    EXPECT_EQ(Helper::getGemNum(), c.gemsAfter);
    // The task counter rises by one for a paid press and stays put for a refused one.
    EXPECT_EQ(Helper::getTaskData("T2"), t2 + (c.request ? 0 : 1));
    // Only an evolution plays the level-up particle.
    EXPECT_EQ(particles(tab), !c.request && c.gems > c.gemsAfter ? 1 : 0);
    if (c.request) {
        ASSERT_EQ(host.requests.size(), 1u);
        EXPECT_EQ(host.requests[0].item, c.request);
    } else {
        EXPECT_TRUE(host.requests.empty());
    }
}

// Levels 0 and 1 go up for coins; level 2 turns into the next type at level 0 for gems, so "8|2"
// becomes "9|0". A paid press writes its string back with a closing comma, while a refused one
// leaves the text untouched, as the 44-gem row shows against the price of 45. Blanks before
// untouched entries survive, but an evolved entry loses its own. Missing entries are filled with
// the slot's first type at level 0: "4|0" with slot 3 raised gives "4|0, 8|0, 12|1,". The top row
// pays 1440 of 1500 coins and keeps 60.
INSTANTIATE_TEST_SUITE_P(
    StoreFruits, FruitUpgrade,
    ::testing::Values(UpgradeCase{"CherryAscends", "0|1", "4|0, 8|0, 12|0, 16|0", 0, 80, 0, "0|2,",
                                  "4|0, 8|0, 12|0, 16|0", 0, 0, 0},
                      UpgradeCase{"CherryShortOfGems", "0|2", "4|0, 8|0, 12|0, 16|0", 0, 0, 44, "0|2",
                                  "4|0, 8|0, 12|0, 16|0", 0, 44, '6'},
                      UpgradeCase{"CherryEvolves", "0|2", "4|0, 8|0, 12|0, 16|0", 0, 0, 45, "1|0,",
                                  "4|0, 8|0, 12|0, 16|0", 0, 0, 0},
                      UpgradeCase{"SlotTwoKeepsTheBlanks", "0|0", "4|0, 8|0, 12|0, 16|0", 2, 80, 0, "0|0",
                                  "4|0, 8|1, 12|0, 16|0,", 0, 0, 0},
                      UpgradeCase{"StageUpWritesTheNewType", "0|0", "4|0, 8|2, 12|0, 16|0", 2, 0, 40, "0|0",
                                  "4|0,9|0, 12|0, 16|0,", 0, 0, 0},
                      UpgradeCase{"ShortTextGetsDefaults", "0|0", "4|0", 3, 100, 0, "0|0", "4|0, 8|0, 12|1,",
                                  0, 0, 0},
                      UpgradeCase{"EmptyCherryReadsAsDefault", "", "4|0, 8|0, 12|0, 16|0", 0, 40, 0, "0|1,",
                                  "4|0, 8|0, 12|0, 16|0", 0, 0, 0},
                      UpgradeCase{"LastKindAscendsToItsTop", "0|0", "4|0, 8|0, 12|0, 19|1", 4, 1500, 0, "0|0",
                                  "4|0, 8|0, 12|0, 19|2,", 60, 0, 0},
                      UpgradeCase{"ShortOfCoins", "0|0", "4|0, 8|0, 12|0, 16|0", 1, 59, 0, "0|0",
                                  "4|0, 8|0, 12|0, 16|0", 59, 0, '5'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, EvolutionPlaysTheParticleAndShowsTheNewStageWithPoppingValues) {
    profile().setString("98721", "0|2");
    // Exactly the price, so the evolution also proves that an equal amount is enough.
    setGems(45);
    ASSERT_TRUE(openStore());
    StoreFruits* tab = fruitTab(store);
    EXPECT_TRUE(hasText(panelOf(tab), "Evolution"));
    EXPECT_TRUE(hasText(panelOf(tab), "45"));
    EXPECT_TRUE(hasText(panelOf(tab), "Slow down")); // what the cherry evolves into
    EXPECT_EQ(particles(tab), 0);

    tap(240, 180);
    EXPECT_EQ(particles(tab), 1);
    // Fetched after the press and checked against the new type, level and power together.
    Fruit* fruit = tab->fruitAt(0);
    EXPECT_EQ(fruit->type, 1);
    EXPECT_EQ(fruit->levelData.level, 0);
    EXPECT_EQ(fruit->levelData.power, 50);
    eng::Node* panel = panelOf(tab);
    for (const char* text : {"Cherry Brother", "1star", "50", "70", "Ascend", "180"})
        EXPECT_TRUE(hasText(panel, text)) << text;
    EXPECT_EQ(fruit->skeleton->getCurrentAnimationName(), "cherry2_waiting");
    // The new type starts again at level 0, which shows a single star.
    EXPECT_EQ(withTexture(panel, "common/star.png"), 1);
    auto* power = labelAt(panel, 227, 298);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->getString(), "50");
    // New values start at five times their resting scale of 0.6 and shrink back within 18 steps.
    EXPECT_FLOAT_EQ(power->getScale(), 3.0f);
    steps(18);
    EXPECT_FLOAT_EQ(power->getScale(), 0.6f);
}

TEST_F(StoreTest, EvolutionNudgesSomeNewPictures) {
    unlockThrough(11);
    struct Case {
        const char* basic;
        const char* others;
        int slot;
        float dx, dy;
    };
    // Each row is at level 2, so the press evolves it: types 1, 9, 14 and 18 become 2, 10, 15 and
    // 19. The third row expects no shift, so a nudge applied to every new picture would fail.
    for (Case c :
         {Case{"1|2", "4|0, 8|0, 12|0, 16|0", 0, -5, 0}, Case{"0|0", "4|0, 9|2, 12|0, 16|0", 2, 0, 0},
          Case{"0|0", "4|0, 8|0, 14|2, 16|0", 3, 0, 20}, Case{"0|0", "4|0, 8|0, 12|0, 18|2", 4, 0, 20}}) {
        SCOPED_TRACE(c.slot);
        profile().setString("98721", c.basic);
        profile().setString("93175", c.others);
        setGems(1000);
        // The first row opens the store and later rows reuse it; loadFruits then brings in the
        // strings just written.
        StoreFruits* tab = fruitTab(store ? store : openStore());
        ASSERT_NE(tab, nullptr);
        tab->loadFruits();
        for (int i = 0; i < c.slot; ++i) tab->goRightCallback(nullptr);
        // The slide has to be over before the position is taken, or its movement would be counted
        // as part of the nudge.
        steps(12);
        Fruit* fruit = tab->fruitAt(c.slot);
        // A copy, because the same fruit object is changed in place by the evolution.
        const eng::Vec2 before = fruit->getPosition();
        tab->updateTypeOrLevel(nullptr);
        // Level 0 proves the evolution took place; without this the row expecting no shift could
        // pass on a press that did nothing.
        ASSERT_EQ(fruit->levelData.level, 0);
        EXPECT_FLOAT_EQ(fruit->getPositionX() - before.x, c.dx);
        EXPECT_FLOAT_EQ(fruit->getPositionY() - before.y, c.dy);
        // Walks back to slot 0, from which the next row counts its moves to the right.
        for (int i = 0; i < c.slot; ++i) tab->goLeftCallback(nullptr);
        steps(12);
    }
}

TEST_F(StoreTest, PanelShowsNextValuesOnlyBelowLevelTwoAndEvolvedSkillsOnlyAtIt) {
    unlockThrough(11);
    struct Case {
        const char* others;
        int slot;
        bool buttonShown;
        bool nextShown;
        const char* evolved; // "" for an empty evolved skill
    };
    // Type 10 is shown at levels 2 and 1, then the last type at its top, where nothing is left to
    // buy and the button is hidden. The final row is one type below it and can still evolve.
    for (Case c :
         {Case{"4|0, 10|2, 12|0, 16|0", 2, true, false, "Destruction, seckilling"},
          Case{"4|0, 10|1, 12|0, 16|0", 2, true, true, ""}, Case{"4|0, 8|0, 12|0, 19|2", 4, false, false, ""},
          Case{"4|0, 8|0, 12|0, 18|2", 4, true, false, "Run-through,vertigo,critical strike"}}) {
        profile().setString("93175", c.others);
        StoreFruits* tab = fruitTab(store ? store : openStore());
        ASSERT_NE(tab, nullptr);
        tab->loadFruits();
        // Fills the panel for the slot directly, without moving the carousel to it.
        tab->updateFruitInfo(c.slot, false);
        eng::Node* panel = panelOf(tab);
        EXPECT_EQ(panelButton(tab)->isVisible(), c.buttonShown) << c.others;
        const int level = tab->fruitAt(c.slot)->levelData.level;
        // Levels count from 0 and stars from 1, so level 1 is "2star" and its next value "3star".
        // At level 2 that would be "4star", which has to be absent.
        EXPECT_EQ(hasText(panel, std::to_string(level + 2) + "star"), c.nextShown) << c.others;
        auto* evolved = labelAt(panel, 197, 226);
        // The label exists even when there is no evolved skill; only its text is empty.
        ASSERT_NE(evolved, nullptr);
        EXPECT_EQ(evolved->getString(), c.evolved) << c.others;
    }
}

TEST_F(StoreTest, DraggingSelectsBySlotsMovedAndATapSelectsTheSlotToTheLeft) {
    ASSERT_TRUE(openStore());
    StoreFruits* tab = fruitTab(store);
    drag(300, 100); // 200 points left: trunc(200 / 115 + 1) = 2
    EXPECT_EQ(tab->getSelectedSlot(), 2);
    EXPECT_TRUE(hasText(panelOf(tab), "Mango Boy"));
    steps(11);
    // Still sliding after 11 steps and at rest after the twelfth.
    EXPECT_GT(tab->getRunningActions(), 0);
    steps(1);
    EXPECT_EQ(tab->getRunningActions(), 0);
    EXPECT_FLOAT_EQ(tab->fruitAt(2)->getPositionX(), 240);
    EXPECT_FLOAT_EQ(tab->fruitAt(2)->getScale(), 1.0f);
    // Having left the centre, slot 0 rests at 0.5, not at the 0.6 a side fruit has when the tab is
    // first shown.
    EXPECT_FLOAT_EQ(tab->fruitAt(0)->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(tab->getCarousel()->getChildByTag(StoreFruits::kPlateTagBase + 2)->getScale(), 1.0f);

    // With no movement at all the release still counts as one slot towards the left, so slot 2
    // gives way to slot 1.
    tap(240, 455);
    EXPECT_EQ(tab->getSelectedSlot(), 1);
    steps(12);
    EXPECT_FLOAT_EQ(tab->fruitAt(1)->getPositionX(), 240);

    // A touch during the slide moves nothing and its release keeps the selection.
    tap(405, 455);
    ASSERT_EQ(tab->getSelectedSlot(), 2);
    // No step has run since the arrow, so this lands during its slide. At rest the same tap would
    // have selected slot 1.
    tap(240, 455);
    EXPECT_EQ(tab->getSelectedSlot(), 2);
}

TEST_F(StoreTest, DragRescalesNodesByTheirSideOfTheCentre) {
    ASSERT_TRUE(openStore());
    StoreFruits* tab = fruitTab(store);
    // 57.5 points left is half of the growing band: the cherry leaves the centre and
    // shrinks to its floor, slot 1 arrives and grows to its ceiling, slot 2 is outside.
    tab->changeposition(-57.5f);
    // Scale changes by the distance moved over 115, here 0.5: the cherry goes from 1.0 to 0.5, and
    // slot 1 from 0.6 to 1.1, which is cut to 1.0. Slot 2 ends at 412.5, more than 115 from the
    // centre, and keeps its 0.6.
    EXPECT_FLOAT_EQ(tab->fruitAt(0)->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(tab->fruitAt(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(tab->fruitAt(2)->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(tab->getCarousel()->getChildByTag(StoreFruits::kPlateTagBase + 1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(tab->fruitAt(1)->getPositionX(), 297.5f);
    // Back right by 23: slot 1 (right of the centre) shrinks by 0.2, the cherry grows.
    tab->changeposition(23);
    // 23 / 115 = 0.2, taken from the scales the first move left behind: 1.0 falls to 0.8 and 0.5
    // rises to 0.7. The result depends on both calls in this order.
    EXPECT_FLOAT_EQ(tab->fruitAt(1)->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(tab->fruitAt(0)->getScale(), 0.7f);
}

TEST_F(StoreTest, ArrowsStopAtTheEndsAndSnapAgain) {
    ASSERT_TRUE(openStore());
    StoreFruits* tab = fruitTab(store);
    // Left arrow at the first slot, where there is nowhere to go.
    tap(75, 455);
    EXPECT_EQ(tab->getSelectedSlot(), 0);
    // One press more than there are slots to pass, so the fifth meets the right end and has to
    // leave slot 4 centred.
    for (int i = 0; i < 5; ++i) {
        tap(405, 455);
        steps(12);
    }
    EXPECT_EQ(tab->getSelectedSlot(), 4);
    EXPECT_FLOAT_EQ(tab->fruitAt(4)->getPositionX(), 240);
    EXPECT_TRUE(hasText(panelOf(tab), "Unlock when 12 level"));
}

TEST_F(StoreTest, ReturningToTheFruitTabReloadsFromTheProfileAtSlotZero) {
    unlockThrough(3);
    ASSERT_TRUE(openStore());
    // Used again after the round trip through another tab, so the switcher has to keep this same
    // layer and refresh it.
    StoreFruits* tab = fruitTab(store);
    tap(405, 455);
    steps(12);
    ASSERT_EQ(tab->getSelectedSlot(), 1);
    tap(163 + 10, 590); // weapon tab
    // Changed while the fruit tab is hidden, so the new type can only appear if coming back reads
    // the profile again.
    profile().setString("98721", "2|1");
    tap(65 + 10, 590); // back to the fruits
    EXPECT_EQ(tab->getSelectedSlot(), 0);
    EXPECT_FLOAT_EQ(tab->fruitAt(0)->getPositionX(), 240);
    EXPECT_EQ(tab->fruitAt(0)->type, 2);
    EXPECT_TRUE(hasText(panelOf(tab), "Powerful Cherry"));
}

namespace {
// Stands in for the battle at a fixed lesson step and counts the two calls the store makes. Step
// changes are ignored, so the lesson looks the same each time the tab is shown.
struct LessonProbe : BattleTutorialLink {
    int tutorialLevelIndex() const override { return 0; }
    int tutorialStep() const override { return 6; }
    void setTutorialStep(int) override {}
    void playTutorial() override {}
    void showToturialHand() override {}
    void storeLessonOnFruitTab() override { ++shown; }
    void endStoreLesson() override { ++ended; }
    int shown = 0, ended = 0;
};
} // namespace

TEST_F(StoreTest, OverTheBattleTheFruitTabShowsAndEndsTheStoreLesson) {
    LessonProbe probe;
    BattleTutorialLink::setLive(&probe);
    // Clears the link on each way out, including a failed assertion. Being declared after the
    // probe it is destroyed first, so the link does not outlive the object it points to, and it is
    // gone before TearDown takes the store apart.
    struct Unlink {
        ~Unlink() { BattleTutorialLink::setLive(nullptr); }
    } unlink;
    // Has to be set before the store opens, since the lesson is expected during opening; SetUp
    // puts it back to 0 for the next test.
    whichScene = 2;
    ASSERT_TRUE(openStore());
    EXPECT_EQ(probe.shown, 1);
    tap(240, 180); // no coins: the press still ends the lesson step first
    EXPECT_EQ(probe.ended, 1);
    tap(163 + 10, 590);
    tap(65 + 10, 590);
    // Coming back to the tab shows the lesson a second time.
    EXPECT_EQ(probe.shown, 2);
}

// Every skill text lies on its bar, narrowed no further than the bar needs: at least 11
// design points tall, and the longest keep at least 7 points of width per em.
TEST_F(StoreTest, SkillTextsStayOnTheirBarsAndReadable) {
    StoreFruits* tab = fruitTab(openStore());
    ASSERT_NE(tab, nullptr);
    for (int type = 0; type < 20; ++type) {
        SCOPED_TRACE(type);
        // Four types to a slot: type 9 gives 9 / 4 = 2, so slot 2 is the one to fill.
        const int kind = type / 4;
        // Puts the type under test at level 2 in its own slot and first types elsewhere. Type 9
        // gives "4|0, 9|2, 12|0, 16|0"; types 0 to 3 leave this list at its defaults and go into
        // the slot 0 string below.
        std::string others;
        for (int k = 1; k < 5; ++k)
            others +=
                std::to_string(k == kind ? type : 4 * k) + (k == kind ? "|2" : "|0") + (k < 4 ? ", " : "");
        profile().setString("93175", others);
        profile().setString("98721", (kind == 0 ? std::to_string(type) : "0") + "|2");
        tab->loadFruits();
        tab->updateFruitInfo(kind, false);
        eng::Node* panel = panelOf(tab);
        auto* skill = labelAt(panel, 197, 250);
        ASSERT_NE(skill, nullptr);
        // The bar has no tag, so it is found as the child at its known position that is not a
        // label.
        const eng::Node* bar = nullptr;
        for (const auto& child : panel->getChildren())
            if (child->getPosition() == eng::Vec2(282, 250) && !dynamic_cast<eng::LabelBMFont*>(child.get()))
                bar = child.get();
        ASSERT_NE(bar, nullptr);
        // Both boxes are in the panel's coordinates, as text and bar are its direct children, and
        // can be compared as they are.
        const eng::Rect text = skill->getBoundingBox(), plate = bar->getBoundingBox();
        EXPECT_GE(text.minX(), plate.minX());
        EXPECT_LE(text.maxX(), plate.maxX());
        EXPECT_GE(skill->font()->size() * skill->getScaleY(), 11.0f) << skill->getString();
        EXPECT_GE(skill->font()->size() * skill->getScaleX(), 7.0f) << skill->getString();
        // A smaller x scale means the text was squeezed to fit. It then has to reach within 6
        // points of the bar's right end, or it was squeezed more than needed.
        if (skill->getScaleX() < skill->getScaleY()) { EXPECT_GE(text.maxX(), plate.maxX() - 6); }
    }
}

// The panel's texts at the font's size: no two overlap, captions end before their bars,
// and a value keeps clear of the arrows beside it, for short and long names and values.
TEST_F(StoreTest, PanelTextsKeepClearOfEachOtherAndOfTheBarsArrows) {
    unlockThrough(11);
    auto endsWith = [](const std::string& t, const std::string& suffix) {
        return t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // Levels 0 and 1 only, where the next values and their arrows are on show beside the current
    // ones.
    for (auto [others, slot] : {std::pair{"4|0, 8|0, 12|0, 16|0", 0}, std::pair{"4|1, 10|1, 12|0, 16|0", 2},
                                std::pair{"4|0, 8|0, 12|0, 18|1", 4}, std::pair{"4|0, 8|0, 14|1, 18|2", 3}}) {
        SCOPED_TRACE(others);
        profile().setString("93175", others);
        StoreFruits* tab = fruitTab(store ? store : openStore());
        ASSERT_NE(tab, nullptr);
        tab->loadFruits();
        tab->updateFruitInfo(slot, false);
        eng::Node* panel = panelOf(tab);
        std::vector<std::pair<std::string, eng::Rect>> texts;
        std::vector<eng::Rect> bars, arrows;
        for (const auto& child : panel->getChildren()) {
            if (auto* text = dynamic_cast<eng::LabelBMFont*>(child.get())) {
                // Empty labels show nothing and have no text to keep clear of.
                if (!text->getString().empty()) texts.emplace_back(text->getString(), text->getBoundingBox());
            } else if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get())) {
                const std::string file = sprite->textureFileName();
                if (endsWith(file, "store_bg2.png")) bars.push_back(sprite->getBoundingBox());
                if (endsWith(file, "store_array.png") || endsWith(file, "store_uparrow.png"))
                    arrows.push_back(sprite->getBoundingBox());
            }
        }
        // Guards the checks below: without bars there would be no edge to compare captions with,
        // and a renamed picture would go unnoticed.
        ASSERT_EQ(bars.size(), 5u);
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto& [text, box] = texts[i];
            // Starts after i, so each pair is compared once and no text with itself.
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(box.intersectsRect(texts[j].second)) << text << " / " << texts[j].first;
            for (const eng::Rect& arrow : arrows) EXPECT_FALSE(box.intersectsRect(arrow)) << text;
            // Captions are the texts ending in a colon; they have to stop at or before the left
            // edge of the first bar found.
            if (endsWith(text, ":")) { EXPECT_LE(box.maxX(), bars[0].minX()) << text; }
        }
    }
}
