/*
 * Declares an interval action with both ends fixed at creation, so a clone needs only the duration
 * and the two values, and the reverse is the same action with them swapped.
 */
#pragma once
// Moves a ProgressTimer's percentage from `from` to `to`.
#include "engine/actions/Action.h"

namespace eng {

class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, from_, to_); }
    RefPtr<FiniteTimeAction> reverse() const override { return create(duration_, to_, from_); }

private:
    ProgressFromTo() = default;
    ENG_ALLOW_CREATE
    float from_ = 0, to_ = 0;
};

} // namespace eng
