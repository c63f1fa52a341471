#pragma once
// Runs actions one after another. The step that finishes one hands its leftover time to
// the next in the same step, so instant actions after it run in that step too.
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    /// Null entries are skipped with a log line.
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::is_convertible_v<A, RefPtr<FiniteTimeAction>> &&
                                  ...)) static RefPtr<Sequence> create(A&&... actions) {
        return create(
            std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(std::forward<A>(actions))...});
    }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    void update(float t) override;
    float getOvershoot() const override { return overshoot_; }
    RefPtr<Action> clone() const override;
    void prefetch(int depth) const override;
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    Sequence() = default;
    void startCurrent();

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    bool done_ = false;
    float overshoot_ = 0;
};

/// Leftover of `a` after a step that gave it `given` seconds and finished it.
float leftoverAfter(const FiniteTimeAction& a, float given);

} // namespace eng
