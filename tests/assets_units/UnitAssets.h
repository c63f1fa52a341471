#pragma once
// Reading the generated unit assets and sampling skeleton poses for the tests.
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace unit_assets {

inline std::string assetPath(const std::string& relative) {
    return std::string(VORELUND_ASSET_ROOT) + "/hd_yingyu/cn/" + relative;
}

inline std::string readText(const std::string& relative) {
    std::ifstream in(assetPath(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline eng::Image readImage(const std::string& relative) {
    const std::string bytes = readText(relative);
    return eng::ImageDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), relative);
}

/// A skeleton file pair: "monster/ball0" reads monster/ball0.json with monster/ball0.atlas.
struct Loaded {
    eng::skel::Atlas atlas;
    std::shared_ptr<eng::skel::SkeletonData> data;
    std::string error, notes;
};

inline std::unique_ptr<Loaded> load(const std::string& stem) {
    auto out = std::make_unique<Loaded>();
    if (!out->atlas.parse(readText(stem + ".atlas"), &out->error)) return out;
    out->data =
        eng::skel::SkeletonJson::parse(readText(stem + ".json"), &out->atlas, 1.0f, &out->error, &out->notes);
    return out;
}

/// World transforms of every bone, then slot attachment and alpha, as one vector.
inline std::vector<float> poseAt(const std::shared_ptr<eng::skel::SkeletonData>& data,
                                 const std::string& animation, float t) {
    eng::skel::Skeleton sk(data);
    sk.setToSetupPose();
    if (const auto* a = data->findAnimation(animation)) a->apply(sk, t);
    sk.updateWorldTransform();
    std::vector<float> v;
    for (auto& b : sk.bones) v.insert(v.end(), {b.worldX, b.worldY, b.a * 10, b.b * 10, b.c * 10, b.d * 10});
    for (auto& s : sk.slots) v.insert(v.end(), {float(s.attachment) * 100, s.color.a * 10});
    return v;
}

inline float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

/// Bounds of the shown regions at time t of an animation ("" = setup pose).
inline eng::Rect boundsAt(const std::shared_ptr<eng::skel::SkeletonData>& data, const std::string& animation,
                          float t) {
    eng::skel::Skeleton sk(data);
    sk.setToSetupPose();
    if (const auto* a = data->findAnimation(animation)) a->apply(sk, t);
    sk.updateWorldTransform();
    return sk.bounds();
}

/// Names of the attachments shown at time t of an animation.
inline std::vector<std::string> shownAt(const std::shared_ptr<eng::skel::SkeletonData>& data,
                                        const std::string& animation, float t) {
    eng::skel::Skeleton sk(data);
    sk.setToSetupPose();
    if (const auto* a = data->findAnimation(animation)) a->apply(sk, t);
    std::vector<std::string> names;
    for (auto& s : sk.slots)
        if (const auto* r = s.region()) names.push_back(r->name);
    return names;
}

} // namespace unit_assets
