/*
 * Declares a relative turn whose copy and reverse are rebuilt from duration and angle alone, so
 * neither carries over the start angle or progress of a running action.
 */
#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Turns the target by `degrees` (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, delta_); }
    RefPtr<FiniteTimeAction> reverse() const override { return create(duration_, -delta_); }

protected:
    RotateBy() = default;
    float delta_ = 0, start_ = 0;
};

} // namespace eng
