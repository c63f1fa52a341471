#pragma once
// One named animation: keyed timelines over bones, slots and the draw order, plus its
// event keys. Applying poses a skeleton at one animation time; events are collected
// separately by the animation state, which knows which stretch of time has passed.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/Curve.h"

namespace eng::skel {

class Skeleton;

/// Keys of one bone property. Each key's curve eases the segment towards the next key.
struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale, Shear };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<float> times;
    std::vector<float> values; ///< two per key (x, y); rotate keys use the first only
    std::vector<Curve> curves;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> attachments; ///< index into the slot's attachments, -1 for none
};

struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color4F> colors;
    std::vector<Curve> curves;
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders; ///< slot indices back to front; empty = setup order
};

struct EventKey {
    float time = 0;
    int event = 0; ///< index in SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;
    DrawOrderTimeline drawOrder;
    std::vector<EventKey> events; ///< sorted by time

    /// Poses `skeleton` (already in its setup pose) at `time` seconds into this animation.
    /// Before a timeline's first key the setup value stays; after its last key the last
    /// value holds.
    void apply(Skeleton& skeleton, float time) const;

private:
    static void applyBone(const BoneTimeline& tl, Skeleton& skeleton, float time);
    static void applyColor(const ColorTimeline& tl, Skeleton& skeleton, float time);
    void applyDrawOrder(Skeleton& skeleton, float time) const;
};

/// Index of the last key at or before `time`, -1 before the first key.
int keyIndexAt(const std::vector<float>& times, float time);

} // namespace eng::skel
