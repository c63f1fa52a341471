/*
 * Turns a jump to an absolute position into a relative one and leaves the motion to JumpBy.
 */
#include "engine/actions/JumpTo.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    RefPtr<JumpTo> a(new JumpTo());
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs the start_ that the base call has just read.
    delta_ = end_ - start_;
}

} // namespace eng
