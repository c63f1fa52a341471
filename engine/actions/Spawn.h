#pragma once
// Runs actions at the same time; done when the longest is.
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Spawn : public ActionInterval {
public:
    /// Null entries are skipped with a log line.
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::is_convertible_v<A, RefPtr<FiniteTimeAction>> &&
                                  ...)) static RefPtr<Spawn> create(A&&... actions) {
        return create(
            std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(std::forward<A>(actions))...});
    }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    Spawn() = default;
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    bool done_ = false;
};

} // namespace eng
