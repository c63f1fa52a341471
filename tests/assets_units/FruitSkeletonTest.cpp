// The five fruit skeletons: four stage looks that grow stronger, and the in-flight spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/skeleton/AnimationState.h"

#include "UnitAssets.h"

using namespace unit_assets;

namespace {
// Each word is both the file stem below fruits/ and the start of the idle animation names, so a
// spelling here must match the assets exactly.
const char* kWords[5] = {"cherry", "chestnut", "lily", "mango", "peal"};

// The test parameter is an index into kWords, so each test runs once for each of the five fruits.
class FruitSkeleton : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        word_ = kWords[GetParam()];
        asset_ = load("fruits/" + word_);
        // load() returns an object even on failure, with data left null and the reason in error. A
        // fatal failure in SetUp keeps the test body from running, so the tests can use data
        // without checking it.
        ASSERT_TRUE(asset_->data) << word_ << ": " << asset_->error;
    }
    // For cherry at stage 2 this gives "cherry2_waiting".
    std::string waiting(int stage) const { return word_ + std::to_string(stage) + "_waiting"; }
    std::string word_;
    std::unique_ptr<Loaded> asset_;
};
} // namespace

TEST_P(FruitSkeleton, LoadsWithStageIdlesAndRotation) {
    // Remarks the parser leaves about the file are treated as failures, even when it produced a
    // skeleton.
    EXPECT_EQ(asset_->notes, "");
    for (auto& slot : asset_->data->slots)
        for (auto& r : slot.attachments) EXPECT_GE(r.page, 0) << slot.name << "/" << r.name;
    for (int stage = 1; stage <= 4; ++stage)
        EXPECT_TRUE(asset_->data->findAnimation(waiting(stage))) << stage;
    EXPECT_TRUE(asset_->data->findAnimation("rotation"));
}

TEST_P(FruitSkeleton, EachStageShowsItsOwnLargerLook) {
    std::set<std::vector<std::string>> looks;
    float lastWidth = 0;
    for (int stage = 1; stage <= 4; ++stage) {
        // A set keeps one copy of equal lists, so four entries at the end mean that no two stages
        // show the same attachments.
        looks.insert(shownAt(asset_->data, waiting(stage), 0));
        const float width = boundsAt(asset_->data, waiting(stage), 0).size.width;
        EXPECT_GT(width, lastWidth) << stage;
        lastWidth = width;
    }
    EXPECT_EQ(looks.size(), 4u);
    // Fruits are about the size of their hit box (50 x 1.4) at stage 1.
    const auto first = boundsAt(asset_->data, waiting(1), 0);
    EXPECT_GT(first.size.width, 50);
    EXPECT_LT(first.size.width, 100);
}

TEST_P(FruitSkeleton, IdlesLoopSeamlessly) {
    for (int stage = 1; stage <= 4; ++stage) {
        const auto* anim = asset_->data->findAnimation(waiting(stage));
        ASSERT_TRUE(anim);
        // The pose at the end must match the one at the start, or the idle would jump each time it
        // repeats. poseAt scales matrix entries by 10, so 0.05 allows them a difference of just
        // 0.005.
        EXPECT_LT(largestDifference(poseAt(asset_->data, waiting(stage), 0),
                                    poseAt(asset_->data, waiting(stage), anim->duration)),
                  0.05f);
        // A skeleton that never moves would pass the check above, so a quarter of the way through
        // the pose must differ clearly.
        EXPECT_GT(largestDifference(poseAt(asset_->data, waiting(stage), 0),
                                    poseAt(asset_->data, waiting(stage), anim->duration / 4)),
                  0.3f);
    }
}

TEST_P(FruitSkeleton, RotationTurnsOnceEveryHalfSecond) {
    const auto* spin = asset_->data->findAnimation("rotation");
    ASSERT_TRUE(spin);
    EXPECT_FLOAT_EQ(spin->duration, 0.5f);
    eng::skel::Skeleton sk(asset_->data);
    const int bone = sk.findBone("spin");
    ASSERT_GE(bone, 0);
    // The spin runs clockwise at 720 degrees a second: 0.125 s gives -90, 0.25 s gives -180, which
    // equals 180, and 0.375 s gives -270, which equals 90.
    const float expected[][2] = {{0.125f, -90}, {0.25f, 180}, {0.375f, 90}};
    for (auto& [t, angle] : expected) {
        // Each sample starts from the setup pose, so nothing applied for the previous time carries
        // over.
        sk.setToSetupPose();
        spin->apply(sk, t);
        sk.updateWorldTransform();
        const float a = sk.bones[bone].worldRotationX();
        // The remainder folds the difference into -180 to 180, so angles a full turn apart count
        // as equal.
        EXPECT_NEAR(std::remainder(a - angle, 360.0f), 0, 0.5f) << t;
    }
    EXPECT_LT(largestDifference(poseAt(asset_->data, "rotation", 0), poseAt(asset_->data, "rotation", 0.5f)),
              0.05f);
}

// In flight the spin keys no attachment, so the stage look the idle showed stays drawn.
TEST_P(FruitSkeleton, StageLookStaysWhileSpinning) {
    for (int stage = 1; stage <= 4; ++stage) {
        // One skeleton serves both animations and is not reset between them, since the test is
        // about what the idle leaves behind.
        eng::skel::Skeleton sk(asset_->data);
        eng::skel::AnimationState state(asset_->data);
        auto play = [&](const std::string& name, int steps) {
            ASSERT_TRUE(state.setAnimation(name, true)) << name;
            for (int i = 0; i < steps; ++i) {
                state.update(1 / 60.0f);
                state.apply(sk);
            }
        };
        play(waiting(stage), 10);
        // Taken from a separate skeleton at the time the ten steps above have reached, so both
        // describe the same moment.
        const auto idle = shownAt(asset_->data, waiting(stage), 10 / 60.0f);
        play("rotation", 20);
        std::vector<std::string> drawn;
        for (auto& s : sk.slots)
            if (const auto* r = s.region()) drawn.push_back(r->name);
        EXPECT_EQ(drawn, idle) << stage;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), "body" + std::to_string(stage)), drawn.end())
            << stage;
        // 20 steps are 1/3 s, two thirds of the 0.5 s turn: -240 degrees, which equals 120.
        const float a = sk.bones[size_t(sk.findBone("spin"))].worldRotationX();
        EXPECT_NEAR(std::remainder(a - 120.0f, 360.0f), 0, 0.5f) << stage; // 20 steps = 2/3 of a turn
    }
}

// The end of the range is excluded, so the parameters are 0 to 4, matching kWords.
INSTANTIATE_TEST_SUITE_P(AllKinds, FruitSkeleton, ::testing::Range(0, 5));
