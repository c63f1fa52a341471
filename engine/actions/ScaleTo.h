#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Scales the target to (sx, sy) from its scale at the start.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, endX_, endY_); }

protected:
    ScaleTo() = default;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

} // namespace eng
