// Freeze-all and kill-all: counts, gating (tutorial steps included), purchases when
// empty, the cooldowns, and the meteors.
#include "FightFixture.h"
#include "engine/nodes/LabelBMFont.h"

namespace {
enum class Prop { Freeze, Kill };

std::string countLabel(const eng::MenuItem* button) {
    const auto* label = button ? button->getChildByTag<eng::LabelBMFont>(0) : nullptr;
    return label ? label->getString() : std::string("?");
}

int meteorsOn(const GameScene* b) {
    int n = 0;
    for (const auto& c : b->getChildren())
        n += c->getTag() == GameScene::kProjectileTag && c->getAnchorPoint().y == 0;
    return n;
}
}

class PropTest : public FightTest {
protected:
    void press(GameScene* b, Prop p) {
        p == Prop::Freeze ? b->frozenallCallback(nullptr) : b->killallCallback(nullptr);
    }
    static int count(Prop p) { return p == Prop::Freeze ? Helper::getFrozenNum() : Helper::getKillallNum(); }
    /// Whether the prop's effect started on the field.
    static bool used(const GameScene* b, Prop p) {
        return p == Prop::Freeze ? !b->run().frozenCanBeEffect : !b->run().killallCanBeEffect;
    }
};

struct UseCase {
    const char* name;
    Prop prop;
    bool running, activeMonster;
    int count;
    bool used;
    int countAfter;
    bool buys; ///< item '7' with the director paused
};

class PropUse : public PropTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(PropUse, OnAnOrdinaryLevel) {
    const UseCase c = GetParam();
    setProps(c.count, c.count);
    GameScene* b = battleAt(5);
    if (c.running) stepUntilRunning();
    eng::RefPtr<Monster> m;
    if (c.activeMonster) m = placeMonster(0, 240, 400);
    press(b, c.prop);
    EXPECT_EQ(used(b, c.prop), c.used);
    EXPECT_EQ(count(c.prop), c.countAfter);
    EXPECT_EQ(countLabel(c.prop == Prop::Freeze ? b->hud().frozenButton : b->hud().killallButton),
              std::to_string(c.countAfter));
    EXPECT_EQ(Helper::getTaskData("T4"), c.used ? 1 : 0);
    EXPECT_EQ(requestsOf('7'), c.buys ? 1 : 0);
    EXPECT_EQ(paused(), c.buys);
    ASSERT_EQ(requestsOf('Q'), c.used ? 1 : 0);
    if (c.used) {
        EXPECT_EQ(bridge.requests.back().a, 5);
        EXPECT_EQ(bridge.requests.back().b, c.prop == Prop::Kill ? 1 : 0);
    }
    if (c.used && c.prop == Prop::Freeze) { EXPECT_TRUE(m->status().frozen); }
    if (c.used && c.prop == Prop::Kill) {
        steps(17);
        EXPECT_FALSE(m->status().dead);
        steps(1);
        EXPECT_TRUE(m->status().dead);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropUse,
    ::testing::Values(UseCase{"FreezeSpendsOne", Prop::Freeze, true, true, 2, true, 1, false},
                      UseCase{"KillSpendsOne", Prop::Kill, true, true, 2, true, 1, false},
                      UseCase{"FreezeEmptyBuys", Prop::Freeze, true, true, 0, false, 0, true},
                      UseCase{"KillEmptyBuys", Prop::Kill, true, true, 0, false, 0, true},
                      UseCase{"FreezeNoActiveMonster", Prop::Freeze, true, false, 0, false, 0, false},
                      UseCase{"KillNoActiveMonster", Prop::Kill, true, false, 2, false, 2, false},
                      UseCase{"FreezeBeforeTheBattleRuns", Prop::Freeze, false, true, 2, false, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 0: the lesson's step uses the prop free; other early steps only buy when empty;
// from step 3 on the prop is spent as anywhere else (without the use notice).
struct TutorialCase {
    const char* name;
    Prop prop;
    int step;
    bool waiting;
    int count;
    bool used;
    int countAfter, stepAfter;
    bool buys;
};

class PropTutorial : public PropTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(PropTutorial, Gating) {
    const TutorialCase c = GetParam();
    setProps(c.count, c.count);
    GameScene* b = battleAt(0);
    ASSERT_TRUE(b->run().inGaming);
    b->arrangeRun([&](BattleRun& run) {
        run.tutorialStep = c.step;
        run.tutorialWaiting = c.waiting;
    });
    b->hud().clipNode->setVisible(true);
    b->getChildByTag(GameScene::kHandTag)->setVisible(true);
    placeMonster(0, 240, 400);
    press(b, c.prop);
    EXPECT_EQ(used(b, c.prop), c.used);
    EXPECT_EQ(count(c.prop), c.countAfter);
    EXPECT_EQ(b->run().tutorialStep, c.stepAfter);
    EXPECT_EQ(requestsOf('7'), c.buys ? 1 : 0);
    EXPECT_EQ(requestsOf('Q'), 0);
    const bool lesson = c.used && c.stepAfter != c.step;
    EXPECT_EQ(b->hud().clipNode->isVisible(), !lesson);
    EXPECT_EQ(b->getChildByTag(GameScene::kHandTag)->isVisible(), !lesson);
    if (lesson && c.prop == Prop::Freeze) { EXPECT_FALSE(b->run().tutorialWaiting); }
    if (lesson && c.prop == Prop::Kill) { EXPECT_TRUE(b->run().waveHold); }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PropTutorial,
    ::testing::Values(TutorialCase{"FreezeLessonIsFree", Prop::Freeze, 1, true, 0, true, 0, 2, false},
                      TutorialCase{"KillLessonIsFree", Prop::Kill, 2, true, 0, true, 0, 3, false},
                      TutorialCase{"FreezeNotWaiting", Prop::Freeze, 1, false, 3, false, 3, 1, false},
                      TutorialCase{"FreezeAtTheKillStep", Prop::Freeze, 2, true, 3, false, 3, 2, false},
                      TutorialCase{"KillAtTheFreezeStepEmptyBuys", Prop::Kill, 1, true, 0, false, 0, 1, true},
                      TutorialCase{"FreezeAtStepZeroEmptyBuys", Prop::Freeze, 0, false, 0, false, 0, 0, true},
                      TutorialCase{"FreezeAfterTheLessons", Prop::Freeze, 7, false, 2, true, 1, 7, false},
                      TutorialCase{"KillAfterTheLessonsEmptyBuys", Prop::Kill, 3, false, 0, false, 0, 3,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The freeze comes back when the last ice animation (4 x 0.15 s) ends, or at once when
// the frozen monster dies first.
TEST_F(PropTest, FreezeAllWaitsForTheIceToSettle) {
    setProps(5, 0);
    GameScene* b = battleAt(5);
    stepUntilRunning();
    Monster* first = placeMonster(0, 200, 400);
    press(b, Prop::Freeze);
    ASSERT_FALSE(b->run().frozenCanBeEffect);
    press(b, Prop::Freeze);
    EXPECT_EQ(Helper::getFrozenNum(), 4);
    steps(35);
    EXPECT_FALSE(b->run().frozenCanBeEffect);
    steps(1);
    EXPECT_TRUE(b->run().frozenCanBeEffect);
    press(b, Prop::Freeze);
    EXPECT_EQ(Helper::getFrozenNum(), 3);
    first->beAttack(21, 9999999, 1.0f);
    EXPECT_TRUE(b->run().frozenCanBeEffect);
}

// Meteors only for active monsters with a charge left; the first one to land strikes
// every active monster; the prop returns when the blast has ended (0.3 + 0.9 + 0.2 s).
TEST_F(PropTest, MeteorsFallOnMonstersWithChargesLeft) {
    setProps(0, 3);
    GameScene* b = battleAt(5);
    stepUntilRunning();
    eng::RefPtr<Monster> charged = placeMonster(0, 150, 420);
    eng::RefPtr<Monster> spent = placeMonster(0, 330, 380);
    eng::RefPtr<Monster> ghost = placeMonster(16, 240, 500);
    spent->arrangeStatus([&](MonsterStatus& s) { s.meteorTargets = 0; });
    ASSERT_EQ(ghost->status().meteorTargets, 2);
    press(b, Prop::Kill);
    EXPECT_EQ(meteorsOn(b), 2);
    EXPECT_EQ(charged->status().meteorTargets, 0);
    EXPECT_EQ(ghost->status().meteorTargets, 1);
    for (const auto& c : b->getChildren()) {
        if (c->getTag() != GameScene::kProjectileTag || c->getAnchorPoint().y != 0) continue;
        const bool onCharged = c->getPositionX() == 150.0f;
        EXPECT_FLOAT_EQ(c->getPositionY(), (onCharged ? 420.0f : 500.0f) + 150.0f);
    }
    steps(17);
    EXPECT_FALSE(spent->status().dead);
    steps(1);
    EXPECT_EQ(meteorsOn(b), 0);
    EXPECT_TRUE(charged->status().dead);
    EXPECT_TRUE(spent->status().dead); // no meteor of its own, but the first blow reaches it
    EXPECT_FALSE(b->run().killallCanBeEffect);
    steps(65);
    EXPECT_FALSE(b->run().killallCanBeEffect);
    steps(1);
    EXPECT_TRUE(b->run().killallCanBeEffect);
}

TEST_F(PropTest, KillAllWithNoMeteorLeftSpendsThePropAndHurtsNobody) {
    setProps(0, 2);
    GameScene* b = battleAt(5);
    stepUntilRunning();
    Monster* m = placeMonster(0, 240, 400);
    m->arrangeStatus([&](MonsterStatus& s) { s.meteorTargets = 0; });
    const int hp = m->levelData.hp;
    press(b, Prop::Kill);
    EXPECT_EQ(Helper::getKillallNum(), 1);
    EXPECT_EQ(meteorsOn(b), 0);
    EXPECT_TRUE(b->run().killallCanBeEffect);
    steps(120);
    EXPECT_EQ(m->levelData.hp, hp);
}

// A bought prop pack shows on the buttons and lets the battle go on.
TEST_F(PropTest, BoughtPropPackRefreshesTheCounts) {
    setProps(0, 0);
    GameScene* b = battleAt(5);
    stepUntilRunning();
    placeMonster(0, 240, 400);
    press(b, Prop::Kill);
    ASSERT_TRUE(paused());
    answer(true, '7');
    steps(1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(countLabel(b->hud().frozenButton), "6");
    EXPECT_EQ(countLabel(b->hud().killallButton), "6");
}

// The props store over a battle calls this after a purchase.
TEST_F(PropTest, PropCountsFollowTheProfile) {
    GameScene* b = battleAt(5);
    setProps(4, 9);
    b->updateForzenAndKillall();
    EXPECT_EQ(countLabel(b->hud().frozenButton), "4");
    EXPECT_EQ(countLabel(b->hud().killallButton), "9");
}

// A ghost comes back once: the first kill-all only sends it into its second life, the
// second (with the meteor charge it gets back) ends it.
TEST_F(PropTest, GhostFallsOnlyToTheSecondKillAll) {
    setProps(0, 2);
    GameScene* b = battleAt(5);
    stepUntilRunning();
    eng::RefPtr<Monster> ghost = placeMonster(16, 240, 450);
    press(b, Prop::Kill);
    steps(18);
    ASSERT_FALSE(ghost->status().dead);
    EXPECT_TRUE(ghost->status().hidden);
    EXPECT_EQ(ghost->status().meteorTargets, 1);
    EXPECT_EQ(b->field().monsters.size(), 1u);
    steps(66); // shown again and the prop back
    ASSERT_TRUE(ghost->status().active && b->run().killallCanBeEffect);
    press(b, Prop::Kill);
    steps(18);
    EXPECT_TRUE(ghost->status().dead);
    EXPECT_TRUE(b->field().monsters.empty());
    EXPECT_EQ(Helper::getKillallNum(), 0);
}

// Meteors of a run that was restarted fall on nobody of the next run.
TEST_F(PropTest, RestartRemovesTheMeteorsInTheAir) {
    setProps(0, 2);
    GameScene* b = battleAt(5);
    stepUntilRunning();
    placeMonster(0, 240, 400);
    press(b, Prop::Kill);
    ASSERT_EQ(meteorsOn(b), 1);
    b->startGame(5);
    EXPECT_EQ(meteorsOn(b), 0);
    EXPECT_TRUE(b->run().killallCanBeEffect);
    eng::RefPtr<Monster> next = placeMonster(0, 240, 400);
    steps(30);
    EXPECT_FALSE(next->status().dead);
}
