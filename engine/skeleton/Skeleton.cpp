/*
 * Holds the current pose of one skeleton and computes where its bones and regions lie in skeleton
 * space. The setup methods copy local values from the shared data, callers may then change them,
 * and updateWorldTransform turns them into matrices. regionCorners and bounds read those matrices,
 * so they show the pose as of the last updateWorldTransform, not later edits to local values.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numeric>

namespace eng::skel {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

} // namespace

// Takes the direction of the world x axis (a, c), so the result lies in -180 to 180 and includes
// the turn inherited from parents.
float Bone::worldRotationX() const { return std::atan2(c, a) / kDegToRad; }

const RegionAttachment* Slot::region() const {
    // Covers both -1 for no attachment and an index past the end of the list.
    if (attachment < 0 || size_t(attachment) >= data->attachments.size()) return nullptr;
    return &data->attachments[size_t(attachment)];
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones.resize(data_->bones.size());
    // These raw pointers stay valid because data_ shares ownership of the data they point into.
    for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &data_->bones[i];
    slots.resize(data_->slots.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setColorsToSetupPose();
    setAttachmentsToSetupPose();
    setDrawOrderToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones) {
        const BoneData& s = *b.data;
        b.x = s.x;
        b.y = s.y;
        b.rotation = s.rotation;
        b.scaleX = s.scaleX;
        b.scaleY = s.scaleY;
        b.shearX = s.shearX;
        b.shearY = s.shearY;
    }
}

void Skeleton::setColorsToSetupPose() {
    for (auto& s : slots) s.color = s.data->color;
}

void Skeleton::setAttachmentsToSetupPose() {
    for (auto& s : slots) s.attachment = s.data->attachment;
}

void Skeleton::setDrawOrderToSetupPose() {
    // Slot i is drawn at place i; the resize also restores a list whose length was changed.
    drawOrder.resize(slots.size());
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
}

namespace {

// The part of a parent's matrix a child's axes inherit under `mode` (its position always
// goes through the whole matrix). Turn is the direction of the parent's x axis;
// mirroring is a negative determinant.
void inheritedAxes(TransformMode mode, const Bone& p, float& a, float& b, float& c, float& d) {
    a = p.a;
    b = p.b;
    c = p.c;
    d = p.d;
    if (mode == TransformMode::Normal) return;
    // Length of the parent's world x axis, i.e. its scale along x with all ancestors included.
    float len = std::sqrt(p.a * p.a + p.c * p.c);
    float det = p.a * p.d - p.b * p.c;
    switch (mode) {
    case TransformMode::OnlyTranslation:
        a = 1;
        b = 0;
        c = 0;
        d = 1;
        break;
    case TransformMode::NoRotationOrReflection:
        a = len;
        b = 0;
        c = 0;
        // Area divided by base gives the y extent at right angles to the x axis, so shear drops
        // out. A parent turned 90 degrees with scales 2 and 3 has len 2 and det 6, giving the axes
        // (2, 0) and (0, 3). A collapsed x axis gives 0 instead of a division by zero.
        d = len > 1e-6f ? std::fabs(det) / len : 0;
        break;
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // A parent x axis shrunk to nothing has no direction, so the child is treated as if the
        // parent were not turned.
        float cs = len > 1e-6f ? p.a / len : 1, sn = len > 1e-6f ? p.c / len : 0;
        // NoScale keeps the parent's mirroring by reversing the y axis: parent scales 2 and -3
        // without rotation give (1, 0) and (0, -1).
        float flip = mode == TransformMode::NoScale && det < 0 ? -1.0f : 1.0f;
        a = cs;
        b = -sn * flip;
        c = sn;
        d = cs * flip;
        break;
    }
    case TransformMode::Normal: break;
    }
}

} // namespace

// The local matrix has its x axis at rotation + shearX and its y axis at
// rotation + 90 + shearY, each scaled; a child's world matrix is (the inherited part of)
// its parent's times that.
void Skeleton::updateWorldTransform() {
    for (auto& b : bones) {
        float rx = (b.rotation + b.shearX) * kDegToRad, ry = (b.rotation + 90 + b.shearY) * kDegToRad;
        float la = std::cos(rx) * b.scaleX, lb = std::cos(ry) * b.scaleY;
        float lc = std::sin(rx) * b.scaleX, ld = std::sin(ry) * b.scaleY;
        if (b.data->parent < 0) {
            b.a = la;
            b.b = lb;
            b.c = lc;
            b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
            continue;
        }
        // The parent's matrix was already renewed earlier in this same pass; a child stored before
        // its parent would pick up the previous pose.
        const Bone& p = bones[size_t(b.data->parent)];
        // With an unscaled parent turned 90 degrees, a child at x = 10 ends up 10 above the
        // parent's origin.
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        float pa, pb, pc, pd;
        inheritedAxes(b.data->transform, p, pa, pb, pc, pd);
        b.a = pa * la + pb * lc;
        b.b = pa * lb + pb * ld;
        b.c = pc * la + pd * lc;
        b.d = pc * lb + pd * ld;
    }
}

bool Skeleton::regionCorners(const Slot& slot, Vec2 out[4]) const {
    const RegionAttachment* r = slot.region();
    // Leaves out untouched, so callers must test the result before reading the corners.
    if (!r) return false;
    const Bone& b = bones[size_t(slot.data->bone)];
    for (int i = 0; i < 4; ++i) {
        float ox = r->offset[i * 2], oy = r->offset[i * 2 + 1];
        out[i] = {b.a * ox + b.b * oy + b.worldX, b.c * ox + b.d * oy + b.worldY};
    }
    return true;
}

Rect Skeleton::bounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Visits slots rather than drawOrder, and colour plays no part: a fully transparent region
    // still widens the box.
    for (const auto& s : slots) {
        Vec2 q[4];
        if (!regionCorners(s, q)) continue;
        for (const auto& p : q) {
            // Starting from the first corner keeps the origin out of the box when no region
            // reaches it.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

} // namespace eng::skel
