#pragma once
// A posable instance of SkeletonData: local bone values, their world transforms in
// skeleton space (y up, origin at the skeleton root's origin), slot colours, attachments
// and the draw order.
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng::skel {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    /// World transform: (wx, wy) = (a*x + b*y + worldX, c*x + d*y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    /// The bone's rotation in skeleton space, degrees counter-clockwise.
    float worldRotationX() const;
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    int attachment = -1; ///< index into data->attachments, -1 for none
    const RegionAttachment* region() const;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    /// Bones, slot colours, attachments and the draw order back to the setup pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setColorsToSetupPose();
    void setAttachmentsToSetupPose();
    void setDrawOrderToSetupPose();
    /// Bones are stored parents first, so one pass computes every world transform.
    void updateWorldTransform();

    /// World (skeleton-space) corners of a slot's region in the order bottom-left,
    /// bottom-right, top-left, top-right. False when the slot shows nothing.
    bool regionCorners(const Slot& slot, Vec2 out[4]) const;
    /// Axis-aligned hull of every shown region in the current world pose; empty when none.
    Rect bounds() const;

    int findBone(const std::string& name) const { return data_->findBone(name); }

    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int> drawOrder; ///< slot indices, back to front

private:
    std::shared_ptr<const SkeletonData> data_;
};

} // namespace eng::skel
