#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    RefPtr<ScaleTo> a(new ScaleTo());
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Exactly 1 only on the finishing step; an ease may pass values above 1 before that
    // (elastic overshoot), which interpolate like any other.
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

} // namespace eng
