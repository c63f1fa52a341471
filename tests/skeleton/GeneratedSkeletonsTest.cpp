// Every generated skeleton loads without skipped content, and each of its animations
// plays and draws; the ranged monsters' attacks fire their projectile event once a pass.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"

namespace eng {
namespace {

// Runs each skeleton in a live scene, with the Director stepping time and a null renderer counting
// quads. The Director, file utilities and texture cache are shared by the whole process, so they
// are reset around each test.
class GeneratedSkeletons : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Director::reset();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(VORELUND_ASSET_ROOT);
        FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->step();
    }
    void TearDown() override {
        // Drops the fixture's own reference first, so the Director's reset is not left with a
        // scene held from here.
        scene.reset();
        Director::reset();
        TextureCache::getInstance()->removeAll();
        FileUtils::getInstance()->reset();
    }
    RefPtr<SkeletonAnimation> load(const std::string& base) {
        return SkeletonAnimation::create(base + ".json", base + ".atlas", 1.0f);
    }
    // Clears the renderer first, so the count covers this one visit and not the frames before it.
    int drawnQuads(Node* n) {
        renderer.clear();
        RenderContext ctx{renderer};
        n->visit(ctx, AffineTransform::identity(), true);
        return renderer.quadCount();
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step();
    }

    LogCapture logs;
    NullRenderer renderer;
    RefPtr<Scene> scene;
};

TEST_P(GeneratedSkeletons, LoadsPlaysAndDraws) {
    auto s = load(GetParam());
    ASSERT_TRUE(s->isLoaded()) << GetParam();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
    EXPECT_FALSE(s->getSkeletonBounds().isEmpty());
    scene->addChild(s);
    const auto& animations = s->getSkeleton()->data().animations;
    ASSERT_FALSE(animations.empty());
    for (const auto& a : animations) {
        int completions = 0;
        // The listener refers to this pass's counter, so a new one is set before the next
        // animation plays.
        s->setCompleteListener([&](int, int) { ++completions; });
        ASSERT_TRUE(s->setAnimation(0, a.name, true));
        // Draws at four moments, 15 steps apart, so an animation that goes blank partway is
        // noticed. Together they make 60 steps, the one second that the completion count relies
        // on.
        for (int i = 0; i < 4; ++i) {
            steps(15);
            EXPECT_GT(drawnQuads(scene), 0) << a.name;
        }
        EXPECT_GT(a.duration, 0) << a.name;
        // Whole passes that fit in one second: 0.4 s gives 2. The small addition guards against
        // rounding, since a duration stored slightly above 0.1 gives 9.9999998, which would be cut
        // to 9 instead of 10.
        EXPECT_EQ(completions, int(1.0 / a.duration + 1e-4)) << a.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Skeletons, GeneratedSkeletons,
                         ::testing::Values("monster/ball0", "monster/ball1", "monster/ball2", "monster/ball3",
                                           "monster/boar0", "monster/boar1", "monster/boar2", "monster/boar3",
                                           "monster/octopus0", "monster/octopus1", "monster/octopus2",
                                           "monster/octopus3", "monster/bug0", "monster/bug1", "monster/bug2",
                                           "monster/bug3", "monster/ghost0", "monster/ghost1",
                                           "monster/ghost2", "monster/ghost3", "fruits/cherry",
                                           "fruits/chestnut", "fruits/lily", "fruits/mango", "fruits/peal"),
                         [](const auto& info) {
                             // Test names may not contain a slash, so "monster/ball0" becomes
                             // "ball0".
                             std::string n = info.param;
                             return n.substr(n.find('/') + 1);
                         });

using MonsterLook = GeneratedSkeletons;

// Monster animations all key attachments, so none of them inherits the look of the one
// it interrupts: after any animation cut short at 1/3 s, the next one's first step
// shows exactly what it shows when played from a fresh skeleton. Fruits' in-flight spin
// keys none and keeps the stage look (tests/assets_units).
TEST_P(MonsterLook, AnimationsLeakNothingIntoTheNext) {
    const std::string base = GetParam();
    auto asset = skel::SkeletonCache::getInstance()->load("monster/" + base + ".json",
                                                          "monster/" + base + ".atlas", 1.0f);
    ASSERT_TRUE(asset && asset->data);
    const auto& data = asset->data;
    // Captures each slot's attachment and colour in slot order. Bone poses and draw order are left
    // out of the comparison.
    auto look = [](const skel::Skeleton& sk) {
        std::vector<std::pair<int, Color4F>> v;
        for (const auto& slot : sk.slots) v.push_back({slot.attachment, slot.color});
        return v;
    };
    for (const auto& next : data->animations) {
        // The reference: one step of the next animation on a skeleton that has played nothing
        // else.
        skel::Skeleton fresh(data);
        skel::AnimationState freshState(data);
        freshState.setAnimation(next.name, true);
        freshState.update(1 / 60.0f);
        freshState.apply(fresh);
        // Tries every ordered pair, including an animation followed by itself.
        for (const auto& before : data->animations) {
            EXPECT_FALSE(before.attachmentTimelines.empty()) << before.name;
            skel::Skeleton sk(data);
            skel::AnimationState state(data);
            state.setAnimation(before.name, true);
            // Applied at each step, as in play, so that attachment and colour changes along the
            // way really reach the skeleton. The same skeleton and state then go on to the next
            // animation.
            for (int i = 0; i < 20; ++i) {
                state.update(1 / 60.0f);
                state.apply(sk);
            }
            state.setAnimation(next.name, true);
            state.update(1 / 60.0f);
            state.apply(sk);
            EXPECT_TRUE(look(sk) == look(fresh)) << before.name << " -> " << next.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Monsters, MonsterLook,
                         ::testing::Values("ball0", "ball1", "ball2", "ball3", "boar0", "boar1", "boar2",
                                           "boar3", "octopus0", "octopus1", "octopus2", "octopus3", "bug0",
                                           "bug1", "bug2", "bug3", "ghost0", "ghost1", "ghost2", "ghost3"),
                         [](const auto& info) { return std::string(info.param); });

using RangedAttack = GeneratedSkeletons;

TEST_P(RangedAttack, FiresRemoteAttackOncePerPass) {
    std::string base = GetParam();
    auto s = load("monster/" + base);
    ASSERT_TRUE(s->isLoaded());
    scene->addChild(s);
    // The animation's number is one above the one in the file name: "octopus1" plays
    // "octopus2_attack". This works for a single final digit.
    std::string attack = base.substr(0, base.size() - 1) + std::to_string(base.back() - '0' + 1) + "_attack";
    int shots = 0, completions = 0;
    s->setEventListener([&](int, const SpineEvent& e) { shots += e.name == "remoteattack"; });
    s->setCompleteListener([&](int, int) { ++completions; });
    ASSERT_TRUE(s->setAnimation(0, attack, true)) << attack;
    // Stops at the third completion, so the shots counted belong to three whole passes. The limit
    // of 1800 steps ends the loop if the completions never come.
    for (int i = 0; i < 60 * 30 && completions < 3; ++i) steps(1);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(shots, 3);
}

INSTANTIATE_TEST_SUITE_P(Types9_13_17, RangedAttack, ::testing::Values("octopus1", "bug1", "ghost1"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace eng
