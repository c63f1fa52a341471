/*
 * Checks the help dialog over the main menu: how it grows in above its veil, that it keeps touches
 * from the menu, and that each way of closing it gives the menu back. A test opens it by tapping
 * the help button, lets it grow for about a second, then sends taps or the back key. Closing takes
 * nine steps, after which dialog, veil and dialog count must all be gone.
 */
#include "MenuFixture.h"
#include "app/Globals.h"
#include "engine/scene/Director.h"
#include "menus/LayerHelp.h"

namespace {
// Null means no help dialog is open, so the tests use this for the closed state as well as the
// open one.
LayerHelp* findHelp(MainScene* menu) {
    for (const auto& child : menu->getChildren())
        if (auto* help = dynamic_cast<LayerHelp*>(child.get())) return help;
    return nullptr;
}
} // namespace

class HelpTest : public MenuTest {
protected:
    void openHelp() {
        runMainMenu();
        tap(kHelp);
        ASSERT_NE(findHelp(menu), nullptr);
        steps(61); // grown in
        audio->clearCalls();
    }
};

TEST_F(HelpTest, OpensOverAVeilGrowingFromAFifth) {
    runMainMenu();
    tap(kHelp);
    LayerHelp* help = findHelp(menu);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(menu->getDialogCount(), 1);
    auto* veil = menu->getChildByTag(MainScene::kVeilTag);
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getOpacity(), 122);
    EXPECT_LT(veil->getLocalZOrder(), help->getLocalZOrder());
    EXPECT_FLOAT_EQ(help->getScale(), 0.2f);
    // The see-through panel does not make its contents see-through.
    EXPECT_EQ(help->getOpacity(), 0);
    for (const auto& child : help->getChildren()) EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Steps are 1/60 s, so three of them make 0.05 s; with the 57 below the full second is
    // reached.
    steps(3); // elastic: already near full size after 0.05 s
    EXPECT_GT(help->getScale(), 0.7f);
    EXPECT_LT(help->getScale(), 0.75f);
    steps(57);
    EXPECT_FLOAT_EQ(help->getScale(), 1.0f);
}

TEST_F(HelpTest, BlocksTheMenuBelow) {
    openHelp();
    // Both points lie on the menu's switches, so a touch passing through would flip a setting and
    // play a click.
    tap(kMusic);
    tap(kSound);
    EXPECT_TRUE(musicon);
    EXPECT_TRUE(soundon);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(clicks(), 0);
}

TEST_F(HelpTest, BackKeyClosesOnlyTheDialog) {
    openHelp();
    backKey();
    EXPECT_TRUE(host.requests.empty());
    // The dialog is still there after eight steps and gone with the ninth, 0.15 s after the key.
    steps(8);
    EXPECT_NE(findHelp(menu), nullptr);
    steps(1);
    EXPECT_EQ(findHelp(menu), nullptr);
    EXPECT_EQ(menu->getChildByTag(MainScene::kVeilTag), nullptr);
    EXPECT_EQ(menu->getDialogCount(), 0);
    // The menu's own exit ends the director after 30 steps, so 60 quiet steps prove that the first
    // key press never reached the menu.
    steps(60);
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());

    backKey();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].item, 8);
}

TEST_F(HelpTest, EveryClosePathLeavesTheMenuUsable) {
    struct Case {
        const char* name;
        bool byKey;
        eng::Vec2 point;
        // Clicks expected from closing alone, since openHelp clears the record. The back key
        // closes without a sound.
        int clicks;
    };
    const Case cases[] = {
        {"ok", false, {240, 185}, 1}, {"close", false, {425, 572}, 1}, {"back key", true, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openHelp();
        if (c.byKey) backKey();
        else tap(c.point);
        EXPECT_EQ(clicks(), c.clicks);
        steps(9);
        EXPECT_EQ(findHelp(menu), nullptr);
        EXPECT_EQ(menu->getChildByTag(MainScene::kVeilTag), nullptr);
        EXPECT_EQ(menu->getDialogCount(), 0);
        // Sound starts switched on, so finding it off proves that touches reach the menu again.
        tap(kSound);
        EXPECT_FALSE(soundon);
    }
}
