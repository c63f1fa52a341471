#pragma once
// A node that shows and plays a Spine skeleton (JSON 3.8 + text atlas; the subset is in
// SkeletonData.h).
//
// Origin: the skeleton's own origin (where the root bone's x = y = 0 lies) is the node's
// local (0, 0), so with the default anchor (0, 0) it sits exactly at the node's
// position; callers place the node at the centre of its parent to centre the figure
// there. The content size is the size of the setup pose's attachment bounds and the
// bounding box is those bounds (around the origin) in the parent's space. Node rotation,
// scale and setRotationY(180) (mirroring) apply about the origin.
//
// Time: the node steps its animation state by each scheduler dt (update is scheduled at
// creation and runs while the node is on stage); pause() stops its time and resume()
// restarts it. Drawing uses the node's world transform and displayed colour and
// opacity, so tints cascade from parents; slot blend modes map to premultiplied blend
// functions (normal ONE/ONE_MINUS_SRC_ALPHA, additive ONE/ONE, multiply
// DST_COLOR/ONE_MINUS_SRC_ALPHA, screen ONE/ONE_MINUS_SRC_COLOR).
//
// Only track 0 exists; calls naming another track log and do nothing. A missing or
// malformed file gives a node that draws nothing, with a log line.
//
//   auto s = SkeletonAnimation::create("monster/ball0.json", "monster/ball0.atlas", 1.0f);
//   s->setAnimation(0, "ball1_walking", true);
//   s->addAnimation(0, "ball1_attack", false);
//   s->setCompleteListener([](int track, int loopCount) { ... });
//   s->setEventListener([](int track, const SpineEvent& e) { e.name, e.intValue, ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/Skeleton.h"

namespace eng {

/// A fired event key: the event's name and the key's values (the event's defaults where
/// the key gives none) and the key's time in the animation.
using SpineEvent = skel::EventInfo;
using TrackEntryPtr = skel::TrackEntryPtr;

class SkeletonAnimation : public Node {
public:
    using StartListener = std::function<void(int trackIndex)>;
    using EndListener = std::function<void(int trackIndex)>;
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
    using EventListener = std::function<void(int trackIndex, const SpineEvent& event)>;

    /// Reads `jsonFile` and `atlasFile` (through FileUtils; page images through the
    /// texture cache, relative to the atlas's folder). Lengths are multiplied by `scale`.
    /// Nodes made from the same files share the parsed data (SkeletonCache).
    static RefPtr<SkeletonAnimation> create(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.0f);
    using Node::init;
    bool init(const std::string& jsonFile, const std::string& atlasFile, float scale);
    /// False when the files could not be read (the node then draws nothing).
    bool isLoaded() const { return skeleton_ != nullptr; }

    // --- animation (track 0) -------------------------------------------------------
    /// Replaces the current animation. Null, logged, for an unknown name (the current
    /// animation goes on) or another track.
    TrackEntryPtr setAnimation(int trackIndex, const std::string& name, bool loop);
    /// Queues behind the last queued (or current) animation; see AnimationState for `delay`.
    TrackEntryPtr addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int trackIndex = 0);
    TrackEntryPtr getCurrent(int trackIndex = 0) const;
    /// Name of the current animation, empty when none.
    std::string getCurrentAnimationName() const;
    bool isCurrentAnimationLooping() const;
    bool hasAnimation(const std::string& name) const;
    void setTimeScale(float scale);
    float getTimeScale() const;

    // --- listeners -------------------------------------------------------------------
    /// For every entry; called after the entry's own listener. Pass {} to remove.
    void setStartListener(StartListener fn);
    void setEndListener(EndListener fn);
    void setCompleteListener(CompleteListener fn);
    void setEventListener(EventListener fn);
    /// For one entry (as returned by setAnimation / addAnimation).
    void setTrackStartListener(const TrackEntryPtr& entry, StartListener fn);
    void setTrackEndListener(const TrackEntryPtr& entry, EndListener fn);
    void setTrackCompleteListener(const TrackEntryPtr& entry, CompleteListener fn);
    void setTrackEventListener(const TrackEntryPtr& entry, EventListener fn);

    // --- pose ------------------------------------------------------------------------
    /// Null when not loaded. World values are in the node's local space.
    skel::Skeleton* getSkeleton() const { return skeleton_.get(); }
    skel::AnimationState* getState() const { return state_.get(); }
    /// Setup-pose attachment bounds in the node's local space.
    Rect getSkeletonBounds() const { return setupBounds_; }

    // --- Node ------------------------------------------------------------------------
    void update(float dt) override;
    void draw(RenderContext& ctx) override;
    void pause() override;
    void resume() override;
    bool isAnimationPaused() const { return paused_; }
    /// Also drops every listener, so captures that hold owners are let go.
    void cleanup() override;
    Rect getBoundingBox() const override;
    const char* typeName() const override { return "SkeletonAnimation"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    SkeletonAnimation() = default;

private:
    struct Quad {
        int slot;
        TextureId texture;
        BlendFunc blend;
    };
    bool trackOk(int trackIndex, const char* what) const;
    void collectQuads(Renderer& renderer);
    void writeQuad(Vertex* out, const skel::Slot& slot) const;

    std::shared_ptr<const skel::SkeletonAsset> asset_;
    std::unique_ptr<skel::Skeleton> skeleton_;
    std::unique_ptr<skel::AnimationState> state_;
    Rect setupBounds_;
    bool paused_ = false;
    std::vector<Quad> quads_; ///< scratch for draw
};

} // namespace eng
