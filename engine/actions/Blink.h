#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Blinks `times` times over the duration: each blink is hidden for its first half and
/// shown for its second. The visibility from the start is restored at the end.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override { return create(duration_, times_); }
    RefPtr<FiniteTimeAction> reverse() const override { return create(duration_, times_); }

protected:
    Blink() = default;
    int times_ = 1;
    bool originalVisible_ = true;
};

} // namespace eng
