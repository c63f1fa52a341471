/*
 * Declares a relative move that keeps its offset apart from the start position, so it can be
 * cloned, reversed and restarted.
 */
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

/// Moves the target by `delta` over the duration.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, delta_); }
    RefPtr<FiniteTimeAction> reverse() const override { return create(duration_, -delta_); }

protected:
    MoveBy() = default;
    // Protected so that MoveTo can work it out at each start.
    Vec2 delta_;
    Vec2 start_;
};

} // namespace eng
