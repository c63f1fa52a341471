// What a replaced animation leaves behind: attachments stay under an animation that keys
// none, colours and bones never outlive the animation that keyed them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Fixtures.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

using namespace eng::skel;

namespace {

constexpr float kStep = 1 / 60.0f;
// Fixture slots: body (white), arm (shows "arm", red at half alpha), hat (empty).
const eng::Color4F kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kArmSetup{1, 0, 0, 128 / 255.0f};

std::string shown(const Skeleton& s, int slot) {
    const RegionAttachment* r = s.slots[size_t(slot)].region();
    return r ? r->name : "";
}

struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> plays; ///< animation, steps played (applied each step)
    const char *arm, *hat;
    eng::Color4F body, armColor;
};

void expectColor(const eng::Color4F& got, const eng::Color4F& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-3) << what;
    EXPECT_NEAR(got.g, want.g, 1e-3) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3) << what;
    EXPECT_NEAR(got.a, want.a, 1e-3) << what;
}

} // namespace

TEST(PoseCarryOver, AttachmentsStayUnderMotionsColoursReturnToSetup) {
    const Case cases[] = {
        // swap shows arm2 from 0.5 s and nothing from 0.75 s; turn and hop key bones only.
        {"arm2 stays under a bone-only animation",
         {{"swap", 40}, {"turn", 1}},
         "arm2",
         "",
         kWhite,
         kArmSetup},
        {"a hidden slot stays hidden", {{"swap", 50}, {"turn", 1}}, "", "", kWhite, kArmSetup},
        {"a keyed colour does not outlive its animation",
         {{"dress", 30}, {"turn", 5}},
         "arm",
         "hat",
         kWhite,
         kArmSetup},
        {"the look carries through several motions",
         {{"dress", 30}, {"turn", 10}, {"hop", 10}},
         "arm",
         "hat",
         kWhite,
         kArmSetup},
        {"only what was shown carries, not a later key",
         {{"dress", 10}, {"turn", 1}},
         "arm",
         "",
         kWhite,
         kArmSetup},
        {"an animation keying attachments starts from setup",
         {{"swap", 40}, {"dress", 30}},
         "arm",
         "hat",
         kRed,
         kArmSetup},
        {"a keyed slot shows setup before its first key",
         {{"dress", 30}, {"swap", 10}},
         "arm",
         "",
         kWhite,
         {5 / 6.0f, 1, 5 / 6.0f, 5 / 6.0f}},
    };
    auto data = fixtures::skeletonData();
    ASSERT_TRUE(data);
    for (const Case& c : cases) {
        Skeleton skeleton(data);
        AnimationState state(data);
        for (auto& [name, steps] : c.plays) {
            ASSERT_TRUE(state.setAnimation(name, true)) << name;
            for (int i = 0; i < steps; ++i) {
                state.update(kStep);
                state.apply(skeleton);
            }
        }
        EXPECT_EQ(shown(skeleton, 1), c.arm) << c.what;
        EXPECT_EQ(shown(skeleton, 2), c.hat) << c.what;
        expectColor(skeleton.slots[0].color, c.body, c.what);
        expectColor(skeleton.slots[1].color, c.armColor, c.what);
    }
}

// Bones always start from the setup pose: a bone keyed only by the replaced animation
// is back at its setup value in the first step of the next.
TEST(PoseCarryOver, BonesOfTheReplacedAnimationReturnToSetup) {
    auto data = fixtures::skeletonData();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation("turn", true);
    for (int i = 0; i < 30; ++i) state.update(kStep);
    state.apply(skeleton);
    ASSERT_GT(skeleton.bones[1].rotation, 100);
    state.setAnimation("hop", true);
    state.update(kStep);
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones[1].rotation, 90);
}
