/*
 * Plays child actions back to back, with one child started at a time. A step feeds its time to the
 * current child; when that finishes, the child is stopped and the unused time goes to the next,
 * started within the same loop. The last child's leftover becomes the overshoot that an enclosing
 * action can read through leftoverAfter.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace eng {

float leftoverAfter(const FiniteTimeAction& a, float given) {
    auto* interval = dynamic_cast<const ActionInterval*>(&a);
    // Anything but an interval passes on all it was given, so a call-back between two moves costs
    // no time.
    return interval ? interval->getOvershoot() : given;
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    RefPtr<Sequence> s(new Sequence());
    float total = 0;
    for (auto& a : actions) {
        if (!a) {
            log("Sequence: null action skipped");
            continue;
        }
        s->actions_.push_back(a);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    done_ = actions_.empty();
    overshoot_ = 0;
    startCurrent();
}

void Sequence::startCurrent() {
    // The guard lets step call this on every pass although startWithTarget has already started the
    // first child.
    if (current_ >= actions_.size() || currentStarted_) return;
    actions_[current_]->startWithTarget(target_);
    currentStarted_ = true;
}

// Each child is stepped until done, then never again: call-backs run exactly once. A
// child may stop this sequence (its target removed with clean-up); target_ turns null.
void Sequence::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    float left = dt;
    while (!done_ && target_) {
        startCurrent();
        FiniteTimeAction& a = *actions_[current_];
        a.step(left);
        if (!target_ || !a.isDone()) return;
        left = leftoverAfter(a, left);
        a.stop();
        currentStarted_ = false;
        if (++current_ == actions_.size()) {
            done_ = true;
            overshoot_ = left;
        }
    }
    if (actions_.empty()) done_ = true;
}

void Sequence::stop() {
    // The flag is false once step has stopped a child, so a finished one is not stopped twice.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Sequences move by stepping their children; update(t) only serves eases wrapping one
// and jumps straight to the end at t = 1.
void Sequence::update(float t) {
    // With a duration of 2 and 0.5 elapsed this steps 1.5 plus the tolerance, a margin for
    // rounding in the summed times.
    if (t >= 1 && !done_) step(duration_ - elapsed_ + kTolerance);
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(cloneFinite(*a));
    return create(copies);
}

RefPtr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> rev;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        RefPtr<FiniteTimeAction> r = (*it)->reverse();
        // One child without a reverse makes the whole result null, rather than a sequence with a
        // gap.
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(rev);
}

void Sequence::prefetch(int depth) const {
    if (current_ >= actions_.size()) return;
    __builtin_prefetch(actions_.data() + current_);
    if (depth > 0) __builtin_prefetch(actions_[current_].get());
    if (depth > 1) actions_[current_]->prefetch(depth - 2);
}

} // namespace eng
