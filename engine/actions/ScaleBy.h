#pragma once
#include "engine/actions/ScaleTo.h"

namespace eng {

/// Multiplies the target's scale by (sx, sy) over the duration.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float scale) { return create(duration, scale, scale); }
    static RefPtr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override { return create(duration_, factorX_, factorY_); }
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    ScaleBy() = default;
    float factorX_ = 1, factorY_ = 1;
};

} // namespace eng
