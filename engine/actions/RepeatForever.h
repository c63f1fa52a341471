#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Runs an action again and again, never done. Each run starts with the leftover of the
/// previous one; an action of no duration runs once per step.
class RepeatForever : public ActionInterval {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    void update(float /*t*/) override {}
    RefPtr<Action> clone() const override;
    void prefetch(int depth) const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    RepeatForever() = default;
    RefPtr<FiniteTimeAction> inner_;
};

} // namespace eng
