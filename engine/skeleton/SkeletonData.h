#pragma once
// Setup-pose data of a skeleton read from a Spine JSON export (format version 3.8).
//
// Supported subset
// - "skeleton": metadata (spine version, hash, x, y, width, height) is read and kept.
// - "bones": name, parent, length, x, y, rotation, scaleX, scaleY, shearX, shearY and
//   transform modes: "normal" (the parent's whole matrix), "onlyTranslation" (the
//   parent's position only), "noRotationOrReflection" (the parent's axis lengths, not
//   its turn or mirroring), "noScale" (the parent's turn and mirroring, unit axes) and
//   "noScaleOrReflection" (the parent's turn only). The child is always placed by the
//   parent's whole matrix. Parents must come before their children, as the exporter
//   writes them.
// - "slots": name, bone, color (rrggbbaa), attachment, blend (normal, additive,
//   multiply, screen). "dark" (two-colour tint) is ignored.
// - "skins": the skin named "default" only, in the 3.8 array form or the older object
//   form. Region attachments (type missing or "region"): name, path, x, y, rotation,
//   scaleX, scaleY, width, height, color. Meshes, linked meshes, bounding boxes, paths,
//   points and clipping attachments are skipped (one log line per file).
// - "events": name with int, float and string values (audio fields are ignored).
// - "animations": bone timelines rotate (angle), translate, scale and shear; slot
//   timelines attachment and color; the drawOrder timeline; the events timeline. Keys take
//   linear (default), "stepped" or Bézier curves: 3.8 writes "curve": c1 with "c2", "c3",
//   "c4" (defaults 0, 1, 1); the older 4-number array form is read too.
//   Rotate keys turn the short way (differences are wrapped to [-180, 180]), so a full
//   turn needs at least three keys. twoColor, deform, ik, transform and path timelines
//   are skipped.
// - Not supported: IK, transform and path constraints, meshes and any skin but
//   "default", mixing (cross-fades) between animations, tracks other than 0.
//
// Units: skeleton space is y up with rotations counter-clockwise in degrees, as the
// format writes them; the load scale multiplies every length and position.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/Animation.h"

namespace eng::skel {

enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int parent = -1; ///< index in SkeletonData::bones, -1 for a root
    float length = 0, x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transform = TransformMode::Normal;
};

/// A region attachment with its quad precomputed in bone space.
struct RegionAttachment {
    std::string name; ///< key in the skin
    std::string path; ///< atlas region name (defaults to name)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    int page = -1;        ///< atlas page holding the region, -1 when the region is missing
    float offset[8] = {}; ///< bone-space corners: bottom-left, bottom-right, top-left, top-right (x, y)
    float uvs[8] = {};    ///< texture coordinates in the same corner order
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachmentName; ///< setup attachment, empty for none
    int attachment = -1;        ///< index into attachments, -1 for none
    BlendMode blend = BlendMode::Normal;
    std::vector<RegionAttachment> attachments; ///< this slot's default-skin regions
    int findAttachment(const std::string& name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonData {
    std::string version, hash;
    float x = 0, y = 0, width = 0, height = 0; ///< bounds the exporter wrote (scaled)
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
};

} // namespace eng::skel
