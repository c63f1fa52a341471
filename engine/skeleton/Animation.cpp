/*
 * Poses a skeleton from keyed timelines at a given time. Each timeline looks up its current key
 * with keyIndexAt; bone and colour timelines then ease towards the next key, while attachments and
 * draw order switch at the key. A timeline that has not reached its first key writes nothing, so
 * whatever the skeleton held before shows through.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace eng::skel {
namespace {

// Keyed rotations take the short way round, as the editor shows them; a half turn
// either way goes clockwise (to -180).
float wrapDegrees(float d) { return d - 360.0f * std::floor(d / 360.0f + 0.5f); }

// Eased fraction of the way from key i to key i + 1 at `time`.
float segmentFraction(const std::vector<float>& times, const std::vector<Curve>& curves, int i, float time) {
    float t0 = times[size_t(i)], t1 = times[size_t(i) + 1];
    float p = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
    return curves[size_t(i)].apply(std::clamp(p, 0.0f, 1.0f));
}

} // namespace

// Needs ascending times. With keys at 0, 0.5 and 1, a time of 0.5 finds the key at 1 and returns 2
// - 1 = 1; an empty list gives -1.
int keyIndexAt(const std::vector<float>& times, float time) {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return int(it - times.begin()) - 1;
}

void Animation::apply(Skeleton& skeleton, float time) const {
    for (const auto& tl : boneTimelines) applyBone(tl, skeleton, time);
    for (const auto& tl : attachmentTimelines) {
        int i = keyIndexAt(tl.times, time);
        if (i >= 0) skeleton.slots[size_t(tl.slot)].attachment = tl.attachments[size_t(i)];
    }
    for (const auto& tl : colorTimelines) applyColor(tl, skeleton, time);
    applyDrawOrder(skeleton, time);
}

void Animation::applyBone(const BoneTimeline& tl, Skeleton& skeleton, float time) {
    int i = keyIndexAt(tl.times, time);
    if (i < 0) return;
    const float* v = &tl.values[size_t(i) * 2];
    float x = v[0], y = v[1];
    // The last key has no successor, so reading v[2] there would run past the values.
    if (size_t(i) + 1 < tl.times.size()) {
        float p = segmentFraction(tl.times, tl.curves, i, time);
        if (tl.kind == BoneTimeline::Kind::Rotate) {
            // From 170 to -170 the difference of -340 wraps to 20, so halfway gives 180 and not 0.
            x += wrapDegrees(v[2] - v[0]) * p;
        } else {
            x += (v[2] - v[0]) * p;
            y += (v[3] - v[1]) * p;
        }
    }
    Bone& bone = skeleton.bones[size_t(tl.bone)];
    const BoneData& setup = *bone.data;
    switch (tl.kind) {
    // Keys are relative to the setup pose: rotation, translation and shear add to it, scale
    // multiplies it, so a scale key of 1 changes nothing.
    case BoneTimeline::Kind::Rotate: bone.rotation = setup.rotation + x; break;
    case BoneTimeline::Kind::Translate:
        bone.x = setup.x + x;
        bone.y = setup.y + y;
        break;
    case BoneTimeline::Kind::Scale:
        bone.scaleX = setup.scaleX * x;
        bone.scaleY = setup.scaleY * y;
        break;
    case BoneTimeline::Kind::Shear:
        bone.shearX = setup.shearX + x;
        bone.shearY = setup.shearY + y;
        break;
    }
}

void Animation::applyColor(const ColorTimeline& tl, Skeleton& skeleton, float time) {
    int i = keyIndexAt(tl.times, time);
    if (i < 0) return;
    Color4F c = tl.colors[size_t(i)];
    if (size_t(i) + 1 < tl.times.size()) {
        float p = segmentFraction(tl.times, tl.curves, i, time);
        const Color4F& n = tl.colors[size_t(i) + 1];
        c = {c.r + (n.r - c.r) * p, c.g + (n.g - c.g) * p, c.b + (n.b - c.b) * p, c.a + (n.a - c.a) * p};
    }
    // Replaces the slot's colour outright; unlike bone keys it is not combined with the setup
    // value.
    skeleton.slots[size_t(tl.slot)].color = c;
}

void Animation::applyDrawOrder(Skeleton& skeleton, float time) const {
    int i = keyIndexAt(drawOrder.times, time);
    if (i < 0) return;
    const auto& order = drawOrder.orders[size_t(i)];
    if (!order.empty()) skeleton.drawOrder = order;
}

} // namespace eng::skel
