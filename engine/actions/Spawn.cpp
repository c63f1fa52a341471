/*
 * Runs child actions side by side on one target. An unfinished child gets the full time of the
 * step, its completion is recorded in a flag of its own, and the group is done in the step that
 * finds no child still running. The duration is that of the longest child.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    RefPtr<Spawn> s(new Spawn());
    float longest = 0;
    for (auto& a : actions) {
        if (!a) {
            log("Spawn: null action skipped");
            continue;
        }
        s->actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return s;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the flags of an earlier run, so a restarted spawn steps all its children again.
    finished_.assign(actions_.size(), false);
    done_ = actions_.empty();
    for (auto& a : actions_) a->startWithTarget(target);
}

// A child that finishes is stopped and never stepped again; a child may stop this spawn
// from a call-back (target_ turns null).
void Spawn::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    bool all = true;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        actions_[i]->step(dt);
        if (!target_) return;
        if (actions_[i]->isDone()) {
            finished_[i] = true;
            actions_[i]->stop();
        } else {
            all = false;
        }
    }
    if (target_ && all) done_ = true;
}

void Spawn::stop() {
    // The size test covers a stop before the first start, when no flags exist yet; finished
    // children were already stopped by step.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (t >= 1 && !done_) step(duration_ - elapsed_ + kTolerance);
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(cloneFinite(*a));
    return create(copies);
}

RefPtr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> rev;
    for (auto& a : actions_) {
        RefPtr<FiniteTimeAction> r = a->reverse();
        // One child without a reverse makes the whole result null.
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(rev);
}

} // namespace eng
