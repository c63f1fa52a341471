#pragma once
// Per-step updates and interval timers, keyed by target. Order is deterministic: per-step
// updates in registration order, then timers in scheduling order. Anything scheduled while
// the scheduler runs starts with the next step. Timers accumulate with carry-over
// (elapsed -= interval), fire at most once per step and use a 1e-4 s tolerance, so 0.9 s
// fires on step 54 under 1/60 s steps. A target is kept alive while its callback runs;
// unscheduling (also the firing entry, also everything of a target) is safe from inside.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kForever = 0xFFFFFFFEu;
    static constexpr float kTolerance = 1e-4f;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `fn(dt)` every step. A second call for the same target replaces the callback.
    void scheduleUpdate(Ref* target, Callback fn, bool paused = false);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    /// Calls `fn` every `interval` seconds (0 = every step), `repeat` more times after the
    /// first (kForever), the first time after `delay` (after `interval` when delay is 0).
    /// Re-scheduling an existing key updates its callback and timing and keeps its place.
    /// `paused` pauses the target (used for nodes that are not on stage yet).
    void schedule(Callback fn, Ref* target, const std::string& key, float interval,
                  unsigned repeat = kForever, float delay = 0, bool paused = false);
    void scheduleOnce(Callback fn, Ref* target, const std::string& key, float delay, bool paused = false) {
        schedule(std::move(fn), target, key, 0, 0, delay, paused);
    }
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    /// Timers and the per-step update of `target`.
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// One step of `dt` seconds.
    void update(float dt);
    /// Steps run so far (for diagnostics).
    unsigned long stepCount() const { return steps_; }

private:
    struct UpdateEntry;
    struct Timer;

    UpdateEntry* findUpdate(const Ref* target) const;
    Timer* findTimer(const std::string& key, const Ref* target) const;
    void runUpdates(float dt);
    void runTimers(float dt);
    void fireTimer(Timer& t, float dt);
    void compact();
    void markDead(bool& dead, const Ref* target);

    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_set<const Ref*> paused_;
    std::unordered_map<const Ref*, unsigned> live_; ///< live entries per target
    bool locked_ = false;
    bool needsCompact_ = false;
    unsigned long steps_ = 0;
};

} // namespace eng
