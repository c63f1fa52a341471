/*
 * Drives the atlas as a player would: it opens, switches tabs, taps entries, opens and closes
 * cards and shrinks away, with unlocks read from a profile the tests fill through Helper. Entries
 * are found by tag, their world points are tapped through the dispatcher, and the cards then
 * appear as children of the grid. Tests that loop over cases call SetUp and TearDown around each
 * one, because unlocked levels and open cards would otherwise leak into the next. Time advances
 * only through steps(), 60 of which make one second.
 */
#include <cmath>
#include <filesystem>

#include "AtlasFixture.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "atlas/FruitDetails.h"
#include "atlas/LayerFurits.h"
#include "atlas/LayerMonsters.h"
#include "atlas/MonsterDetails.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "units/Fruit.h"

namespace {
constexpr int kFruitCardTag = 2000;

// Cards are added as children of the grid, so the first DetailCard among them is the open one;
// null means that none is open.
DetailCard* openCard(AtlasGrid* grid) {
    if (!grid) return nullptr;
    for (const auto& child : grid->getChildren()) {
        if (auto* card = dynamic_cast<DetailCard*>(child.get())) return card;
    }
    return nullptr;
}

// Returns the world point to tap for a type's entry. Without a grid or entry it gives a point far
// off the screen, so the tap hits nothing and the following assertion fails instead of the test
// crashing.
eng::Vec2 entryPoint(AtlasGrid* grid, int type) {
    eng::Node* entry = grid ? grid->getChildByTag(type + AtlasGrid::kFirstTag) : nullptr;
    return entry ? entry->convertToWorldSpace(entry->getAnchorPointInPoints()) : eng::Vec2{-1000, -1000};
}
} // namespace

TEST_F(AtlasTest, FreshProfileUnlocksOnlyTheFirstFruitAndMonster) {
    auto fruits = LayerFurits::create();
    auto monsters = LayerMonsters::create();
    ASSERT_TRUE(fruits && monsters);
    // The loop goes to 20, one past the last type, so an out-of-range number must read as locked
    // too.
    for (int t = 0; t <= 20; ++t) {
        EXPECT_EQ(fruits->getUnlock(t), t == 0) << "fruit " << t;
        EXPECT_EQ(monsters->getUnlock(t), t == 0) << "monster " << t;
    }
}

TEST_F(AtlasTest, FruitUnlocksFollowOwnedTypeAndLevelGates) {
    struct Case {
        int unlockedIndex, kind, ownedType, fruitType;
        bool unlocked;
    };
    // A fruit needs both its level gate and an owned type at least as high. Kind 1 with type 5
    // owned is locked at index 0 and open at index 1, while type 6 stays locked there because only
    // 5 is owned. The gates for kinds 2, 3 and 4 show at indexes 3, 7 and 11: type 8 is still
    // locked at index 2 although 9 is owned.
    const Case cases[] = {
        {0, 0, 2, 2, true},   {0, 0, 2, 3, false},    {0, 1, 5, 5, false},   {1, 1, 5, 5, true},
        {1, 1, 5, 6, false},  {2, 2, 9, 8, false},    {3, 2, 9, 9, true},    {6, 3, 12, 12, false},
        {7, 3, 12, 12, true}, {10, 4, 19, 16, false}, {11, 4, 19, 19, true},
    };
    for (const Case& c : cases) {
        // A new settings store per case, so levels unlocked by an earlier case do not open the
        // gates of a later one.
        SetUp();
        for (int i = 0; i <= c.unlockedIndex; ++i) Helper::unlockLevel(i);
        Helper::setFruitGrade(c.kind, {c.ownedType, 0});
        auto fruits = LayerFurits::create();
        EXPECT_EQ(fruits->getUnlock(c.fruitType), c.unlocked)
            << "index " << c.unlockedIndex << " owned " << c.ownedType << " type " << c.fruitType;
        TearDown();
    }
}

TEST_F(AtlasTest, MonsterUnlocksAtTheLevelNumberOfTheirFirstTier) {
    // Type 4's first tier is level 2 (index 1); type 1's is level 8 (index 7).
    auto monsters = LayerMonsters::create();
    // The layer already exists when the level is unlocked, so getUnlock must read the profile at
    // the time of the call and not keep a copy from creation.
    Helper::unlockLevel(1);
    EXPECT_TRUE(monsters->getUnlock(4));
    EXPECT_FALSE(monsters->getUnlock(1));
    for (int i = 2; i <= 7; ++i) Helper::unlockLevel(i);
    EXPECT_TRUE(monsters->getUnlock(1));
}

TEST_F(AtlasTest, GridsDimAndLockTheLockedEntries) {
    LayerAtlas* atlas = openAtlas();
    ASSERT_NE(atlas, nullptr);
    AtlasGrid* grid = shownGrid(atlas);
    ASSERT_NE(grid, nullptr);
    for (int t = 0; t < 20; ++t) {
        eng::Node* entry = grid->getChildByTag(t + 10);
        ASSERT_NE(entry, nullptr) << t;
        // Unlocked entries sit at z order 2 and locked ones at 0; later tests read the lock state
        // from this number.
        EXPECT_EQ(entry->getLocalZOrder(), t == 0 ? 2 : 0) << t;
        EXPECT_FLOAT_EQ(entry->getScaleX(), 0.5f);
        auto* fruit = dynamic_cast<Fruit*>(entry);
        ASSERT_TRUE(fruit && fruit->skeleton) << t;
        const eng::Color3B shade = t == 0 ? eng::Color3B{255, 255, 255} : eng::Color3B{100, 100, 100};
        EXPECT_EQ(fruit->skeleton->getDisplayedColor(), shade) << t;
    }
    // x = 115 + 85 j; y = 140 - 80 i + 375 (390 for type 15, 385 for type 19).
    EXPECT_EQ(grid->getChildByTag(10)->getPosition(), eng::Vec2(115, 515));
    // Type 15 is row i = 3, column j = 3: x = 115 + 255 = 370 and y = 140 - 240 + 390 = 290. Type
    // 19 is row 4 of the same column: y = 140 - 320 + 385 = 205.
    EXPECT_EQ(grid->getChildByTag(25)->getPosition(), eng::Vec2(370, 290));
    EXPECT_EQ(grid->getChildByTag(29)->getPosition(), eng::Vec2(370, 205));
}

TEST_F(AtlasTest, TapOnUnlockedEntryOpensItsCardAndLockedEntriesIgnoreTaps) {
    LayerAtlas* atlas = openAtlas();
    AtlasGrid* grid = shownGrid(atlas);
    ASSERT_NE(grid, nullptr);
    // The locked entries are tapped first, while no card is open; a card would swallow the touch
    // and hide the result.
    tap(entryPoint(grid, 1));
    tap(entryPoint(grid, 5));
    EXPECT_EQ(openCard(grid), nullptr);
    tap(entryPoint(grid, 0));
    auto* card = dynamic_cast<FruitDetails*>(grid->getChildByTag(kFruitCardTag));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardType, 0);
    EXPECT_EQ(card->getLocalZOrder(), 10);
    EXPECT_TRUE(card->closeOnTouch);
    EXPECT_TRUE(logged("touch!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
}

TEST_F(AtlasTest, OnlyAVerticalMoveBelowThreePointsIsATap) {
    struct Case {
        eng::Vec2 delta;
        bool opens;
    };
    // The bound is strict and holds in both directions: 2.9 down is still a tap, 3 is not.
    // Sideways movement does not count, so 6 to the right still opens the card.
    const Case cases[] = {{{0, 0}, true},   {{0, 2.5f}, true}, {{0, -2.9f}, true}, {{0, 3}, false},
                          {{0, -3}, false}, {{0, 12}, false},  {{6, 0}, true}};
    for (const Case& c : cases) {
        SetUp();
        AtlasGrid* grid = shownGrid(openAtlas());
        ASSERT_NE(grid, nullptr);
        const eng::Vec2 at = entryPoint(grid, 0);
        drag(at, at + c.delta);
        EXPECT_EQ(openCard(grid) != nullptr, c.opens) << c.delta.x << "," << c.delta.y;
        TearDown();
    }
}

TEST_F(AtlasTest, CardClosesOnTheFirstTouchAnywhereAndSwallowsIt) {
    const eng::Vec2 elsewhere[] = {{5, 5}, {240, 400}};
    for (eng::Vec2 where : elsewhere) {
        SetUp();
        AtlasGrid* grid = shownGrid(openAtlas());
        ASSERT_NE(grid, nullptr);
        tap(entryPoint(grid, 0));
        ASSERT_NE(openCard(grid), nullptr);
        // Only the touch-down is sent before the check, so the card must close on it without
        // waiting for the release.
        eng::Director::getInstance()->getTouchDispatcher()->touchBegan(1, where);
        EXPECT_EQ(openCard(grid), nullptr);
        eng::Director::getInstance()->getTouchDispatcher()->touchEnded(1, where);
        TearDown();
    }
    // A touch that closes the card over an entry does not reopen it.
    SetUp();
    AtlasGrid* grid = shownGrid(openAtlas());
    tap(entryPoint(grid, 0));
    ASSERT_NE(openCard(grid), nullptr);
    // The second tap lands on the same entry, under the card. If the card let the closing touch
    // through, the grid would open a new card at once.
    tap(entryPoint(grid, 0));
    EXPECT_EQ(openCard(grid), nullptr);
}

TEST_F(AtlasTest, MonsterTabShowsTheMonsterGridAndMovesOnce) {
    LayerAtlas* atlas = openAtlas();
    ASSERT_NE(atlas, nullptr);
    auto* tab1 = dynamic_cast<eng::MenuItemSprite*>(atlas->tabMenu->getChildByTag(1));
    ASSERT_NE(tab1, nullptr);
    const eng::Vec2 start = tab1->getPosition();
    const float labelX = atlas->getChildByTag(LayerAtlas::kMonsterLabelTag)->getPositionX();
    EXPECT_EQ(start, eng::Vec2(163, 582));
    const eng::Size size = tab1->getContentSize();
    // The middle is worked out from the content size and converted to world space, so it follows
    // the tab wherever it sits.
    const eng::Vec2 onTab = tab1->convertToWorldSpace({size.width / 2, size.height / 2});
    tap(onTab);
    EXPECT_EQ(atlas->currentTab, 1);
    EXPECT_EQ(tab1->getPosition(), eng::Vec2(145, 579));
    // The label has to travel with its tab: 163 to 145 is 18 to the left.
    EXPECT_FLOAT_EQ(atlas->getChildByTag(LayerAtlas::kMonsterLabelTag)->getPositionX(), labelX - 18);
    // The point is computed again because the tab has moved. Tapping the tab that is already
    // selected must not shift it a second time.
    tap(tab1->convertToWorldSpace({size.width / 2, size.height / 2}));
    EXPECT_EQ(tab1->getPosition(), eng::Vec2(145, 579));

    AtlasGrid* grid = shownGrid(atlas);
    ASSERT_NE(dynamic_cast<LayerMonsters*>(grid), nullptr);
    EXPECT_EQ(grid->getChildByTag(10)->getLocalZOrder(), 2);
    EXPECT_EQ(grid->getChildByTag(11)->getLocalZOrder(), 0);
    // Type 1 is locked in a fresh profile, so the monster grid must ignore this tap just as the
    // fruit grid does.
    tap(entryPoint(grid, 1));
    EXPECT_EQ(openCard(grid), nullptr);
    tap(entryPoint(grid, 0));
    auto* card = dynamic_cast<MonsterDetails*>(openCard(grid));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardType, 0);
}

TEST_F(AtlasTest, BackKeyAndCloseButtonShrinkTheAtlasAway) {
    for (bool useBack : {true, false}) {
        SetUp();
        LayerAtlas* atlas = openAtlas();
        ASSERT_NE(atlas, nullptr);
        if (useBack) {
            backKey();
        } else {
            eng::Node* close = nullptr;
            for (const auto& item : atlas->tabMenu->getChildren()) {
                // The tabs carry tags 0 and 1, so the remaining menu item is the close button.
                if (item->getTag() != 0 && item->getTag() != 1) close = item.get();
            }
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->getPosition(), eng::Vec2(425, 572));
            tap(worldCentre(close));
        }
        // After 8 steps the atlas is nearly down to its smallest scale but must still exist; two
        // more steps have to remove it. The pointer is not used after that, as the atlas is gone.
        steps(8);
        ASSERT_EQ(LayerAtlas::getinstance(), atlas);
        EXPECT_LT(atlas->getScaleX(), 0.3f);
        EXPECT_GT(atlas->getScaleX(), 0.2f);
        steps(2);
        EXPECT_EQ(LayerAtlas::getinstance(), nullptr) << (useBack ? "back" : "close");
        // The atlas was the scene's only child, so an empty scene shows that nothing was left
        // behind.
        EXPECT_TRUE(scene->getChildren().empty());
        TearDown();
    }
}

TEST_F(AtlasTest, AtlasGrowsFromAFifthInOneSecond) {
    auto atlas = LayerAtlas::create();
    stage()->addChild(atlas);
    EXPECT_FLOAT_EQ(atlas->getScaleX(), 0.2f);
    // At 1/60 s per step the grow still runs after step 59 and ends with step 60.
    for (int i = 1; i < 60; ++i) {
        steps(1);
        EXPECT_EQ(atlas->getNumberOfRunningActions(), 1) << i;
    }
    steps(1);
    EXPECT_EQ(atlas->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(atlas->getScaleX(), 1.0f);
}

TEST_F(AtlasTest, EveryShowRebuildsTheGridFromTheProfile) {
    LayerAtlas* atlas = openAtlas();
    ASSERT_NE(atlas, nullptr);
    AtlasGrid* fruits = shownGrid(atlas);
    ASSERT_NE(fruits, nullptr);
    const size_t children = fruits->getChildrenCount();
    EXPECT_EQ(children, 20u + 20u + 19u); // cells, figures, locks
    // The profile changes while the grid is on show. The grid picks this up when it is shown
    // again, hence the switch to the other tab and back.
    Helper::setFruitGrade(0, {2, 0});
    eng::Node* tab0 = atlas->tabMenu->getChildByTag(0);
    eng::Node* tab1 = atlas->tabMenu->getChildByTag(1);
    // Aims 10 units above the tab's lower edge, at mid-width, and is evaluated anew for each tap
    // because selecting a tab moves it.
    const auto centre = [](eng::Node* n) {
        return n->convertToWorldSpace({n->getContentSize().width / 2, 10});
    };
    tap(centre(tab1));
    ASSERT_EQ(atlas->currentTab, 1);
    tap(centre(tab0));
    ASSERT_EQ(atlas->currentTab, 0);
    ASSERT_EQ(shownGrid(atlas), fruits);
    // Owning type 2 opens types 0, 1 and 2, so 20 - 3 = 17 locks remain. A total above 57 would
    // mean that the old children were not removed before rebuilding.
    EXPECT_EQ(fruits->getChildrenCount(), 20u + 20u + 17u);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(fruits->getChildByTag(t + 10)->getLocalZOrder(), t <= 2 ? 2 : 0) << t;
}

TEST_F(AtlasTest, TheClearPanelDoesNotFadeItsContents) {
    LayerAtlas* atlas = openAtlas();
    ASSERT_NE(atlas, nullptr);
    AtlasGrid* grid = shownGrid(atlas);
    ASSERT_NE(grid, nullptr);
    const eng::Node* nodes[] = {atlas->getChildren().front().get(), grid->getChildByTag(10),
                                atlas->getChildByTag(LayerAtlas::kFruitLabelTag)};
    for (const eng::Node* node : nodes) {
        ASSERT_NE(node, nullptr);
        // Displayed opacity and colour include what a node inherits from its parents, so a
        // transparent panel passing its opacity down would show here as less than 255.
        EXPECT_EQ(node->getDisplayedOpacity(), 255);
        EXPECT_EQ(node->getDisplayedColor(), (eng::Color3B{255, 255, 255}));
    }
}

TEST_F(AtlasTest, CancelledTapOnlyLogs) {
    AtlasGrid* grid = shownGrid(openAtlas());
    ASSERT_NE(grid, nullptr);
    const eng::Vec2 at = entryPoint(grid, 0);
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(1, at);
    // The touch ends by cancellation instead of release, so the entry under it must not open
    // although the touch began right on it.
    touches->touchCancelled(1, at);
    EXPECT_EQ(openCard(grid), nullptr);
    EXPECT_TRUE(logged("touch!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_TRUE(logged("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!10"));
}

TEST_F(AtlasTest, HiddenPageDoesNotClaimTouches) {
    LayerAtlas* atlas = openAtlas();
    ASSERT_NE(atlas, nullptr);
    auto* monsters = dynamic_cast<AtlasGrid*>(atlas->pages->getLayer(1));
    auto* fruits = dynamic_cast<AtlasGrid*>(atlas->pages->getLayer(0));
    ASSERT_TRUE(monsters && fruits);
    eng::Touch touch;
    touch.location = {10, 10};
    // The handlers are called directly, past the dispatcher, so the page itself has to refuse
    // while hidden. The atlas opens on tab 0, which leaves the monster page hidden.
    EXPECT_FALSE(monsters->onTouchBegan(&touch));
    EXPECT_TRUE(fruits->onTouchBegan(&touch));
}

TEST_F(AtlasTest, SceneHoldsOneCentredAtlas) {
    // This local scene hides the fixture's member of the same name. It is never handed to the
    // director, so the reset below drops its last reference and destroys the atlas with it.
    auto scene = LayerAtlas::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* atlas = dynamic_cast<LayerAtlas*>(scene->getChildren().front().get());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(LayerAtlas::getinstance(), atlas);
    EXPECT_EQ(atlas->getPosition(), eng::Vec2(240, 360));
    EXPECT_EQ(atlas->currentTab, 0);
    scene.reset();
    EXPECT_EQ(LayerAtlas::getinstance(), nullptr);
}

// Both grids: every figure, crowns and hats included, is drawn inside its own cell, so
// none covers a neighbour or a lock.
TEST_F(AtlasTest, EveryFigureStaysInsideItsCell) {
    for (int page : {0, 1}) {
        SCOPED_TRACE(page ? "monsters" : "fruits");
        eng::RefPtr<AtlasGrid> grid;
        if (page) grid = LayerMonsters::create();
        else grid = LayerFurits::create();
        ASSERT_TRUE(grid);
        // No atlas shows this grid, so the test has to ask for its contents itself.
        grid->rebuild();
        std::vector<eng::Rect> cells;
        // Cells share their tag with other decoration and are told apart by a width over 60. They
        // must come in type order, since cells[t] is compared with figure t below.
        for (const auto& child : grid->getChildren())
            if (child->getTag() == AtlasGrid::kDecorationTag && child->getContentSize().width > 60)
                cells.push_back(child->getBoundingBox());
        ASSERT_EQ(cells.size(), 20u);
        for (int t = 0; t < 20; ++t) {
            const eng::Node* figure = grid->getChildByTag(t + 10);
            ASSERT_TRUE(figure) << t;
            // The drawn box is moved from the figure's own space into the grid's, where the cells'
            // bounding boxes are measured.
            const eng::Rect drawn =
                figure->getNodeToParentTransform().applyRect(Helper::figureDrawing(figure));
            // An empty or tiny box would fit into any cell, so a real drawing is demanded first.
            ASSERT_GT(drawn.size.height, 20) << t;
            const eng::Rect& cell = cells[size_t(t)];
            EXPECT_TRUE(drawn.minX() >= cell.minX() && drawn.maxX() <= cell.maxX() &&
                        drawn.minY() >= cell.minY() && drawn.maxY() <= cell.maxY())
                << "type " << t << " spills out of its cell";
        }
    }
}

TEST_F(AtlasTest, ACardWhoseSkeletonIsMissingShowsItsStillPicture) {
    // A tree holding only the still pictures of one monster and one fruit card.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vorelund_atlas_stills";
    // Clears what an aborted run may have left: copy_file throws when the target already exists.
    std::filesystem::remove_all(root);
    for (const char* still : {"atlas/atlas_m3_0.png", "atlas/f6.png"}) {
        std::filesystem::create_directories((root / "hd_yingyu/cn" / still).parent_path());
        std::filesystem::copy_file(std::filesystem::path(VORELUND_ASSET_ROOT) / "hd_yingyu/cn" / still,
                                   root / "hd_yingyu/cn" / still);
    }
    // The copies keep the hd_yingyu/cn folders, so the search path set in SetUp fits the new root.
    // The next SetUp points the root back at the real assets.
    eng::FileUtils::getInstance()->setResourceRoot(root.string() + "/");
    struct Case {
        eng::RefPtr<DetailCard> card;
        const char* still;
    };
    // The last argument, 1, asks for a skeleton, so a null figure below comes from the absent
    // files and not from the request.
    const Case cases[] = {{MonsterDetails::creatMonsterDetails(3, 0, true, 1), "atlas/atlas_m3_0.png"},
                          {FruitDetails::creatFruitDetails(6, 0, true, 1), "atlas/f6.png"}};
    for (const Case& c : cases) {
        ASSERT_NE(c.card, nullptr) << c.still;
        EXPECT_EQ(c.card->figure, nullptr);
        int shown = 0;
        for (const auto& child : c.card->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
            if (sprite && sprite->textureFileName().find(c.still) != std::string::npos) ++shown;
        }
        // Exactly one sprite may use the picture: none would leave the card empty, two would mean
        // that it was added twice.
        EXPECT_EQ(shown, 1) << c.still;
    }
    EXPECT_TRUE(logged("the card shows atlas/atlas_m3_0.png"));
    std::filesystem::remove_all(root);
}
