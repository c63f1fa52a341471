#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Runs an action `times` times; each run starts with the leftover of the previous one.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    void update(float t) override;
    float getOvershoot() const override { return overshoot_; }
    RefPtr<Action> clone() const override;
    void prefetch(int depth) const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    Repeat() = default;
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, count_ = 0;
    bool done_ = false;
    float overshoot_ = 0;
};

} // namespace eng
