// Spine JSON skeletons (against a small fixed atlas): parse, pose, play every animation
// for two seconds and queue them behind each other.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {
// The body region is stored upright and untrimmed. The arm is rotated and trimmed, 1 x 1 out of an
// original 2 x 2 with an offset, so skeletons naming it reach those paths too.
const char* kAtlas = R"(
page.png
size: 2,2
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 1, 2
  orig: 1, 2
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 1, 0
  size: 1, 1
  orig: 2, 2
  offset: 1, 1
  index: -1
)";

// Parsed once per process and kept until exit, so the pointer handed to the skeleton parser stays
// valid across inputs.
const eng::skel::Atlas& atlas() {
    static eng::skel::Atlas a = [] {
        eng::skel::Atlas parsed;
        std::string error;
        parsed.parse(kAtlas, &error);
        return parsed;
    }();
    return a;
}
} // namespace

// Input the parser refuses ends the run early. After the looped playback, the queued animations
// advance by update alone, 20 * 0.25 = 5 seconds.
VORELUND_FUZZ_ENTRY {
    std::string error, notes;
    auto data_ = eng::skel::SkeletonJson::parse(std::string(reinterpret_cast<const char*>(data), size),
                                                &atlas(), 1.0f, &error, &notes);
    if (!data_) return 0;
    std::shared_ptr<const eng::skel::SkeletonData> shared = data_;
    eng::skel::Skeleton skeleton(shared);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    (void)skeleton.bounds();
    eng::skel::AnimationState state(shared);
    state.listeners.event = [](eng::skel::TrackEntry&, const eng::skel::EventInfo&) {};
    for (const auto& animation : shared->animations) {
        state.setAnimation(animation.name, true);
        // Steps 0 to 119 by 7 make 18 updates of 7/60 second, about 2.1 seconds in all.
        for (int step = 0; step < 120; step += 7) {
            state.update(7.0f / 60);
            state.apply(skeleton);
            // Applying changes the bones' local pose; world transforms must be recomputed from it
            // afterwards.
            skeleton.updateWorldTransform();
        }
    }
    for (const auto& animation : shared->animations) state.addAnimation(animation.name, false, 0);
    for (int step = 0; step < 20; ++step) state.update(0.25f);
    return 0;
}
