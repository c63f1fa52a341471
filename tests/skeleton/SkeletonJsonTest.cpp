/*
 * Checks what the parser makes of skeleton text, from complete files to broken ones. The first two
 * tests read the shared fixture at scale 2, so lengths can be told from unscaled values; the
 * others pass short texts straight to the parser with no atlas. A text that cannot be used gives
 * no data and a filled error string. Parts that are merely unsupported or mistyped are dropped or
 * replaced by defaults, and the data is still returned, with notes on what was skipped.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "engine/skeleton/SkeletonData.h"

using namespace eng::skel;

TEST(SkeletonJson, ReadsBonesSlotsSkinAndEvents) {
    auto data = fixtures::skeletonData(2.0f);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "3.8.99");
    EXPECT_FLOAT_EQ(data->height, 240);
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents, slot bones and shown attachments are stored as indices. Scaling touches lengths and
    // positions but not angles: at scale 1 this bone is 50 long at y 10, and its rotation is 90 at
    // either scale.
    const BoneData& body = data->bones[1];
    EXPECT_EQ(body.parent, 0);
    EXPECT_FLOAT_EQ(body.length, 100);
    EXPECT_FLOAT_EQ(body.y, 20);
    EXPECT_FLOAT_EQ(body.rotation, 90);
    EXPECT_FLOAT_EQ(data->bones[2].x, 100);
    ASSERT_EQ(data->slots.size(), 3u);
    const SlotData& arm = data->slots[1];
    EXPECT_EQ(arm.bone, 2);
    EXPECT_EQ(arm.blend, BlendMode::Additive);
    EXPECT_NEAR(arm.color.r, 1, 1e-6);
    EXPECT_NEAR(arm.color.g, 0, 1e-6);
    EXPECT_NEAR(arm.color.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(arm.attachments.size(), 2u);
    EXPECT_EQ(arm.attachments[size_t(arm.attachment)].name, "arm");
    // An attachment's name and its atlas region are separate: "arm2" draws the region "body".
    EXPECT_EQ(arm.attachments[size_t(arm.findAttachment("arm2"))].path, "body");
    // -1 means the slot shows nothing, so the index has to be tested before it is used.
    EXPECT_EQ(data->slots[2].attachment, -1);
    ASSERT_EQ(data->events.size(), 2u);
    const EventData& hit = data->events[size_t(data->findEvent("hit"))];
    EXPECT_EQ(hit.intValue, 3);
    EXPECT_FLOAT_EQ(hit.floatValue, 0.5f);
    EXPECT_EQ(hit.stringValue, "bang");
}

TEST(SkeletonJson, AnimationsKeepKeysCurvesAndDurations) {
    auto data = fixtures::skeletonData(2.0f);
    ASSERT_TRUE(data);
    const Animation* hop = data->findAnimation("hop");
    ASSERT_NE(hop, nullptr);
    EXPECT_FLOAT_EQ(hop->duration, 0.5f);
    ASSERT_EQ(hop->boneTimelines.size(), 1u);
    EXPECT_EQ(hop->boneTimelines[0].curves[0].type, Curve::Type::Stepped);
    // Values lie flat, x and y for each key, so index 2 is the x of the second key: 30 in the
    // file, 60 at scale 2.
    EXPECT_FLOAT_EQ(hop->boneTimelines[0].values[2], 60); // translation is scaled
    const Animation* ease = data->findAnimation("ease");
    ASSERT_NE(ease, nullptr);
    // Without this flag the loop would pass even if no rotate timeline had been read.
    bool sawBezier = false;
    for (const auto& tl : ease->boneTimelines) {
        if (tl.kind != BoneTimeline::Kind::Rotate) continue;
        const Curve& c = tl.curves[0];
        EXPECT_EQ(c.type, Curve::Type::Bezier);
        EXPECT_FLOAT_EQ(c.cx1, 0.25f);
        EXPECT_FLOAT_EQ(c.cy1, 0.1f);
        EXPECT_FLOAT_EQ(c.cx2, 0.25f);
        EXPECT_FLOAT_EQ(c.cy2, 1);
        sawBezier = true;
    }
    EXPECT_TRUE(sawBezier);
    const Animation* attack = data->findAnimation("attack");
    ASSERT_EQ(attack->events.size(), 2u);
    EXPECT_EQ(attack->events[0].intValue, 3); // defaults from the event
    EXPECT_EQ(attack->events[1].intValue, 7);
    EXPECT_EQ(attack->events[1].stringValue, "late");
    const Animation* swap = data->findAnimation("swap");
    ASSERT_EQ(swap->drawOrder.orders.size(), 1u);
    // Slot indices from back to front: arm, hat, then body on top.
    EXPECT_EQ(swap->drawOrder.orders[0], (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
}

// Covers two layouts the fixture test does not: the curve as an array of four numbers, and skins
// as an object keyed by name. Only the skin "other" is expected in the notes.
TEST(SkeletonJson, OlderCurveArraysAndSkinObjects) {
    const char* text =
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": {"default": {"s": {"a": {"width": 4, "height": 4}}}, "other": {}},
      "animations": {"x": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": [0.1, 0.2, 0.3, 0.4]},
                                                          {"time": 2, "angle": 10}]}}}}})";
    std::string error, notes;
    auto data = SkeletonJson::parse(text, nullptr, 1, &error, &notes);
    ASSERT_TRUE(data) << error;
    // The attachment is kept although there is no atlas to find its region in.
    EXPECT_EQ(data->slots[0].attachment, 0);
    const Curve& c = data->animations[0].boneTimelines[0].curves[0];
    EXPECT_EQ(c.type, Curve::Type::Bezier);
    EXPECT_FLOAT_EQ(c.cy2, 0.4f);
    // The duration is the time of the last key.
    EXPECT_FLOAT_EQ(data->animations[0].duration, 2);
    EXPECT_NE(notes.find("skin other"), std::string::npos) << notes;
}

// Each unsupported part is dropped on its own while the rest of the skeleton loads. The slot names
// the mesh "m" as its attachment, and since no mesh is created it ends up empty with -1.
TEST(SkeletonJson, UnsupportedContentIsSkippedWithANote) {
    const char* text = R"({"bones": [{"name": "root", "transform": "sideways"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "ik": [{"name": "k"}],
      "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "uvs": []}},
                                                    "ghost": {"a": {}}}}],
      "animations": {"x": {"bones": {"nobody": {"rotate": [{"angle": 1}]}},
                           "slots": {"s": {"twoColor": [{}]}},
                           "deform": {},
                           "events": [{"time": 1, "name": "undeclared"}]}}})";
    std::string error, notes;
    auto data = SkeletonJson::parse(text, nullptr, 1, &error, &notes);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->slots[0].attachment, -1);
    EXPECT_TRUE(data->animations[0].events.empty());
    // The notes are one string searched for these phrases, so rewording a note in the parser
    // breaks this test.
    for (const char* what : {"mesh attachments", "ik constraints", "transform mode sideways",
                             "timelines of unknown bones", "slot timeline twoColor", "deform timelines",
                             "keys of unknown events", "skin entries of unknown slots"})
        EXPECT_NE(notes.find(what), std::string::npos) << what << " in " << notes;
}

// The rows run from text that is not JSON, through a wrong root or a missing or mistyped bone
// list, to bad references: a bone without a name, a parent listed after its child, a slot on an
// unknown bone.
TEST(SkeletonJson, MalformedInputGivesAnErrorNotACrash) {
    const char* table[] = {
        "",
        "{",
        "[1, 2]",
        "{}",
        R"({"bones": 5})",
        R"({"bones": [{"parent": "root"}]})",
        R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobody"}]})",
    };
    for (const char* text : table) {
        // Declared inside the loop so that a message from an earlier row cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(SkeletonJson::parse(text, nullptr, 1, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A wrong type costs only the value or entry it sits in. The animation "bad" and the translate
// timeline given as an object disappear, which leaves one animation with one timeline, the scale.
TEST(SkeletonJson, WrongValueTypesFallBackToDefaults) {
    const char* text = R"({"bones": [{"name": "root", "x": "far", "scaleX": null, "rotation": [1]}],
      "slots": [{"name": "s", "bone": "root", "color": 7, "blend": "weird"}],
      "skins": [{"name": "default", "attachments": {"s": {"a": {"width": "wide"}}}}],
      "events": {"e": 3},
      "animations": {"bad": 1, "x": {"bones": {"root": {"translate": {"x": 1}, "scale": [{"time": "now"}, 5]}},
                                     "drawOrder": [{"offsets": [{"slot": "s", "offset": 9}]}]}}})";
    std::string error, notes;
    auto data = SkeletonJson::parse(text, nullptr, 1, &error, &notes);
    ASSERT_TRUE(data) << error;
    EXPECT_FLOAT_EQ(data->bones[0].x, 0);
    EXPECT_FLOAT_EQ(data->bones[0].scaleX, 1);
    EXPECT_EQ(data->slots[0].blend, BlendMode::Normal);
    EXPECT_FLOAT_EQ(data->slots[0].color.a, 1);
    ASSERT_EQ(data->animations.size(), 1u);
    ASSERT_EQ(data->animations[0].boneTimelines.size(), 1u);
    EXPECT_FLOAT_EQ(data->animations[0].boneTimelines[0].values[0], 1); // scale default
    // With a single slot an offset of 9 points past the end, so the key stays but its order is
    // empty.
    EXPECT_TRUE(data->animations[0].drawOrder.orders[0].empty());       // offset out of range
    EXPECT_NE(notes.find("invalid draw-order keys"), std::string::npos) << notes;
}
