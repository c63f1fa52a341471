/*
 * Runs per-step callbacks and keyed timers from two vectors of separately allocated entries.
 * update() sets locked_, walks both vectors, then clears the fresh flags and compacts. While
 * locked_ is set, new entries are marked fresh and removed ones only marked dead, so no entry is
 * destroyed under its own running callback. live_ counts the entries of each target that are not
 * dead, so single removals go through markDead to keep both in step.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace eng {

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    Callback fn;
    bool dead = false;
    bool fresh = false; ///< added during the running step: first call next step
};

struct Scheduler::Timer {
    Ref* target = nullptr;
    std::string key;
    Callback fn;
    float interval = 0, delay = 0;
    unsigned repeat = 0, fired = 0;
    float accumulated = 0; ///< towards the next call, with carry-over
    float sinceLast = 0;   ///< what the callback receives
    bool useDelay = false;
    bool dead = false;
    bool fresh = false;
};

namespace {
// Keeps a target alive across its callback. A count of 0 means nobody owns it through
// RefPtr (a stack object in a test); retaining it would delete it on release.
RefPtr<Ref> keepAlive(Ref* target) {
    return target && target->referenceCount() > 0 ? RefPtr<Ref>(target) : RefPtr<Ref>();
}
} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    for (auto& e : updates_)
        if (!e->dead && e->target == target) return e.get();
    return nullptr;
}

// Dead timers are passed over, so a key unscheduled during a step can be scheduled again at once,
// as a new timer.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, Callback fn, bool paused) {
    // Passing false does not lift an earlier pause, and a pause covers the target's timers as
    // well.
    if (paused) paused_.insert(target);
    if (UpdateEntry* e = findUpdate(target)) {
        e->fn = std::move(fn);
        return;
    }
    auto e = std::make_unique<UpdateEntry>();
    e->target = target;
    e->fn = std::move(fn);
    e->fresh = locked_;
    updates_.push_back(std::move(e));
    ++live_[target];
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (UpdateEntry* e = findUpdate(target)) markDead(e->dead, target);
    if (!locked_) compact();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::schedule(Callback fn, Ref* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (paused) paused_.insert(target);
    Timer* t = findTimer(key, target);
    if (!t) {
        auto fresh = std::make_unique<Timer>();
        fresh->target = target;
        fresh->key = key;
        fresh->fresh = locked_;
        t = fresh.get();
        timers_.push_back(std::move(fresh));
        ++live_[target];
    }
    // An existing timer keeps the time it has gathered: with 0.4 s towards a 1 s interval, a
    // change to 0.5 s leaves about 0.1 s to wait.
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->useDelay = delay > 0;
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* t = findTimer(key, target)) markDead(t->dead, target);
    if (!locked_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::markDead(bool& dead, const Ref* target) {
    // Keeps an entry from being counted off twice, which would make live_ forget a target that
    // still has entries.
    if (dead) return;
    dead = true;
    needsCompact_ = true;
    auto it = live_.find(target);
    if (it != live_.end() && --it->second == 0) live_.erase(it);
}

// Destructors of every node come through here, so targets without entries return at once.
void Scheduler::unscheduleAllForTarget(const Ref* target) {
    // Done before the early return because a target can be paused without having any entries.
    paused_.erase(target);
    if (!live_.count(target)) return;
    for (auto& e : updates_)
        if (e->target == target) markDead(e->dead, target);
    for (auto& t : timers_)
        if (t->target == target) markDead(t->dead, target);
    if (!locked_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& e : updates_) e->dead = true;
    for (auto& t : timers_) t->dead = true;
    paused_.clear();
    live_.clear();
    needsCompact_ = true;
    if (!locked_) compact();
}

void Scheduler::pauseTarget(const Ref* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const Ref* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const Ref* target) const { return paused_.count(target) != 0; }

void Scheduler::update(float dt) {
    locked_ = true;
    ++steps_;
    runUpdates(dt);
    runTimers(dt);
    locked_ = false;
    // Cleared only after both passes, so a timer that a per-step callback adds also waits for the
    // next step.
    for (auto& e : updates_) e->fresh = false;
    for (auto& t : timers_) t->fresh = false;
    compact();
}

// Indexes, not iterators: callbacks may append entries (they stay fresh until the next
// step) and removals only mark entries dead until compact().
void Scheduler::runUpdates(float dt) {
    for (size_t i = 0; i < updates_.size(); ++i) {
        // The pointer survives growth of the vector during the callback, since only the unique_ptr
        // moves.
        UpdateEntry* e = updates_[i].get();
        if (e->dead || e->fresh || isTargetPaused(e->target)) continue;
        RefPtr<Ref> keep = keepAlive(e->target);
        e->fn(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->fresh || isTargetPaused(t->target)) continue;
        fireTimer(*t, dt);
    }
}

void Scheduler::fireTimer(Timer& t, float dt) {
    t.accumulated += dt;
    t.sinceLast += dt;
    float due = t.useDelay ? t.delay : t.interval;
    if (t.accumulated < due - kTolerance) return;
    // The excess counts towards the next call. With a 0.04 s interval and 0.025 s steps, the
    // second step reaches 0.05, fires and carries 0.01; the fourth reaches 0.06 and fires again,
    // and its callback receives 0.05.
    t.accumulated = due > 0 ? t.accumulated - due : 0;
    t.useDelay = false;
    float since = t.sinceLast;
    t.sinceLast = 0;
    // fired holds the calls made before this one: with repeat 2 it reads 0, 1 and 2, and the third
    // call is the last. A kForever timer never counts.
    bool last = t.repeat != kForever && t.fired++ >= t.repeat;
    RefPtr<Ref> keep = keepAlive(t.target);
    Callback fn = t.fn; // the callback may re-schedule its own key
    // Marked before the call, so a callback that schedules its own key gets a new timer and not
    // this finished one, which compact() will drop.
    if (last) markDead(t.dead, t.target);
    fn(since);
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(updates_, [](const auto& e) { return e->dead; });
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

} // namespace eng
