/*
 * Opens the daily task dialog with chosen progress and checks its button text, countdown line,
 * progress bar, payout and layout. Progress lives in the settings store, so a test writes it there
 * before the dialog is opened, then acts through taps, the back key and counted frame steps.
 * Dialogs are normally reached through the main menu's task button, and one test puts the dialog
 * over the level map instead. The store, the gem count and the scene ids are shared state that the
 * fixture resets for each test.
 */
#include <utility>

#include "MenuFixture.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "menus/DailyTask.h"
#include "menus/GameLoading.h"
#include "menus/LevelMap.h"

class TaskTest : public MenuTest {
protected:
    // Ids 0-5; `done` of them complete, in order.
    void setTasks(int done) {
        auto* store = eng::SettingsStore::getInstance();
        store->setString("31354", "0|1|2|3|4|5");
        // Each pair is a task's settings key and the count that makes it complete. setTasks(3)
        // stores T0=1, T1=1 and T2=3, then writes 0 for T3 to T5, so leftovers of an earlier call
        // cannot count.
        const std::pair<const char*, int> targets[] = {{"T0", 1}, {"T1", 1}, {"T2", 3},
                                                       {"T3", 5}, {"T4", 5}, {"T5", 3}};
        for (int i = 0; i < 6; ++i) store->setInt(targets[i].first, i < done ? targets[i].second : 0);
    }
    // Taps the task button and finds the dialog by its type among the menu's children. Returns
    // null if none was added, so callers assert on the result. The 61 steps, just over a second,
    // pass before anything is tapped, and the sounds recorded while opening are dropped.
    DailyTask* openTasks() {
        runMainMenu();
        tap(kTask);
        DailyTask* task = nullptr;
        for (const auto& child : menu->getChildren())
            if (auto* t = dynamic_cast<DailyTask*>(child.get())) task = t;
        steps(61);
        audio->clearCalls();
        return task;
    }
    // The text is the child with tag 0 of the button's normal picture. If that child is missing or
    // is no label the result is an empty string, so the caller's comparison fails instead of a
    // null label being read.
    static std::string buttonText(DailyTask* task) {
        auto* label =
            dynamic_cast<eng::LabelBMFont*>(task->getPlayButton()->getNormalImage()->getChildByTag(0));
        return label ? label->getString() : std::string();
    }
    static std::string countdown(DailyTask* task) {
        auto* label = dynamic_cast<eng::LabelBMFont*>(task->getChildByTag(DailyTask::kCountdownTag));
        return label ? label->getString() : std::string();
    }
    static constexpr eng::Vec2 kPlay{240, 210};
};

TEST_F(TaskTest, HalfDoneShowsThreeSixthsAndPlayLeadsToTheMap) {
    setTasks(3);
    DailyTask* task = openTasks();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getCompletedCount(), 3);
    EXPECT_EQ(buttonText(task), "Play");
    // rfind with start 0 can only match at the beginning, so this is a prefix test: 0 on a match,
    // npos otherwise. The remaining time after the prefix is left unchecked.
    EXPECT_EQ(countdown(task).rfind("Time left for task: ", 0), 0u);
    EXPECT_EQ(menu->getDialogCount(), 1);
    for (const auto& child : task->getChildren()) EXPECT_EQ(child->getDisplayedOpacity(), 255);

    tap(kPlay);
    // The scene id changes within the tap itself; the step that follows lets the director switch
    // to the loading screen.
    EXPECT_EQ(whichScene, 3);
    steps(1);
    auto* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<GameLoading*>(running->getChildren()[0].get()), nullptr);
}

TEST_F(TaskTest, RewardPaysEightyEightGemsOnce) {
    setTasks(6);
    DailyTask* task = openTasks();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(buttonText(task), "Reward");
    EXPECT_EQ(countdown(task).rfind("Time left for bonus: ", 0), 0u);
    // Read before the tap, so the test depends on the amount added and not on the starting
    // balance.
    const int gems = Helper::getGemNum();

    tap(kPlay);
    EXPECT_EQ(Helper::getGemNum(), gems + 88);
    // This flag marks the bonus as collected. Reopening with it set must give the grey button, as
    // ReopenedAfterCollectingShowsGreyReward checks.
    EXPECT_TRUE(eng::SettingsStore::getInstance()->getBool("35541", false));
    EXPECT_FALSE(task->getPlayButton()->isEnabled());
    EXPECT_EQ(countdown(task).rfind("Time left for refrsh: ", 0), 0u);
    // Collecting also takes away the glow around the menu's task button.
    EXPECT_EQ(menu->getChildByTag(MainScene::kHaloTagBase), nullptr);

    tap(kPlay);
    // The direct call goes past the disabled button, so here only the callback's own check can
    // prevent a second payout.
    task->okCallback(nullptr); // even a direct call pays nothing more
    EXPECT_EQ(Helper::getGemNum(), gems + 88);
}

TEST_F(TaskTest, ReopenedAfterCollectingShowsGreyReward) {
    setTasks(6);
    // Set before opening, as if the bonus had been taken on an earlier visit: all six tasks are
    // done, yet nothing is left to collect.
    eng::SettingsStore::getInstance()->setBool("35541", true);
    DailyTask* task = openTasks();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(buttonText(task), "Reward");
    EXPECT_FALSE(task->getPlayButton()->isEnabled());
    EXPECT_EQ(task->getPlayButton()->getNormalImage()->getColor().r, 87);
    EXPECT_EQ(countdown(task).rfind("Time left for refrsh: ", 0), 0u);
}

TEST_F(TaskTest, ShortOrUnknownIdListsShowWhatThereIs) {
    // Two ids instead of six, and 99 matches no task. Only T0 is complete, so the count is 1 and
    // the button stays on "Play".
    eng::SettingsStore::getInstance()->setString("31354", "0|99");
    eng::SettingsStore::getInstance()->setInt("T0", 1);
    DailyTask* task = openTasks();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getCompletedCount(), 1);
    EXPECT_EQ(buttonText(task), "Play");
}

TEST_F(TaskTest, CloseAndBackKeyReturnToTheMenu) {
    setTasks(0);
    DailyTask* task = openTasks();
    ASSERT_NE(task, nullptr);
    backKey();
    // An empty request list shows that the dialog took the key; the menu itself would have sent
    // its exit request.
    EXPECT_TRUE(host.requests.empty());
    steps(9);
    EXPECT_EQ(menu->getChildByTag(MainScene::kVeilTag), nullptr);
    EXPECT_EQ(menu->getDialogCount(), 0);
    // Opening a second time shows that the menu is usable after the first close. The old task
    // pointer is not used from here on.
    tap(kTask);
    steps(61);
    tap({425, 572});
    steps(9);
    EXPECT_EQ(menu->getDialogCount(), 0);
    EXPECT_EQ(menu->getChildByTag(MainScene::kVeilTag), nullptr);
}

TEST_F(TaskTest, BarFillsInSixths) {
    for (int done : {0, 3, 6}) {
        SCOPED_TRACE(done);
        // The test framework has already run SetUp once, so each round tears that state down and
        // builds a new one. Otherwise the dialog and progress of the previous round would remain.
        TearDown();
        SetUp();
        setTasks(done);
        DailyTask* task = openTasks();
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->getProgressBar(), nullptr);
        EXPECT_GT(task->getBarWidth(), 0);
        // The bar is cut by its texture rectangle: 0 tasks give width 0, 3 give half of the full
        // width, and 6 give all of it.
        EXPECT_NEAR(task->getProgressBar()->getTextureRect().size.width, task->getBarWidth() * done / 6,
                    1e-3);
    }
}

TEST_F(TaskTest, PlayOverTheLevelMapClosesAndLeavesTheMapUsable) {
    // Id 3 stands for the level map here. The fixture starts with 1, the id the main menu sets.
    whichScene = 3;
    setTasks(2);
    eng::Director::getInstance()->runWithScene(LevelMap::scene());
    steps(1);
    LevelMap* map = LevelMap::sharedLevelMap();
    ASSERT_NE(map, nullptr);
    auto task = DailyTask::create();
    ASSERT_NE(task, nullptr);
    map->openDialog(task, 10);
    ASSERT_EQ(map->openDialogs, 1);
    steps(61);

    // With the map already running, Play only closes the dialog: the id stays 3 and the running
    // scene is still the map's parent, with no loading screen in between.
    tap(kPlay);
    EXPECT_EQ(whichScene, 3);
    steps(9);
    EXPECT_EQ(task->getParent(), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelMap::kTagVeil), nullptr);
    EXPECT_EQ(map->openDialogs, 0);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), map->getParent());
}

// Two columns of texts with their boxes: a check mark reaches no text, of its own
// column or of the next; each text keeps to one line clear of the other texts and the
// boxes, the longest of the day's tasks too.
TEST_F(TaskTest, CheckMarksStayClearOfTheTaskTexts) {
    // All six must be done, since the check needs a mark in every box.
    setTasks(6);
    DailyTask* task = openTasks();
    ASSERT_TRUE(task);
    std::vector<eng::Rect> texts, boxes, marks;
    for (const auto& child : task->getChildren()) {
        auto* text = dynamic_cast<eng::LabelBMFont*>(child.get());
        // Task texts are told from the other labels by a dot as second character, as in "1.x"; a
        // countdown starting with "Time" does not match.
        if (text && text->getString().size() > 2 && text->getString()[1] == '.') {
            texts.push_back(text->getBoundingBox());
            EXPECT_EQ(text->getLineCount(), 1) << text->getString();
            EXPECT_GE(text->getScaleY(), 0.6f) << text->getString();
        }
        auto* box = dynamic_cast<eng::Sprite*>(child.get());
        // A sprite with exactly one child is taken for a box, and that child for its check mark.
        if (!box || box->getChildrenCount() != 1) continue;
        boxes.push_back(box->getBoundingBox());
        // The mark's rectangle is in the box's coordinates. The box's transform moves it into the
        // dialog's, where the text rectangles already are.
        if (auto* mark = dynamic_cast<eng::Sprite*>(box->getChildren()[0].get()))
            marks.push_back(box->getNodeToParentTransform().applyRect(mark->getBoundingBox()));
    }
    // Without these counts, empty lists would let the overlap loops below pass without comparing
    // anything.
    ASSERT_EQ(texts.size(), 6u);
    ASSERT_EQ(marks.size(), 6u);
    for (const eng::Rect& mark : marks)
        for (const eng::Rect& text : texts)
            EXPECT_FALSE(mark.intersectsRect(text)) << mark.minX() << " " << text.minX();
    for (size_t i = 0; i < texts.size(); ++i) {
        for (const eng::Rect& box : boxes) EXPECT_FALSE(texts[i].intersectsRect(box)) << i;
        // Starting at i + 1 compares each pair once and never a text with itself: 15 pairs for six
        // texts.
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].intersectsRect(texts[j])) << i << " " << j;
    }
}
