/*
 * Scene node that plays and draws one skeleton. init loads the shared asset and builds a Skeleton
 * and an AnimationState on the same data; each update advances the state and then poses the
 * skeleton, and draw turns the posed slots into batched quads. Playback calls and listeners are
 * passed on to the state or to a track entry. If the asset did not load, skeleton_ and state_ stay
 * null, and the methods here must keep checking for that.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {

// The factors expect premultiplied source colours, as writeQuad produces them; that is why
// Additive uses ONE for the source instead of its alpha.
BlendFunc blendFor(skel::BlendMode mode) {
    switch (mode) {
    case skel::BlendMode::Additive: return {blend::ONE, blend::ONE};
    // Gives source x destination + destination x (1 - alpha), so a fully transparent texel leaves
    // the background as it was.
    case skel::BlendMode::Multiply: return {blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA};
    // Gives s + d x (1 - s): 0.5 over 0.5 becomes 0.75, never above 1.
    case skel::BlendMode::Screen: return {blend::ONE, blend::ONE_MINUS_SRC_COLOR};
    case skel::BlendMode::Normal: break;
    }
    return BlendFunc::premultiplied();
}

// Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because
// converting an out-of-range float to a byte is undefined.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

RefPtr<SkeletonAnimation> SkeletonAnimation::create(const std::string& jsonFile, const std::string& atlasFile,
                                                    float scale) {
    RefPtr<SkeletonAnimation> node(new SkeletonAnimation());
    if (!node->init(jsonFile, atlasFile, scale)) return nullptr;
    return node;
}

// A file that cannot be read still gives a node (drawing nothing), so callers need no
// null check; the log says what went wrong.
bool SkeletonAnimation::init(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    if (!Node::init()) return false;
    scheduleUpdate();
    asset_ = skel::SkeletonCache::getInstance()->load(jsonFile, atlasFile, scale);
    if (!asset_) return true;
    // State and skeleton must share the same data object, since the state poses bones and slots
    // that belong to it.
    skeleton_ = std::make_unique<skel::Skeleton>(asset_->data);
    state_ = std::make_unique<skel::AnimationState>(asset_->data);
    // Taken while the skeleton still has the setup pose from its constructor. getBoundingBox uses
    // this rectangle from then on, so the box does not change with the animation.
    setupBounds_ = skeleton_->bounds();
    setContentSize(setupBounds_.size);
    return true;
}

// --- animation ----------------------------------------------------------------------

bool SkeletonAnimation::trackOk(int trackIndex, const char* what) const {
    // The track is tested before the state, so a wrong index is reported as such even on a node
    // whose skeleton did not load.
    if (trackIndex != 0) {
        log("skeleton: %s: only track 0 is supported (asked for %d)", what, trackIndex);
        return false;
    }
    if (!state_) {
        log("skeleton: %s: the skeleton did not load", what);
        return false;
    }
    return true;
}

// Null means a wrong track, a skeleton that did not load or an unknown name. The
// setTrack...Listener methods ignore a null entry, so the result can be passed straight on.
TrackEntryPtr SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (!trackOk(trackIndex, "setAnimation")) return nullptr;
    return state_->setAnimation(name, loop);
}

TrackEntryPtr SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop,
                                              float delay) {
    if (!trackOk(trackIndex, "addAnimation")) return nullptr;
    return state_->addAnimation(name, loop, delay);
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (trackOk(trackIndex, "clearTrack")) state_->clearTrack();
}

TrackEntryPtr SkeletonAnimation::getCurrent(int trackIndex) const {
    // Skips trackOk on purpose of being a plain query: a wrong track or missing state gives null
    // without a log line.
    return state_ && trackIndex == 0 ? state_->current() : nullptr;
}

std::string SkeletonAnimation::getCurrentAnimationName() const {
    auto e = getCurrent();
    return e ? e->name() : std::string();
}

bool SkeletonAnimation::isCurrentAnimationLooping() const {
    auto e = getCurrent();
    return e && e->loop;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return asset_ && asset_->data->findAnimation(name);
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}

// Without a state the setter has no effect and this reports 1.
float SkeletonAnimation::getTimeScale() const { return state_ ? state_->getTimeScale() : 1.0f; }

// --- listeners ----------------------------------------------------------------------
// The adapters capture only the caller's function, never this node.

namespace {

void setStart(skel::TrackListeners& l, SkeletonAnimation::StartListener fn) {
    // An empty fn must become an empty listener. Wrapped in the lambda it would look set, and
    // calling it would throw std::bad_function_call. The 0 passed on is the track index, the one
    // track there is. The three helpers below follow the same pattern.
    l.start = fn ? [fn](skel::TrackEntry&) { fn(0); } : std::function<void(skel::TrackEntry&)>();
}
void setEnd(skel::TrackListeners& l, SkeletonAnimation::EndListener fn) {
    l.end = fn ? [fn](skel::TrackEntry&) { fn(0); } : std::function<void(skel::TrackEntry&)>();
}
void setComplete(skel::TrackListeners& l, SkeletonAnimation::CompleteListener fn) {
    l.complete =
        fn ? [fn](skel::TrackEntry&, int n) { fn(0, n); } : std::function<void(skel::TrackEntry&, int)>();
}
void setEvent(skel::TrackListeners& l, SkeletonAnimation::EventListener fn) {
    l.event = fn ? [fn](skel::TrackEntry&, const SpineEvent& e) { fn(0, e); }
                 : std::function<void(skel::TrackEntry&, const SpineEvent&)>();
}

} // namespace

// State-wide listeners live in the state, so a call on a node whose skeleton did not load is
// dropped. Each call replaces the previous listener of its kind; a null function removes it.
void SkeletonAnimation::setStartListener(StartListener fn) {
    if (state_) setStart(state_->listeners, std::move(fn));
}
void SkeletonAnimation::setEndListener(EndListener fn) {
    if (state_) setEnd(state_->listeners, std::move(fn));
}
void SkeletonAnimation::setCompleteListener(CompleteListener fn) {
    if (state_) setComplete(state_->listeners, std::move(fn));
}
void SkeletonAnimation::setEventListener(EventListener fn) {
    if (state_) setEvent(state_->listeners, std::move(fn));
}

// Stored on the entry itself, so it applies to that one playback and not to later entries, even of
// the same animation.
void SkeletonAnimation::setTrackStartListener(const TrackEntryPtr& entry, StartListener fn) {
    if (entry) setStart(entry->listeners, std::move(fn));
}
void SkeletonAnimation::setTrackEndListener(const TrackEntryPtr& entry, EndListener fn) {
    if (entry) setEnd(entry->listeners, std::move(fn));
}
void SkeletonAnimation::setTrackCompleteListener(const TrackEntryPtr& entry, CompleteListener fn) {
    if (entry) setComplete(entry->listeners, std::move(fn));
}
void SkeletonAnimation::setTrackEventListener(const TrackEntryPtr& entry, EventListener fn) {
    if (entry) setEvent(entry->listeners, std::move(fn));
}

// --- time -----------------------------------------------------------------------------

// A listener may remove this node from its parent; the local reference keeps it alive
// until the pose is applied.
void SkeletonAnimation::update(float dt) {
    if (paused_ || !state_) return;
    RefPtr<SkeletonAnimation> self(this);
    // Listeners run inside this call, so the state and skeleton used on the next line must outlive
    // whatever they do.
    state_->update(dt);
    state_->apply(*skeleton_);
}

void SkeletonAnimation::pause() {
    // The node's own flag makes update return early even when it is called directly; resume has to
    // clear it as well as calling the base class.
    paused_ = true;
    Node::pause();
}

void SkeletonAnimation::resume() {
    paused_ = false;
    Node::resume();
}

void SkeletonAnimation::cleanup() {
    // A listener may hold a reference to an owner of this node, which would keep both alive.
    // Listeners have to be set again if the node is used after this.
    if (state_) state_->clearListeners();
    Node::cleanup();
}

// --- drawing ----------------------------------------------------------------------------

Rect SkeletonAnimation::getBoundingBox() const { return getNodeToParentTransform().applyRect(setupBounds_); }

void SkeletonAnimation::draw(RenderContext& ctx) {
    if (!skeleton_) return;
    collectQuads(ctx.renderer);
    // Consecutive quads sharing texture and blend go out in one reservation.
    for (size_t i = 0; i < quads_.size();) {
        // Runs are not merged across a different quad, because that would change the draw order:
        // textures A A B A A need three reservations, of 2, 1 and 2 quads.
        size_t j = i + 1;
        while (j < quads_.size() && quads_[j].texture == quads_[i].texture &&
               quads_[j].blend == quads_[i].blend)
            ++j;
        // The reservation must hold four vertices per quad; out moves on by four for each one
        // written.
        Vertex* out = ctx.renderer.reserveQuads(quads_[i].texture, quads_[i].blend, int(j - i));
        for (size_t k = i; k < j; ++k, out += 4) writeQuad(out, skeleton_->slots[size_t(quads_[k].slot)]);
        i = j;
    }
}

void SkeletonAnimation::collectQuads(Renderer& renderer) {
    quads_.clear();
    for (int slotIndex : skeleton_->drawOrder) {
        const skel::Slot& slot = skeleton_->slots[size_t(slotIndex)];
        const skel::RegionAttachment* r = slot.region();
        // Drops empty slots and page numbers outside the loaded pages. writeQuad depends on this,
        // as it uses the region without a null test.
        if (!r || r->page < 0 || size_t(r->page) >= asset_->pages.size()) continue;
        Texture2D* texture = asset_->pages[size_t(r->page)].get();
        // Invisible slots are left out here, so they cannot split a run of quads that could share
        // a reservation.
        if (!texture || slot.color.a * r->color.a <= 0) continue;
        quads_.push_back({slotIndex, texture->id(renderer), blendFor(slot.data->blend)});
    }
}

// Node tint x slot colour x attachment colour, premultiplied; corners go from bone space
// through the bone's skeleton-space matrix and then the node's world transform.
void SkeletonAnimation::writeQuad(Vertex* out, const skel::Slot& slot) const {
    const skel::RegionAttachment& r = *slot.region();
    const skel::Bone& bone = skeleton_->bones[size_t(slot.data->bone)];
    const AffineTransform& w = world_;
    // Opacity 128 with a slot alpha of 0.5 and an opaque attachment gives about 0.25, stored as
    // 64. White then also becomes 64 per channel, since the colours are multiplied by this alpha.
    float a = float(displayedOpacity_) / 255.0f * slot.color.a * r.color.a;
    uint8_t cr = toByte(float(displayedColor_.r) / 255.0f * slot.color.r * r.color.r * a);
    uint8_t cg = toByte(float(displayedColor_.g) / 255.0f * slot.color.g * r.color.g * a);
    uint8_t cb = toByte(float(displayedColor_.b) / 255.0f * slot.color.b * r.color.b * a);
    uint8_t ca = toByte(a);
    // Both matrices are combined once, then used for all four corners. The layouts differ: x is
    // a*x + c*y + tx in the node transform but a*x + b*y + worldX in a bone, so bone.b and bone.d
    // go into mc and md, not into mb.
    float ma = w.a * bone.a + w.c * bone.c, mb = w.b * bone.a + w.d * bone.c;
    float mc = w.a * bone.b + w.c * bone.d, md = w.b * bone.b + w.d * bone.d;
    float mx = w.a * bone.worldX + w.c * bone.worldY + w.tx,
          my = w.b * bone.worldX + w.d * bone.worldY + w.ty;
    for (int i = 0; i < 4; ++i) {
        // Offsets and uvs are x, y pairs with the same corner index, so their order must match for
        // the image to sit correctly on the quad.
        float ox = r.offset[i * 2], oy = r.offset[i * 2 + 1];
        out[i] = {ma * ox + mc * oy + mx, mb * ox + md * oy + my, cr, cg, cb, ca,
                  r.uvs[i * 2],           r.uvs[i * 2 + 1]};
    }
}

void SkeletonAnimation::dumpFields(nlohmann::json& out) const {
    // Both keys are written even when nothing plays; they then hold an empty string and false.
    out["animation"] = getCurrentAnimationName();
    out["loop"] = isCurrentAnimationLooping();
}

} // namespace eng
