#pragma once
#include "engine/actions/MoveBy.h"

namespace eng {

/// Moves the target to `position` over the duration, from wherever it is at the start.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

protected:
    MoveTo() = default;
    Vec2 end_;
};

} // namespace eng
