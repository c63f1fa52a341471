// The 20 monster skeletons: every animation the game asks for, real and seamless motion,
// the ranged shot event, and a size that fits the type's body box.
#include <gtest/gtest.h>

#include "UnitAssets.h"
#include "engine/skeleton/AnimationState.h"
#include "units/Monster.h"

using namespace unit_assets;

namespace {
// Twenty types form five families of four: type / 4 picks the word and type % 4 the member. Type 9
// is therefore an octopus with member index 1. The order of the words decides which files and
// animations a type number reaches.
const char* kWords[5] = {"ball", "boar", "octopus", "bug", "ghost"};
// Body box height per type (design units).
const float kBodyHeight[20] = {54, 58, 67, 71, 82, 87, 97, 100, 54, 66,
                               60, 93, 76, 82, 86, 97, 81, 82,  98, 109};

// Types whose attack must send the shot event exactly once. The attack test requires every other
// attacking type to send none.
bool ranged(int type) { return type == 9 || type == 13 || type == 17; }

// File names count members from 0, so type 9 loads "monster/octopus1".
std::string stem(int type) { return std::string("monster/") + kWords[type / 4] + std::to_string(type % 4); }
// Animation names count members from 1, so type 9 plays "octopus2_..." out of the file octopus1.
// Mixing this up with stem() asks for a neighbour's name.
std::string prefix(int type) { return kWords[type / 4] + std::to_string(type % 4 + 1); }
// Type 4 breaks the naming pattern: its dizziness goes by "boa1r_qualm". The alias test at the end
// compares it with the regular spelling.
std::string qualmName(int type) { return type == 4 ? "boa1r_qualm" : prefix(type) + "_qualm"; }

// The length test must come first: the sizes are unsigned, so the subtraction would wrap for a
// string shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Every animation the game can ask the type for (its own list), plus the dizziness
/// alias of type 4; looping ones flagged.
std::vector<std::pair<std::string, bool>> required(int type) {
    // The list is taken from Monster itself, so an animation added there is checked here without
    // touching the test.
    std::vector<std::string> names = Monster::animationsAskedFor(type);
    if (type == 4) names.push_back("boar1_qualm");
    std::vector<std::pair<std::string, bool>> list;
    for (const std::string& name : names)
        list.push_back(
            {name, endsWith(name, "_walking") || endsWith(name, "_qualm") || endsWith(name, "_waiting")});
    return list;
}

class MonsterSkeleton : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        asset_ = load(stem(GetParam()));
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests below
        // use asset_->data without checking it again.
        ASSERT_TRUE(asset_->data) << stem(GetParam()) << ": " << asset_->error;
    }
    std::unique_ptr<Loaded> asset_;
};
} // namespace

TEST_P(MonsterSkeleton, LoadsEveryRegionFromItsPage) {
    EXPECT_EQ(asset_->notes, "");
    EXPECT_EQ(asset_->data->version, "3.8.99");
    EXPECT_GE(asset_->data->bones.size(), 8u);
    for (auto& slot : asset_->data->slots)
        for (auto& r : slot.attachments) EXPECT_GE(r.page, 0) << slot.name << "/" << r.name;
    // This has to be an ASSERT, because pages[0] is read right after it.
    ASSERT_EQ(asset_->atlas.pages.size(), 1u);
    // The page image is decoded so that its real size can be compared with the size the atlas file
    // declares.
    const auto image = readImage(asset_->atlas.pagePath(0, "monster"));
    EXPECT_EQ(image.width, asset_->atlas.pages[0].width);
    EXPECT_EQ(image.height, asset_->atlas.pages[0].height);
}

TEST_P(MonsterSkeleton, HoldsEveryAnimationTheGamePlays) {
    for (auto& [name, loop] : required(GetParam())) EXPECT_TRUE(asset_->data->findAnimation(name)) << name;
}

TEST_P(MonsterSkeleton, EveryAnimationMovesAndLoopsCloseSeamlessly) {
    const auto setup = poseAt(asset_->data, "", 0);
    for (auto& [name, loop] : required(GetParam())) {
        const auto* anim = asset_->data->findAnimation(name);
        ASSERT_TRUE(anim) << name;
        ASSERT_GT(anim->duration, 0.2f) << name;
        float moved = 0;
        // Eight samples are spread over the duration, for example every 0.1 s of a 0.8 s
        // animation, and the largest distance from the setup pose counts. One sample would not do:
        // a one-shot is back at rest by its last frame.
        for (int i = 1; i <= 8; ++i)
            moved =
                std::max(moved, largestDifference(setup, poseAt(asset_->data, name, anim->duration * i / 8)));
        EXPECT_GT(moved, 1.5f) << name << " barely moves";
        const float seam =
            largestDifference(poseAt(asset_->data, name, 0), poseAt(asset_->data, name, anim->duration));
        // Loops end where they start; one-shots end at rest, since the last pose is held.
        const float rest = largestDifference(setup, poseAt(asset_->data, name, anim->duration));
        // A loop is judged by first pose against last pose, a one-shot by setup pose against last
        // pose.
        EXPECT_LT(loop ? seam : rest, 0.05f)
            << name << (loop ? " does not close its loop" : " does not end at rest");
    }
}

// Types with an attack animation (the summoners have none).
class MonsterAttack : public MonsterSkeleton {};

// Plays the attack in steps of 1/60 s and collects the time of each "remoteattack" event through
// the listener. The run goes 30 steps past the end, so a 1 s attack gets 90 steps and an event
// repeated shortly after the end would be counted too.
TEST_P(MonsterAttack, FiresTheRangedShotOnceHalfway) {
    const int type = GetParam();
    eng::skel::AnimationState state(asset_->data);
    std::vector<float> shots;
    state.listeners.event = [&](eng::skel::TrackEntry&, const eng::skel::EventInfo& e) {
        if (e.name == "remoteattack") shots.push_back(e.time);
    };
    ASSERT_TRUE(state.setAnimation(prefix(type) + "_attack", false));
    const float duration = state.getCurrent()->animation->duration;
    for (int step = 0; step < int(duration * 60) + 30; ++step) state.update(1.0f / 60);
    if (!ranged(type)) {
        EXPECT_TRUE(shots.empty());
        return;
    }
    // Exactly one shot is needed before shots[0] may be read. For a 1 s attack the accepted window
    // is 0.35 s to 0.65 s.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_GE(shots[0], duration * 0.35f);
    EXPECT_LE(shots[0], duration * 0.65f);
}

TEST_P(MonsterSkeleton, StandsInItsBodyBox) {
    // The node centres the skeleton on the monster's position; the foot is half the body
    // height below it, and the health bar sits half the height above.
    const float h = kBodyHeight[GetParam()];
    const auto box = boundsAt(asset_->data, "", 0);
    // For type 0 the body height is 54: the drawing may be 48.6 to 86.4 high, its lowest point
    // must lie within 8.1 of -27, and its middle within 6.48 of x = 0.
    EXPECT_GE(box.size.height, h * 0.9f);
    EXPECT_LE(box.size.height, h * 1.6f);
    EXPECT_NEAR(box.minY(), -h / 2, h * 0.15f);
    EXPECT_NEAR(box.midX(), 0, h * 0.12f);
}

TEST_P(MonsterSkeleton, HeaderBoundsMatchTheSetupPose) {
    // The generator computes the header box with its own posing; the runtime must agree.
    const auto box = boundsAt(asset_->data, "", 0);
    EXPECT_NEAR(box.minX(), asset_->data->x, 0.05f);
    EXPECT_NEAR(box.minY(), asset_->data->y, 0.05f);
    EXPECT_NEAR(box.size.width, asset_->data->width, 0.05f);
    EXPECT_NEAR(box.size.height, asset_->data->height, 0.05f);
}

TEST_P(MonsterSkeleton, HurtFlashesTheBodyRed) {
    eng::skel::Skeleton sk(asset_->data);
    sk.setToSetupPose();
    asset_->data->findAnimation(prefix(GetParam()) + "_gethurt")->apply(sk, 0.05f);
    int red = 0;
    // Slots showing no region are left out, so a red tint on something undrawn does not count.
    // Each match adds 1 through the bool.
    for (auto& slot : sk.slots) red += slot.region() && slot.color.r > 0.9f && slot.color.g < 0.5f;
    EXPECT_GE(red, 3);
}

TEST(MonsterSkeletonAlias, LazyPiggieDizzinessHasBothNames) {
    auto asset = load("monster/boar0");
    ASSERT_TRUE(asset->data);
    // The poses are compared for exact equality, at the start and at two later times, so the two
    // names must carry the same motion.
    for (float t : {0.0f, 0.3f, 0.7f})
        EXPECT_EQ(poseAt(asset->data, "boa1r_qualm", t), poseAt(asset->data, "boar1_qualm", t)) << t;
}

TEST(MonsterSkeletonFaces, DizzinessShowsSpiralEyesAndStars) {
    for (int type = 0; type < 20; ++type) {
        auto asset = load(stem(type));
        ASSERT_TRUE(asset->data) << type;
        const auto shown = shownAt(asset->data, qualmName(type), 0.3f);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "eyes_dizzy"), shown.end()) << type;
        EXPECT_NE(std::find(shown.begin(), shown.end(), "stars"), shown.end()) << type;
        // The walking pose is the counter-check: stars left on all the time would pass the
        // dizziness checks above.
        const auto walking = shownAt(asset->data, prefix(type) + "_walking", 0.3f);
        EXPECT_EQ(std::find(walking.begin(), walking.end(), "stars"), walking.end()) << type;
    }
}

// Range excludes its end, so this runs types 0 to 19.
INSTANTIATE_TEST_SUITE_P(AllTypes, MonsterSkeleton, ::testing::Range(0, 20));
// Types 6, 10, 14 and 18 are left out because they have no attack animation to start. The suite
// runs only the MonsterAttack test; the inherited fixture does not bring the MonsterSkeleton tests
// along.
INSTANTIATE_TEST_SUITE_P(Attackers, MonsterAttack,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17, 19));
