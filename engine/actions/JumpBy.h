/*
 * Declares a straight move with hop arcs added on the y axis. The start position is read on each
 * start, so the same action can run again from another place.
 */
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

/// Moves by `delta` in `jumps` parabolic hops of `height`.
class JumpBy : public ActionInterval {
public:
    static RefPtr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, delta_, height_, jumps_); }
    // Only the path is negated; the hops still rise by the same height.
    RefPtr<FiniteTimeAction> reverse() const override { return create(duration_, -delta_, height_, jumps_); }

protected:
    JumpBy() = default;
    Vec2 delta_, start_;
    float height_ = 0;
    int jumps_ = 1;
};

} // namespace eng
