/*
 * Fills time with an interval action whose update changes nothing, so only its duration matters.
 */
#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Waits for its duration.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float /*t*/) override {}
    RefPtr<Action> clone() const override { return create(duration_); }
    // Waiting is the same backwards, so the reverse is an equal delay.
    RefPtr<FiniteTimeAction> reverse() const override { return create(duration_); }

protected:
    DelayTime() = default;
};

} // namespace eng
