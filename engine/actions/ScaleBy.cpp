/*
 * Turns factors into end scales at start and leaves the interpolation to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    RefPtr<ScaleBy> a(new ScaleBy());
    a->initWithDuration(duration);
    a->factorX_ = sx;
    a->factorY_ = sy;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    endX_ = target->getScaleX() * factorX_;
    endY_ = target->getScaleY() * factorY_;
    // Must come after the end scales are set, because the base call derives its deltas from them.
    ScaleTo::startWithTarget(target);
}

RefPtr<FiniteTimeAction> ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

} // namespace eng
