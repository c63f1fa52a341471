/*
 * Moves to an absolute position by computing the offset that MoveBy then applies.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    RefPtr<MoveTo> a(new MoveTo());
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base call must come first, as it sets start_.
    delta_ = end_ - start_;
}

} // namespace eng
