#pragma once
// Moves a ProgressTimer's percentage from its value at the start to `percent`.
#include "engine/actions/Action.h"

namespace eng {

class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, to_); }

private:
    ProgressTo() = default;
    ENG_ALLOW_CREATE
    float from_ = 0, to_ = 0;
};

} // namespace eng
