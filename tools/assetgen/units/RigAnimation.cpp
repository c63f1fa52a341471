/*
 * Collects keyed tracks per bone and slot and turns them into the animation part of Spine JSON.
 * The setters find or create a track by name and replace one key list in it; toJson() writes what
 * was stored and leaves empty lists out. Key lists keep the caller's order, and RigPoser's
 * sampling counts on ascending times. One table of Bezier curves serves both the export and
 * easeAt(), so skeletons and previews ease alike.
 */
#include "units/RigAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen::units {
namespace {
using Json = nlohmann::ordered_json;

// Inner control points (c1, c2) and (c3, c4) of a cubic from (0, 0) to (1, 1), with time across
// and progress up.
struct Bezier {
    double c1, c2, c3, c4;
};
Bezier bezierOf(Ease e) {
    switch (e) {
    case Ease::In: return {0.55, 0, 1, 1};
    case Ease::Out: return {0, 0, 0.45, 1};
    default: return {0.25, 0, 0.75, 1};
    }
}

// One coordinate of the cubic at parameter s. The ends are fixed at 0 and 1, so the start point's
// term drops out.
double bezier1(double s, double a, double b) {
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

// Spine keeps the curve of the interval that starts at this key on the key itself.
void putCurve(Json& key, Ease e) {
    // Spine reads a key without a curve as linear.
    if (e == Ease::Linear) return;
    if (e == Ease::Stepped) {
        key["curve"] = "stepped";
        return;
    }
    const Bezier b = bezierOf(e);
    key["curve"] = b.c1;
    key["c2"] = b.c2;
    key["c3"] = b.c3;
    key["c4"] = b.c4;
}

std::string hexColor(const UnitColor& c) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", c.rgba());
    return buf;
}

double timeOf(double t) { return rounded(t, 0.0001); }
} // namespace

double rounded(double v, double step) {
    // Dividing by a whole number gives the double closest to the short decimal: 1.237 at step 0.01
    // becomes 124 / 100 = 1.24. So step has to be one over a whole number.
    const double inv = std::round(1 / step);
    const double r = std::round(v * inv) / inv;
    return r == 0 ? 0.0 : r; // no "-0" in the text
}

// Solves the curve's time coordinate for x by bisection, then reads the progress at the same
// parameter. That needs c1 and c3 within 0..1, so that time never runs backwards. With Ease::In, x
// = 0.70625 gives s = 0.5 and a progress of 0.5.
double easeAt(Ease ease, double x) {
    x = std::clamp(x, 0.0, 1.0);
    if (ease == Ease::Linear) return x;
    // Holds the old value even at x = 1; the next key brings the new one.
    if (ease == Ease::Stepped) return 0;
    const Bezier b = bezierOf(ease);
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier1(mid, b.c1, b.c3) < x ? lo : hi) = mid;
    }
    return bezier1((lo + hi) / 2, b.c2, b.c4);
}

// The reference points into the vector and may dangle once another track is added, so the setters
// use it at once.
BoneTrack& RigAnimation::boneTrack(const std::string& bone) {
    for (auto& t : bones_)
        if (t.bone == bone) return t;
    bones_.push_back({bone, {}, {}, {}});
    return bones_.back();
}

SlotTrack& RigAnimation::slotTrack(const std::string& slot) {
    for (auto& t : slots_)
        if (t.slot == slot) return t;
    slots_.push_back({slot, {}, {}});
    return slots_.back();
}

// Replaces earlier rotate keys of this bone. RigPoser adds the angles to the setup rotation.
RigAnimation& RigAnimation::rotate(const std::string& bone, std::vector<AngleKey> keys) {
    boneTrack(bone).rotate = std::move(keys);
    return *this;
}
RigAnimation& RigAnimation::translate(const std::string& bone, std::vector<VecKey> keys) {
    boneTrack(bone).translate = std::move(keys);
    return *this;
}
RigAnimation& RigAnimation::scale(const std::string& bone, std::vector<VecKey> keys) {
    boneTrack(bone).scale = std::move(keys);
    return *this;
}
RigAnimation& RigAnimation::color(const std::string& slot, std::vector<ColorKey> keys) {
    slotTrack(slot).color = std::move(keys);
    return *this;
}
RigAnimation& RigAnimation::attachment(const std::string& slot, std::vector<SwapKey> keys) {
    slotTrack(slot).attachment = std::move(keys);
    return *this;
}
RigAnimation& RigAnimation::event(double t, const std::string& name) {
    events_.push_back({t, name});
    // Events may be added in any order; those at the same time keep the order in which they came.
    std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return *this;
}

double RigAnimation::duration() const {
    double d = 0;
    for (auto& b : bones_) {
        for (auto& k : b.rotate) d = std::max(d, k.t);
        for (auto& k : b.translate) d = std::max(d, k.t);
        for (auto& k : b.scale) d = std::max(d, k.t);
    }
    for (auto& s : slots_) {
        for (auto& k : s.color) d = std::max(d, k.t);
        for (auto& k : s.attachment) d = std::max(d, k.t);
    }
    for (auto& e : events_) d = std::max(d, e.t);
    return d;
}

Json RigAnimation::toJson(double unitScale) const {
    Json anim = Json::object();
    Json slots = Json::object();
    for (auto& s : slots_) {
        Json js = Json::object();
        if (!s.attachment.empty()) {
            Json keys = Json::array();
            for (auto& k : s.attachment) {
                Json key;
                key["time"] = timeOf(k.t);
                // Spine JSON hides a slot with a null name.
                key["name"] = k.attachment.empty() ? Json(nullptr) : Json(k.attachment);
                keys.push_back(key);
            }
            js["attachment"] = keys;
        }
        if (!s.color.empty()) {
            Json keys = Json::array();
            for (auto& k : s.color) {
                Json key;
                key["time"] = timeOf(k.t);
                key["color"] = hexColor(k.color);
                putCurve(key, k.ease);
                keys.push_back(key);
            }
            js["color"] = keys;
        }
        slots[s.slot] = js;
    }
    if (!slots.empty()) anim["slots"] = slots;

    Json bones = Json::object();
    for (auto& b : bones_) {
        Json jb = Json::object();
        if (!b.rotate.empty()) {
            Json keys = Json::array();
            for (auto& k : b.rotate) {
                Json key;
                key["time"] = timeOf(k.t);
                key["angle"] = rounded(k.angle);
                putCurve(key, k.ease);
                keys.push_back(key);
            }
            jb["rotate"] = keys;
        }
        // Scale keys come with mul = 1 and keep three decimals, as a factor near 1 needs finer
        // steps than a distance: 1.0376 becomes 1.038, not 1.04.
        auto vecs = [&](const char* name, const std::vector<VecKey>& list, double mul) {
            if (list.empty()) return;
            Json keys = Json::array();
            for (auto& k : list) {
                Json key;
                key["time"] = timeOf(k.t);
                key["x"] = rounded(k.x * mul, mul == 1 ? 0.001 : 0.01);
                key["y"] = rounded(k.y * mul, mul == 1 ? 0.001 : 0.01);
                putCurve(key, k.ease);
                keys.push_back(key);
            }
            jb[name] = keys;
        };
        vecs("translate", b.translate, unitScale);
        vecs("scale", b.scale, 1);
        bones[b.bone] = jb;
    }
    if (!bones.empty()) anim["bones"] = bones;

    if (!events_.empty()) {
        Json keys = Json::array();
        for (auto& e : events_) {
            Json key;
            key["time"] = timeOf(e.t);
            key["name"] = e.name;
            keys.push_back(key);
        }
        anim["events"] = keys;
    }
    return anim;
}

} // namespace assetgen::units
