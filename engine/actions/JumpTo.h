#pragma once
#include "engine/actions/JumpBy.h"

namespace eng {

/// Jumps to `position` in `jumps` hops of `height`.
class JumpTo : public JumpBy {
public:
    static RefPtr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override { return create(duration_, end_, height_, jumps_); }
    RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

protected:
    JumpTo() = default;
    Vec2 end_;
};

} // namespace eng
