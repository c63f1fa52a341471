/*
 * Builds fruit and monster cards directly, without a grid, and checks what they hold by sorting
 * their direct children into labels and sprites. In the factory calls, the third argument
 * separates an atlas card, which has no title, from a notice card that has one and stays open; the
 * fourth chooses between a skeleton (1) and a still picture (0). Cards are put on the running
 * stage where animation, touches or turning matter.
 */
#include <cmath>

#include "AtlasFixture.h"
#include "app/Globals.h"
#include "atlas/FruitDetails.h"
#include "atlas/MonsterDetails.h"
#include "data/FruitStats.h"
#include "data/MonsterStats.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"

namespace {
// Texts come in child order, so the comparisons also fix that the name is added before the
// description.
std::vector<std::string> texts(const eng::Node* card) {
    std::vector<std::string> out;
    for (const auto& child : card->getChildren()) {
        if (auto* label = dynamic_cast<const eng::LabelBMFont*>(child.get()))
            out.push_back(label->getString());
    }
    return out;
}
// Counts direct children only; sprites nested deeper, inside the figure for instance, are not
// included.
int sprites(const eng::Node* card) {
    int n = 0;
    for (const auto& child : card->getChildren())
        n += dynamic_cast<const eng::Sprite*>(child.get()) != nullptr;
    return n;
}
} // namespace

TEST_F(AtlasTest, FruitCardShowsNameSkeletonAndDescription) {
    auto card = FruitDetails::creatFruitDetails(4, 0, true, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(texts(card.get()), (std::vector<std::string>{"Lily Boy", FruitStats::skillDescription(4)}));
    ASSERT_NE(card->figure, nullptr);
    EXPECT_EQ(card->figure->getPosition(), eng::Vec2(240, 360));
    stage()->addChild(card);
    EXPECT_EQ(card->figure->getCurrentAnimationName(), "chestnut1_waiting");
    // Background and two shines; no title on an atlas card.
    EXPECT_EQ(sprites(card.get()), 3);
}

TEST_F(AtlasTest, CardTextScalesByType) {
    struct Case {
        int type;
        float name, skill;
    };
    // The name shrinks to 0.6 for types 3, 18 and 19, and the skill text to 0.5 for 5, 12, 15 and
    // 19. Type 19 is the one case here where both are smaller.
    const Case cases[] = {{0, 0.7f, 0.6f},  {3, 0.6f, 0.6f}, {18, 0.6f, 0.6f},
                          {19, 0.6f, 0.5f}, {5, 0.7f, 0.5f}, {12, 0.7f, 0.5f},
                          {15, 0.7f, 0.5f}, {4, 0.7f, 0.6f}, {13, 0.7f, 0.6f}};
    for (const Case& c : cases) {
        auto card = FruitDetails::creatFruitDetails(c.type, 0, true, 1);
        ASSERT_NE(card, nullptr);
        std::vector<float> scales;
        for (const auto& child : card->getChildren()) {
            if (dynamic_cast<eng::LabelBMFont*>(child.get())) scales.push_back(child->getScaleX());
        }
        ASSERT_EQ(scales.size(), 2u) << c.type;
        // The name label is the first child label and the skill text the second, so the indexes
        // rely on the order of creation.
        EXPECT_FLOAT_EQ(scales[0], c.name) << c.type;
        EXPECT_FLOAT_EQ(scales[1], c.skill) << c.type;
    }
}

TEST_F(AtlasTest, MonsterCardShowsNameWalkingSkeletonAndSkill) {
    auto card = MonsterDetails::creatMonsterDetails(5, 0, true, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(texts(card.get()),
              (std::vector<std::string>{MonsterStats::name(5), MonsterStats::skillLabel(5)}));
    ASSERT_NE(card->figure, nullptr);
    EXPECT_FLOAT_EQ(card->figure->getScaleX(), 1.5f);
    stage()->addChild(card);
    // Type 5 is the second boar: 5 / 4 = 1 picks the word and 5 % 4 + 1 = 2 the number.
    EXPECT_EQ(card->figure->getCurrentAnimationName(), "boar2_walking");
}

TEST_F(AtlasTest, StillImageCardsHaveNoSkeleton) {
    auto fruit = FruitDetails::creatFruitDetails(7, 0, true, 0);
    auto monster = MonsterDetails::creatMonsterDetails(7, 0, true, 0);
    ASSERT_TRUE(fruit && monster);
    EXPECT_EQ(fruit->figure, nullptr);
    EXPECT_EQ(monster->figure, nullptr);
    // Background, two shines and the still picture.
    EXPECT_EQ(sprites(fruit.get()), 4);
    EXPECT_EQ(sprites(monster.get()), 4);
}

TEST_F(AtlasTest, NoticeCardHasATitleSwallowsTouchesAndStays) {
    stage();
    bool below = false;
    // A layer that claims every touch and records it, so the test can tell whether a touch got
    // past the card.
    struct Below : eng::Layer {
        bool* hit = nullptr;
        bool onTouchBegan(eng::Touch*) override { return *hit = true; }
    };
    auto under = eng::makeRef<Below>();
    under->hit = &below;
    under->init();
    // Lower numbers are served first. At -200 the layer comes before the card and sees the touch
    // even though the card swallows it.
    under->setTouchPriority(-200);
    under->setTouchEnabled(true);
    scene->addChild(under);
    auto card = MonsterDetails::creatMonsterDetails(0, 0, false, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(sprites(card.get()), 4); // background, title and two shines
    scene->addChild(card);
    below = false;
    tap({10, 10});
    tap({240, 360});
    // Only a handler of a stronger priority than the card still sees touches.
    EXPECT_TRUE(below);
    EXPECT_EQ(card->getParent(), scene.get());
    // At -100 the layer no longer gets ahead of the card, so the same tap must not reach it.
    under->setTouchPriority(-100);
    below = false;
    tap({10, 10});
    EXPECT_FALSE(below);
    // The card is still on the scene after taps in the corner and in the middle, unlike an atlas
    // card, which the first touch closes.
    EXPECT_EQ(card->getParent(), scene.get());
}

TEST_F(AtlasTest, ShinesTurnHalfATurnEveryFiveSeconds) {
    auto card = FruitDetails::creatFruitDetails(0, 0, true, 1);
    stage()->addChild(card);
    std::vector<eng::Node*> shines;
    for (const auto& child : card->getChildren()) {
        // The first child is the background, also a sprite, so it is skipped to leave just the two
        // shines.
        if (dynamic_cast<eng::Sprite*>(child.get()) && child.get() != card->getChildren().front().get())
            shines.push_back(child.get());
    }
    ASSERT_EQ(shines.size(), 2u);
    // 150 steps are 2.5 s, half of the 5 s that a half turn takes, hence 90 degrees, with the two
    // shines turning in opposite directions.
    steps(150);
    EXPECT_NEAR(shines[0]->getRotation(), 90, 1e-3);
    EXPECT_NEAR(shines[1]->getRotation(), -90, 1e-3);
    steps(150);
    // The remainder ignores whole turns, so the check holds whether or not the rotation is kept
    // below 360.
    EXPECT_NEAR(std::fmod(shines[0]->getRotation(), 360.0f), 180, 1e-3);
}
