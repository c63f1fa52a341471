#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace eng {

bool ActionEase::initWithAction(RefPtr<ActionInterval> inner) {
    if (!inner) {
        log("ActionEase: null inner action");
        return false;
    }
    initWithDuration(inner->getDuration());
    inner_ = std::move(inner);
    return true;
}

RefPtr<ActionInterval> ActionEase::innerClone() const {
    RefPtr<Action> copy = inner_->clone();
    return RefPtr<ActionInterval>(static_cast<ActionInterval*>(copy.get()));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(t >= 1 ? 1.0f : ease(t)); }

} // namespace eng
