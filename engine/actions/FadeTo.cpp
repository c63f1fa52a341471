/*
 * Blends a node's opacity linearly from its value at the start to a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    RefPtr<FadeTo> a(new FadeTo());
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Floats keep the fraction until rounding: from 0 to 255, t = 0.5 gives 127.5, which is stored
    // as 128.
    float v = float(from_) + (float(to_) - float(from_)) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

} // namespace eng
