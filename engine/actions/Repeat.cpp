/*
 * Runs an inner action a fixed number of times, back to back. step() drives the inner action
 * directly and carries the time left over from a finished run into the next, so one long step can
 * complete several short runs.
 */
#include "engine/actions/Repeat.h"

#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace eng {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        log("Repeat: null action");
        return nullptr;
    }
    RefPtr<Repeat> r(new Repeat());
    r->initWithDuration(action->getDuration() * float(times));
    r->inner_ = std::move(action);
    r->times_ = times;
    return r;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    overshoot_ = 0;
    // Zero repeats count as done at once, and the inner action is not started.
    done_ = times_ == 0;
    if (!done_) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    float left = dt;
    while (!done_ && target_) {
        inner_->step(left);
        // The inner step may have ended this action too, so target_ is tested again before it is
        // used.
        if (!target_ || !inner_->isDone()) return;
        left = leftoverAfter(*inner_, left);
        inner_->stop();
        if (++count_ == times_) {
            done_ = true;
            // Keeps the time the last run did not use.
            overshoot_ = left;
            return;
        }
        inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    // Once done, the inner action has either been stopped by step() or was not started, so it is
    // left alone.
    if (!done_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Driven by progress, only the end has an effect: the remaining time is played in one step,
    // with a little extra so that rounding does not leave the last run unfinished.
    if (t >= 1 && !done_) step(duration_ - elapsed_ + kTolerance);
}

RefPtr<Action> Repeat::clone() const { return create(cloneFinite(*inner_), times_); }

RefPtr<FiniteTimeAction> Repeat::reverse() const {
    RefPtr<FiniteTimeAction> r = inner_->reverse();
    // Some inner actions, such as MoveTo, have no reverse; then the repeat has none either.
    return r ? RefPtr<FiniteTimeAction>(create(r, times_)) : nullptr;
}

void Repeat::prefetch(int depth) const {
    __builtin_prefetch(inner_.get());
    if (depth > 0) inner_->prefetch(depth - 1);
}

} // namespace eng
