#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace eng::skel {
namespace {

// Steps of 1/60 s do not add up exactly; a key or loop end this close to the end of a
// step counts as reached in that step.
constexpr double kEps = 1e-5;
constexpr int kMaxPassesPerStep = 1000;

} // namespace

float TrackEntry::animationTime() const {
    double d = animation->duration;
    if (d <= 0) return 0;
    return float(loop ? std::fmod(trackTime, d) : std::min(trackTime, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

TrackEntryPtr AnimationState::makeEntry(const std::string& name, bool loop, const char* what) {
    const Animation* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim) {
        log("skeleton: %s: unknown animation \"%s\"", what, name.c_str());
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation = anim;
    e->loop = loop;
    return e;
}

TrackEntryPtr AnimationState::setAnimation(const std::string& name, bool loop) {
    auto e = makeEntry(name, loop, "setAnimation");
    if (!e) return nullptr;
    queue_.clear();
    if (current_) notify(NoticeType::End, current_);
    startEntry(e);
    drainUnlessUpdating();
    return e;
}

TrackEntryPtr AnimationState::addAnimation(const std::string& name, bool loop, float delay) {
    auto e = makeEntry(name, loop, "addAnimation");
    if (!e) return nullptr;
    if (!current_) {
        e->delay = std::max(0.0f, delay);
        startEntry(e);
        drainUnlessUpdating();
        return e;
    }
    const TrackEntry& last = queue_.empty() ? *current_ : *queue_.back();
    e->delay = startTimeBehind(last, delay);
    queue_.push_back(e);
    return e;
}

// Inside an update (a listener queueing from a completion) the reference point is the
// start of the step, so an entry queued as the previous one ends starts exactly at that
// end and receives the rest of the step.
double AnimationState::startTimeBehind(const TrackEntry& last, float delay) const {
    if (delay > 0) return delay;
    double d = last.animation->duration;
    double ref = updating_ && last.started ? last.stepStart : last.trackTime;
    if (d <= 0) return ref;
    double end = last.loop ? d * (1 + std::floor((ref + kEps) / d)) : std::max(d, ref);
    return std::max(0.0, end + delay);
}

void AnimationState::clearTrack() {
    queue_.clear();
    if (current_) notify(NoticeType::End, current_);
    current_.reset();
    drainUnlessUpdating();
}

void AnimationState::startEntry(TrackEntryPtr e) {
    current_ = std::move(e);
    current_->started = true;
    notify(NoticeType::Start, current_);
}

void AnimationState::update(float dt) {
    if (!current_ || updating_) return;
    updating_ = true;
    current_->stepStart = current_->trackTime;
    advance(std::max(0.0, double(dt) * timeScale_)); // time never runs backwards
    drain();
    // Listeners may have queued an entry that is already due; let it take over now.
    for (int i = 0; i < 8 && nextIsDue(); ++i) {
        advance(0);
        drain();
    }
    updating_ = false;
}

bool AnimationState::nextIsDue() const {
    return current_ && !queue_.empty() && queue_.front()->delay <= current_->trackTime + kEps;
}

void AnimationState::advance(double delta) {
    for (int guard = 0; current_ && guard < 64; ++guard) {
        TrackEntryPtr cur = current_;
        double cd = delta * cur->timeScale;
        if (cur->delay > 0) {
            cur->delay -= cd;
            if (cur->delay > kEps) return;
            cd = -cur->delay;
            cur->delay = 0;
        }
        if (queue_.empty() || cur->trackTime + cd < queue_.front()->delay - kEps) {
            advanceEntry(cur, cd);
            return;
        }
        TrackEntryPtr next = queue_.front();
        queue_.pop_front();
        double rest = std::max(0.0, cur->trackTime + cd - next->delay);
        advanceEntry(cur, std::max(0.0, next->delay - cur->trackTime));
        notify(NoticeType::End, cur);
        next->delay = 0;
        startEntry(next);
        delta = cur->timeScale > 0 ? rest / cur->timeScale : 0;
    }
}

void AnimationState::advanceEntry(const TrackEntryPtr& e, double d) {
    double from = e->lastTime, to = e->trackTime + d;
    e->trackTime = to;
    e->lastTime = to;
    collect(e, from, to);
}

// Fires what lies in (from, to] of the entry's clock: event keys of every pass touched,
// and a completion at each loop end (or the one end of a non-looping entry).
void AnimationState::collect(const TrackEntryPtr& e, double from, double to) {
    double d = e->animation->duration;
    if (!e->loop || d <= 0) {
        collectEvents(e, from, to, 0);
        if (from + kEps < d && d <= to + kEps) notify(NoticeType::Complete, e, ++e->loopsCompleted);
        else if (d <= 0 && from < 0) notify(NoticeType::Complete, e, ++e->loopsCompleted);
        return;
    }
    long first = from < 0 ? 0 : long(std::floor((from + kEps) / d));
    long last = long(std::floor((to + kEps) / d));
    first = std::max(first, last - kMaxPassesPerStep);
    for (long k = first; k <= last; ++k) {
        double passStart = double(k) * d;
        collectEvents(e, from, to, passStart);
        double end = passStart + d;
        if (from + kEps < end && end <= to + kEps) notify(NoticeType::Complete, e, ++e->loopsCompleted);
    }
}

void AnimationState::collectEvents(const TrackEntryPtr& e, double from, double to, double passStart) {
    for (const auto& key : e->animation->events) {
        double t = passStart + key.time;
        if (t <= from + kEps || t > to + kEps) continue;
        EventInfo ev{data_->events[size_t(key.event)].name, key.intValue, key.floatValue, key.stringValue,
                     key.time};
        notify(NoticeType::Event, e, 0, &ev);
    }
}

void AnimationState::notify(NoticeType type, const TrackEntryPtr& e, int loopCount, const EventInfo* ev) {
    notices_.push_back({type, e, loopCount, ev ? *ev : EventInfo{}});
}

void AnimationState::drainUnlessUpdating() {
    if (!updating_) drain();
}

void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    while (!notices_.empty()) {
        Notice n = std::move(notices_.front());
        notices_.pop_front();
        dispatch(n, listeners);
    }
    draining_ = false;
}

namespace {

// A listener may replace or clear the very function being called, so it runs from a copy.
template <class F, class... Args> void call(const F& f, Args&&... args) {
    if (!f) return;
    F copy = f;
    copy(std::forward<Args>(args)...);
}

} // namespace

void AnimationState::dispatch(const Notice& n, const TrackListeners& stateListeners) {
    TrackEntry& e = *n.entry;
    const TrackListeners* sets[] = {&e.listeners, &stateListeners};
    for (const TrackListeners* l : sets) {
        switch (n.type) {
        case NoticeType::Start: call(l->start, e); break;
        case NoticeType::End: call(l->end, e); break;
        case NoticeType::Complete: call(l->complete, e, n.loopCount); break;
        case NoticeType::Event: call(l->event, e, n.event); break;
        }
    }
}

// Attachments are the look (a fruit's stage, a monster's face) and colours are passing
// effects (a hurt flash, a fade): a motion that keys no attachment, like a fruit's
// in-flight spin, must keep the look, while a flash cut short must not leave its tint.
// Every monster animation keys its face slots, so for them the look still starts from
// the setup pose each step and nothing one animation showed (stars, an open mouth)
// leaks into the next.
void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setBonesToSetupPose();
    skeleton.setColorsToSetupPose();
    skeleton.setDrawOrderToSetupPose();
    if (current_ && !current_->animation->attachmentTimelines.empty()) skeleton.setAttachmentsToSetupPose();
    if (current_) current_->animation->apply(skeleton, current_->animationTime());
    skeleton.updateWorldTransform();
}

void AnimationState::clearListeners() {
    listeners = {};
    if (current_) current_->listeners = {};
    for (auto& e : queue_) e->listeners = {};
}

} // namespace eng::skel
