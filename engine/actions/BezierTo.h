#pragma once
#include "engine/actions/BezierBy.h"

namespace eng {

/// Moves along a cubic Bézier whose control and end points are absolute.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override { return create(duration_, config_); }
    RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

protected:
    BezierTo() = default;
};

} // namespace eng
