#pragma once
// One skeleton animation as keyed timelines: bone rotate/translate/scale, slot colour
// and attachment swaps, and events. Values are in design units; the rig scales them.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "units/UnitColor.h"

namespace assetgen::units {

/// Interpolation from a key to the next one.
enum class Ease { Linear, Smooth, In, Out, Stepped };

struct AngleKey {
    double t, angle;
    Ease ease = Ease::Smooth;
};
struct VecKey {
    double t, x, y;
    Ease ease = Ease::Smooth;
};
struct ColorKey {
    double t;
    UnitColor color;
    Ease ease = Ease::Linear;
};
struct SwapKey {
    double t;
    std::string attachment; ///< empty hides the slot
};
struct EventKey {
    double t;
    std::string name;
};

struct BoneTrack {
    std::string bone;
    std::vector<AngleKey> rotate;
    std::vector<VecKey> translate, scale;
};
struct SlotTrack {
    std::string slot;
    std::vector<ColorKey> color;
    std::vector<SwapKey> attachment;
};

class RigAnimation {
public:
    explicit RigAnimation(std::string name) : name_(std::move(name)) {}

    RigAnimation& rotate(const std::string& bone, std::vector<AngleKey> keys);
    RigAnimation& translate(const std::string& bone, std::vector<VecKey> keys);
    RigAnimation& scale(const std::string& bone, std::vector<VecKey> keys);
    RigAnimation& color(const std::string& slot, std::vector<ColorKey> keys);
    RigAnimation& attachment(const std::string& slot, std::vector<SwapKey> keys);
    RigAnimation& event(double t, const std::string& name);

    const std::string& name() const { return name_; }
    void rename(std::string name) { name_ = std::move(name); }
    double duration() const;
    const std::vector<BoneTrack>& bones() const { return bones_; }
    const std::vector<SlotTrack>& slots() const { return slots_; }
    const std::vector<EventKey>& events() const { return events_; }

    /// Spine JSON of the animation; translations are multiplied by unitScale.
    nlohmann::ordered_json toJson(double unitScale) const;

private:
    BoneTrack& boneTrack(const std::string& bone);
    SlotTrack& slotTrack(const std::string& slot);

    std::string name_;
    std::vector<BoneTrack> bones_;
    std::vector<SlotTrack> slots_;
    std::vector<EventKey> events_;
};

/// Rounds a value for stable, short JSON numbers.
double rounded(double v, double step = 0.01);
/// Progress of an eased key interval at linear fraction x (0..1).
double easeAt(Ease ease, double x);

} // namespace assetgen::units
