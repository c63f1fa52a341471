#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Turns the target to `degrees` the short way round.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, end_); }

protected:
    RotateTo() = default;
    float end_ = 0, start_ = 0, delta_ = 0;
};

} // namespace eng
