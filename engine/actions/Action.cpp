#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.0f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

float ActionInterval::progress() const {
    if (duration_ <= 0 || elapsed_ >= duration_ - kTolerance) return 1.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    update(progress());
}

bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ >= duration_ - kTolerance; }

// May be a hair below zero when the finish came through the tolerance; the next action
// then starts that hair early, which keeps chained timings from drifting.
float ActionInterval::getOvershoot() const { return elapsed_ - duration_; }

void ActionInstant::step(float /*dt*/) {
    if (done_) return;
    done_ = true; // before execute(): the call-back may re-enter through a stop
    execute();
}

} // namespace eng
