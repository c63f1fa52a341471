// World transforms of the fixture's bones at chosen times, checked against the matrices
// worked out here by hand.
#include <cmath>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

using namespace eng::skel;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The standard trigonometric functions take radians, while the skeleton's angles are in degrees.
double rad(double deg) { return deg * kPi / 180; }

// Poses the skeleton `steps` frames of 1/60 s into `anim`.
Skeleton posedAt(const std::shared_ptr<SkeletonData>& data, const char* anim, int steps, bool loop = false) {
    Skeleton skeleton(data);
    AnimationState state(data);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(state.setAnimation(anim, loop));
    for (int i = 0; i < steps; ++i) state.update(1 / 60.0f);
    // The pose is applied once, after all updates, so it depends only on the time reached; with 0
    // steps it is the pose at time 0.
    state.apply(skeleton);
    return skeleton;
}

// The arm sits at the body's tip: the body stands at (0, 10) at `bodyDeg`, 50 long.
void expectArmAt(const Skeleton& s, double bodyDeg, double rootX = 0, double armShearX = 0) {
    // The arm's own rotation is -90, so it points at bodyDeg - 90 plus its shear, and it is moved
    // by whatever moves the root.
    const Bone& arm = s.bones[2];
    EXPECT_NEAR(arm.worldX, rootX + 50 * std::cos(rad(bodyDeg)), 1e-3);
    EXPECT_NEAR(arm.worldY, 10 + 50 * std::sin(rad(bodyDeg)), 1e-3);
    double turn = arm.worldRotationX() - (bodyDeg - 90 + armShearX);
    // Removes whole turns before comparing: an expected 180 and a measured -180 differ by -360,
    // which counts as 0.
    EXPECT_NEAR(turn - 360 * std::round(turn / 360), 0, 1e-3);
}

// One coordinate of a cubic Bezier curve from 0 to 1 with control values c1 and c2, at parameter
// s.
double bezier(double s, double c1, double c2) {
    double u = 1 - s;
    return 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s;
}

// y of the fixture's ease curve (0.25, 0.1, 0.25, 1) at x, by bisection in double.
double easeAt(double x) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        // The curve's x only grows with the parameter, so halving closes in on the one that gives
        // x. Sixty halvings go beyond what a double can resolve.
        double m = (lo + hi) / 2;
        (bezier(m, 0.25, 0.25) < x ? lo : hi) = m;
    }
    // `lo` is the curve parameter, not the answer; the y control values turn it into the eased
    // fraction.
    return bezier(lo, 0.1, 1);
}

} // namespace

TEST(SkeletonPose, SetupPose) {
    auto data = fixtures::skeletonData();
    Skeleton s(data);
    const Bone& body = s.bones[1];
    EXPECT_NEAR(body.worldX, 0, 1e-5);
    EXPECT_NEAR(body.worldY, 10, 1e-5);
    EXPECT_NEAR(body.worldRotationX(), 90, 1e-4);
    expectArmAt(s, 90);
}

TEST(SkeletonPose, LinearRotateKeys) {
    auto data = fixtures::skeletonData();
    const int table[] = {0, 15, 30, 45, 60, 90};
    for (int steps : table) {
        // Past the last key at 1 s the pose holds, so 90 steps give the same 180 degrees as 60. At
        // 15 steps the body stands at 112.5.
        double t = std::min(steps / 60.0, 1.0);
        expectArmAt(posedAt(data, "turn", steps), 90 + 90 * t);
    }
}

TEST(SkeletonPose, RotationTakesTheShortWay) {
    auto data = fixtures::skeletonData();
    // 170 -> -170 is a 20 degree turn through 180, not 340 back through 0.
    expectArmAt(posedAt(data, "wrap", 30), 90 + 180);
    // Key angles are added to the setup rotation of 90. A quarter of the 20 degree turn is 5,
    // hence 175.
    expectArmAt(posedAt(data, "wrap", 15), 90 + 175);
}

TEST(SkeletonPose, SteppedKeysHoldUntilTheNextKey) {
    auto data = fixtures::skeletonData();
    const struct {
        int steps;
        double x;
    } table[] = {{0, 0}, {1, 0}, {29, 0}, {30, 30}, {45, 30}};
    // 29 and 30 steps lie on either side of the key at 0.5 s; by the 30th step the summed float
    // time has to count as having reached it.
    for (auto row : table) {
        Skeleton s = posedAt(data, "hop", row.steps);
        EXPECT_NEAR(s.bones[0].worldX, row.x, 1e-4) << row.steps;
        expectArmAt(s, 90, row.x);
    }
}

TEST(SkeletonPose, BezierKeysFollowTheCurve) {
    auto data = fixtures::skeletonData();
    for (int steps : {6, 12, 20, 30, 45, 54}) {
        double t = steps / 60.0;
        Skeleton s = posedAt(data, "ease", steps);
        // The body's rotation is eased while the arm's shear runs linearly. At 30 steps the eased
        // fraction is about 0.8, so the body is near 170 degrees and the shear is 10.
        expectArmAt(s, 90 + 100 * easeAt(t), 0, 20 * t);
    }
}

TEST(SkeletonPose, ScaleAndShearShapeTheChildMatrix) {
    auto data = fixtures::skeletonData();
    Skeleton s = posedAt(data, "ease", 30);
    double bodyDeg = 90 + 100 * easeAt(0.5);
    // Arm local: rotation -90, scale (2, 0.75), shear (10, 5), all linear at t = 0.5.
    double worldX = bodyDeg - 90 + 10, worldY = bodyDeg - 90 + 90 + 5;
    const Bone& arm = s.bones[2];
    // The x axis is the column (a, c) and the y axis the column (b, d), each as long as its scale.
    EXPECT_NEAR(arm.a, 2 * std::cos(rad(worldX)), 1e-4);
    EXPECT_NEAR(arm.c, 2 * std::sin(rad(worldX)), 1e-4);
    EXPECT_NEAR(arm.b, 0.75 * std::cos(rad(worldY)), 1e-4);
    EXPECT_NEAR(arm.d, 0.75 * std::sin(rad(worldY)), 1e-4);
}

TEST(SkeletonPose, LoopWrapsTheTime) {
    auto data = fixtures::skeletonData();
    // 75 steps = 1.25 s into a 1 s loop.
    expectArmAt(posedAt(data, "turn", 75, true), 90 + 90 * 0.25);
    // Without looping the same 1.25 s stays on the last key.
    expectArmAt(posedAt(data, "turn", 75, false), 180);
}

TEST(SkeletonPose, SlotTimelinesAndDrawOrder) {
    auto data = fixtures::skeletonData();
    const struct {
        int steps;
        const char* attachment;
        float green;
        std::vector<int> order;
    } table[] = {{15, "arm", 1, {0, 1, 2}}, {30, "arm2", 1, {1, 2, 0}}, {45, nullptr, 1, {1, 2, 0}}};
    for (const auto& row : table) {
        Skeleton s = posedAt(data, "swap", row.steps);
        const Slot& arm = s.slots[1];
        const RegionAttachment* r = arm.region();
        // A null name in the table stands for an empty slot and must not reach the string
        // comparison.
        if (row.attachment) {
            ASSERT_NE(r, nullptr) << row.steps;
            EXPECT_EQ(r->name, row.attachment);
        } else {
            EXPECT_EQ(r, nullptr) << row.steps;
        }
        double t = row.steps / 60.0;
        EXPECT_NEAR(arm.color.r, 1 - t, 1e-4);
        // Keyed colours replace the setup colour instead of multiplying it: green is 1 here
        // although the arm's setup green is 0.
        EXPECT_NEAR(arm.color.g, 1, 1e-4);
        EXPECT_NEAR(arm.color.a, 1 - t, 1e-4);
        EXPECT_EQ(s.drawOrder, row.order) << row.steps;
    }
    // Another animation starts again from the setup pose.
    Skeleton s = posedAt(data, "turn", 10);
    EXPECT_EQ(s.slots[1].region()->name, "arm");
    EXPECT_NEAR(s.slots[1].color.a, 128 / 255.0, 1e-4);
}

TEST(SkeletonPose, RegionQuadsInWorldSpace) {
    auto data = fixtures::skeletonData();
    Skeleton s(data);
    eng::Vec2 q[4];
    // Body: 40 x 60 box at x = 30 along the bone, turned -90 against the bone (so upright).
    ASSERT_TRUE(s.regionCorners(s.slots[0], q));
    EXPECT_NEAR(q[0].x, -20, 1e-4);
    EXPECT_NEAR(q[0].y, 10, 1e-4);
    EXPECT_NEAR(q[3].x, 20, 1e-4);
    EXPECT_NEAR(q[3].y, 70, 1e-4);
    // Arm: trimmed region (10 x 20 of 12 x 24, offset 1, 2) in a 10 x 10 box at the tip.
    ASSERT_TRUE(s.regionCorners(s.slots[1], q));
    // The untrimmed 12 x 24 image is fitted to the 10 x 10 box, so the trimmed margins shrink with
    // it: x runs from -5 + 0.83 to -5 + 9.17, about -4.17 to 4.17.
    double sx = 10 / 12.0, sy = 10 / 24.0;
    EXPECT_NEAR(q[0].x, -5 + 1 * sx, 1e-4);
    EXPECT_NEAR(q[0].y, 60 - 5 + 2 * sy, 1e-4);
    EXPECT_NEAR(q[3].x, -5 + 11 * sx, 1e-4);
    EXPECT_NEAR(q[3].y, 60 - 5 + 22 * sy, 1e-4);
    // An empty slot has no corners and reports false.
    EXPECT_FALSE(s.regionCorners(s.slots[2], q));
    eng::Rect b = s.bounds();
    EXPECT_NEAR(b.minX(), -20, 1e-4);
    EXPECT_NEAR(b.maxY(), 70, 1e-4);
}

TEST(SkeletonPose, TextureCoordinatesOfUprightAndRotatedRegions) {
    auto data = fixtures::skeletonData();
    const RegionAttachment& body = data->slots[0].attachments[0];
    // The region is 40 x 60 pixels at (2, 4) on the page. v grows downwards, so the two lower
    // corners, which come first, take v2.
    const float u = 2 / 128.0f, v = 4 / 64.0f, u2 = 42 / 128.0f, v2 = 64 / 64.0f;
    const float upright[8] = {u, v2, u2, v2, u, v, u2, v};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(body.uvs[i], upright[i]) << i;
    // The arm's image top-right corner is the packed rectangle's top-left.
    const RegionAttachment& arm = data->slots[1].attachments[0];
    // The 10 x 20 region is packed on its side and covers 20 x 10 pixels from (50, 2).
    const float ru = 50 / 128.0f, rv = 2 / 64.0f, ru2 = 70 / 128.0f, rv2 = 12 / 64.0f;
    const float rotated[8] = {ru2, rv2, ru2, rv, ru, rv2, ru, rv};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(arm.uvs[i], rotated[i]) << i;
}

// With scale y 3 the parent's matrix is (0, -3, 2, 0), and each mode keeps only some of its turn,
// scale and mirroring. The rows with -3 tell the last two modes apart: "noScale" keeps the
// mirroring and gives b = 1, "noScaleOrReflection" drops it and gives -1.
TEST(SkeletonPose, TransformModesInheritPartsOfTheParent) {
    struct Row {
        float parentScaleY;
        const char* mode;
        float a, b, c, d;
    };
    // Parent turned 90 with scale (2, sy); a child with no turn or scale of its own.
    const Row table[] = {
        {3, "normal", 0, -3, 2, 0},
        {3, "onlyTranslation", 1, 0, 0, 1},
        {3, "noRotationOrReflection", 2, 0, 0, 3},
        {3, "noScale", 0, -1, 1, 0},
        {3, "noScaleOrReflection", 0, -1, 1, 0},
        {-3, "normal", 0, 3, 2, 0},
        {-3, "noRotationOrReflection", 2, 0, 0, 3},
        {-3, "noScale", 0, 1, 1, 0},
        {-3, "noScaleOrReflection", 0, -1, 1, 0},
    };
    for (const auto& row : table) {
        std::string text = R"({"bones": [{"name": "root"},
            {"name": "parent", "parent": "root", "rotation": 90, "scaleX": 2, "scaleY": )" +
                           std::to_string(row.parentScaleY) + R"(},
            {"name": "child", "parent": "parent", "x": 10, "transform": ")" +
                           row.mode + R"("}]})";
        std::string error;
        auto data = SkeletonJson::parse(text, nullptr, 1, &error);
        ASSERT_TRUE(data) << error;
        Skeleton s(data);
        const Bone& c = s.bones[2];
        // The mode affects only the child's axes. Its offset of 10 goes through the full parent
        // matrix in each row: 10 x 2 along an axis turned to point up, so (0, 20).
        EXPECT_NEAR(c.worldX, 0, 1e-4) << row.mode;
        EXPECT_NEAR(c.worldY, 20, 1e-4) << row.mode;
        EXPECT_NEAR(c.a, row.a, 1e-4) << row.mode << " " << row.parentScaleY;
        EXPECT_NEAR(c.b, row.b, 1e-4) << row.mode << " " << row.parentScaleY;
        EXPECT_NEAR(c.c, row.c, 1e-4) << row.mode << " " << row.parentScaleY;
        EXPECT_NEAR(c.d, row.d, 1e-4) << row.mode << " " << row.parentScaleY;
    }
}
