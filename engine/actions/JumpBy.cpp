#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    RefPtr<JumpBy> a(new JumpBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Each hop is the parabola 4 h f (1 - f) over its fraction f, on top of the straight line.
void JumpBy::update(float t) {
    if (!target_) return;
    float f = std::fmod(t * float(jumps_), 1.0f);
    float lift = height_ * 4 * f * (1 - f);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + lift));
}

} // namespace eng
