#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

/// A cubic Bézier: two control points and the end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// Moves along a cubic Bézier whose points are relative to the start position.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, config_); }
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    BezierBy() = default;
    BezierConfig config_;   ///< as given
    BezierConfig relative_; ///< relative to start_
    Vec2 start_;
};

} // namespace eng
