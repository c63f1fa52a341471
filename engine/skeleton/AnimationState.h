#pragma once
// Plays animations of one skeleton on track 0: the current entry and a queue of entries
// that follow it. There is no cross-fade; an entry takes over in full.
//
// Posing: each apply starts bones, slot colours and the draw order from the setup pose,
// so they are a function of the current entry's time alone (a colour keyed by a replaced
// entry, such as an interrupted hurt flash, is back at its setup value at once).
// Attachments depend on whether the current animation keys any attachment:
// - it does: every attachment starts from the setup pose too, and a keyed slot shows the
//   setup attachment before its timeline's first key and the keyed one from there on;
// - it keys none (a pure motion such as a root spin): the attachments stay as the
//   skeleton was last posed, i.e. the look the previous entry left. Also with no entry.
//
// Timing: update(dt) advances the current entry by dt x state time scale x entry time
// scale. A queued entry starts when the entry before it reaches its start time; the time
// left over in that step goes to the new entry. Events fire once for every pass of their
// key, when the key time lies in (last time, new time] of the step (a key at 0 fires on
// the entry's first update); completion fires at the end of each loop of a looping entry
// (several times if one step covers several loops) and once at the end of a non-looping
// one, which then holds its last pose.
//
// Notices (start, event, complete, end) are delivered after the time has moved, entry
// listeners before the state-wide ones. Listeners may set or queue animations: changes
// made in a listener take effect before the pose is applied.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace eng::skel {

class Skeleton;
struct TrackEntry;

/// What an event listener receives.
struct EventInfo {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0; ///< key time within the animation
};

struct TrackListeners {
    std::function<void(TrackEntry&)> start, end;
    std::function<void(TrackEntry&, int loopCount)> complete;
    std::function<void(TrackEntry&, const EventInfo&)> event;
};

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    double delay = 0;     ///< queued: start time on the previous entry's clock; current: wait left
    double trackTime = 0; ///< seconds played (grows past the duration)
    float timeScale = 1;
    int loopsCompleted = 0;
    TrackListeners listeners;

    const std::string& name() const { return animation->name; }
    /// Time within the animation: wrapped for a loop, held at the end otherwise.
    float animationTime() const;

    double lastTime = -1; ///< end of the stretch whose events have fired
    double stepStart = 0; ///< trackTime when the latest update began
    bool started = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Replaces the current entry (and drops the queue). Null, with a log line, when the
    /// name is unknown; the current animation then goes on.
    TrackEntryPtr setAnimation(const std::string& name, bool loop);
    /// Queues behind the last entry. delay > 0: start that many seconds after the previous
    /// entry starts; delay <= 0: at the end of its current loop (or its end), plus delay.
    /// With nothing playing it becomes current at once and waits `delay` seconds.
    TrackEntryPtr addAnimation(const std::string& name, bool loop, float delay);
    /// Stops the track (the end notice fires) and forgets the queue.
    void clearTrack();

    void update(float dt);
    /// Poses `skeleton` for the current entry (by the rule above) and updates its world transforms.
    void apply(Skeleton& skeleton) const;

    TrackEntry* getCurrent() const { return current_.get(); }
    const TrackEntryPtr& current() const { return current_; }
    size_t queuedCount() const { return queue_.size(); }
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    /// State-wide listeners, called after the entry's own.
    TrackListeners listeners;
    /// Drops every listener (state and entries), breaking captures that hold owners.
    void clearListeners();

private:
    enum class NoticeType { Start, Event, Complete, End };
    struct Notice {
        NoticeType type;
        TrackEntryPtr entry;
        int loopCount = 0;
        EventInfo event;
    };

    TrackEntryPtr makeEntry(const std::string& name, bool loop, const char* what);
    void advance(double delta);
    void advanceEntry(const TrackEntryPtr& e, double d);
    void collect(const TrackEntryPtr& e, double from, double to);
    void collectEvents(const TrackEntryPtr& e, double from, double to, double passStart);
    double startTimeBehind(const TrackEntry& last, float delay) const;
    void startEntry(TrackEntryPtr e);
    bool nextIsDue() const;
    void notify(NoticeType type, const TrackEntryPtr& e, int loopCount = 0, const EventInfo* ev = nullptr);
    void drain();
    void drainUnlessUpdating();
    static void dispatch(const Notice& n, const TrackListeners& stateListeners);

    std::shared_ptr<const SkeletonData> data_;
    TrackEntryPtr current_;
    std::deque<TrackEntryPtr> queue_;
    std::deque<Notice> notices_;
    float timeScale_ = 1;
    bool draining_ = false, updating_ = false;
};

} // namespace eng::skel
