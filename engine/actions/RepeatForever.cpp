#include "engine/actions/RepeatForever.h"

#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace eng {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    RefPtr<RepeatForever> r(new RepeatForever());
    r->inner_ = std::move(action);
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Restarts as often as the step's time allows; a run that ends exactly on the step starts
// the next one (and its leading call-backs) in the same step. A zero-length action runs
// once per step so the loop always ends.
void RepeatForever::step(float dt) {
    firstTick_ = false;
    float left = dt;
    for (bool first = true; target_; first = false) {
        if (!first && inner_->getDuration() <= 0) return;
        inner_->step(left);
        if (!target_ || !inner_->isDone()) return;
        left = leftoverAfter(*inner_, left);
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

RefPtr<Action> RepeatForever::clone() const { return create(cloneFinite(*inner_)); }

void RepeatForever::prefetch(int depth) const {
    __builtin_prefetch(inner_.get());
    if (depth > 0) inner_->prefetch(depth - 1);
}

} // namespace eng
