#pragma once
// Runs a function once when stepped. To pass an object along (an index, a value),
// capture it in the lambda; capture a RefPtr for anything that must stay alive.
#include <functional>

#include "engine/actions/Action.h"

namespace eng {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void execute() override;
    RefPtr<Action> clone() const override { return create(fn_); }
    RefPtr<FiniteTimeAction> reverse() const override { return create(fn_); }

protected:
    CallFunc() = default;
    std::function<void()> fn_;
};

} // namespace eng
